/*
 * Checks when coroutine routines run, when they wake and what ends them. The fixture puts an owner
 * component in the scene and keeps a journal. A test starts a routine on the owner, steps the
 * engine with Frames, then reads the journal to see which parts ran and in what order. With a
 * frame of 1/60 s, waits given in seconds turn into frame counts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/EngineFixture.h"

using engine::NextFrame;
using engine::Routine;
using engine::WaitSeconds;
using engine::WaitUntil;

namespace {

class Owner : public engine::Component {};

class Routines : public EngineFixture {
  protected:
    Owner& owner = scene->CreateRoot("Owner").AddComponent<Owner>();
    std::vector<std::string> journal;

    // The text is taken by value so that it is kept in the coroutine's own frame. A reference
    // would dangle after the first wait, once the caller's temporary is gone.
    Routine WaitThenWrite(double seconds, std::string text) {
        co_await WaitSeconds{seconds};
        journal.push_back(std::move(text));
    }
};

TEST_F(Routines, RunAtOnceUntilTheFirstWait) {
    // The captures live in the lambda object, not in the coroutine, so body has to stay in scope
    // for as long as its routine may resume.
    auto body = [this]() -> Routine {
        journal.push_back("before");
        co_await NextFrame{};
        journal.push_back("after");
    };
    owner.StartRoutine(body());
    EXPECT_EQ(journal, (std::vector<std::string>{"before"}));
    Frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"before", "after"}));
}

TEST_F(Routines, WaitSecondsWakesOnTheFrameThatReachesTheTime) {
    owner.StartRoutine(WaitThenWrite(0.5, "woke"));
    // 29 frames come to 29/60 = 0.483 s, just short of the 0.5 s asked for.
    Frames(29);
    EXPECT_TRUE(journal.empty());
    Frames(1);  // 30 frames of 1/60 s is 0.5 s, give or take the float sum
    EXPECT_EQ(journal.size(), 1u);
}

TEST_F(Routines, AwaitedRoutinesRunInsideTheirCaller) {
    auto outer = [this]() -> Routine {
        co_await WaitThenWrite(0.1, "inner");
        journal.push_back("outer");
    };
    auto handle = owner.StartRoutine(outer());
    Frames(10);
    EXPECT_EQ(journal, (std::vector<std::string>{"inner", "outer"}));
    EXPECT_FALSE(handle.IsRunning());
}

TEST_F(Routines, StoppedByHandleOrWhenTheOwnerSwitchesOff) {
    auto stopped = owner.StartRoutine(WaitThenWrite(0.1, "by handle"));
    stopped.Stop();
    owner.StartRoutine(WaitThenWrite(0.1, "by owner"));
    owner.gameObject().SetActive(false);
    // 20 frames are 0.33 s, well past both 0.1 s waits, so a routine that was still alive would
    // have written by now.
    Frames(20);
    EXPECT_TRUE(journal.empty());
}

TEST_F(Routines, StoppedWhenTheOwnerIsDestroyed) {
    auto handle = owner.StartRoutine(WaitThenWrite(0.1, "never"));
    // Destruction happens at the end of the frame, so after Frames the checks use the handle and
    // the journal, not owner.
    engine.Destroy(owner.gameObject());
    Frames(20);
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_TRUE(journal.empty());
}

TEST_F(Routines, CanStopThemselves) {
    engine::RoutineHandle self;
    auto body = [&]() -> Routine {
        // StartRoutine runs the body up to this wait before it returns, so self is assigned by the
        // time the next line uses it. Without the wait, Stop would act on an empty handle.
        co_await NextFrame{};
        self.Stop();
        journal.push_back("still runs to the next wait");
        co_await NextFrame{};
        journal.push_back("never");
    };
    self = owner.StartRoutine(body());
    Frames(3);
    EXPECT_EQ(journal, (std::vector<std::string>{"still runs to the next wait"}));
}

TEST_F(Routines, WaitUntilChecksEveryFrame) {
    bool ready = false;
    auto body = [&]() -> Routine {
        co_await WaitUntil{[&] { return ready; }};
        journal.push_back("ready");
    };
    owner.StartRoutine(body());
    Frames(5);
    EXPECT_TRUE(journal.empty());
    ready = true;
    Frames(1);
    EXPECT_EQ(journal.size(), 1u);
}

// A condition too big for std::function's inline buffer lives on the heap,
// so a wait that destroyed it twice would show here.
TEST_F(Routines, WaitUntilKeepsALargeConditionAlive) {
    double deadline = 0.5;
    bool ready = false;
    std::string label = "a label long enough to need its own allocation";
    auto body = [&]() -> Routine {
        // The label is captured by value to make the closure large, and multiplying its size by 0
        // leaves the deadline unchanged. As ready stays false, the clock alone ends the wait: 40
        // frames are 0.667 s, past 0.5 s.
        WaitUntil wait{[&ready, deadline, label, this] {
            return ready || engine.time().time > deadline + static_cast<double>(label.size()) * 0;
        }};
        co_await wait;
        journal.push_back("done");
    };
    owner.StartRoutine(body());
    Frames(40);
    EXPECT_EQ(journal, (std::vector<std::string>{"done"}));
}

TEST_F(Routines, AFailingRoutineEndsWithALogLineInsteadOfACrash) {
    auto body = []() -> Routine {
        // Waiting first makes the throw happen while a frame is running, not inside StartRoutine.
        co_await NextFrame{};
        throw std::runtime_error("boom");
    };
    auto handle = owner.StartRoutine(body());
    Frames(2);
    EXPECT_FALSE(handle.IsRunning());
    auto lines = engine::Log::Recent(1);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].text.find("boom"), std::string::npos);
}

}  // namespace
