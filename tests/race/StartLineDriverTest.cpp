// The start of a race, played through the real gravcart-driver: nothing a
// player holds before "GO" moves the cart off the start line.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/StorageXml.h"
#include "tests/app/DriverProcess.h"

namespace {
constexpr const char* kStartButton = "RacingCanvas/LoadingScreen/Background/StartRaceButton";
constexpr const char* kButtons = "RacingCanvas/UnpausedUI/Buttons/";

// What a player holds from the set-up to "GO": keys, or on-screen controls
// pressed the way a finger does; and keys tapped just before "GO".
struct Held {
    const char* name;
    std::vector<std::string> keys;
    std::vector<std::string> controls;
    std::vector<std::string> tapped = {};
};

const Held kHolds[] = {
    {"boost", {"C"}, {}},
    {"go", {"X"}, {}},
    {"stop", {"Z"}, {}},
    {"tilt left", {"Left"}, {}},
    {"tilt right", {"Right"}, {}},
    {"go and boost", {"X", "C"}, {}},
    {"every key", {"Z", "X", "C", "Left", "Right", "Space"}, {}},
    {"the on-screen boost and tilt", {}, {"BoostButton", "RightButton"}},
    {"a jump", {}, {}, {"Space"}},
};

class StartLine : public ::testing::Test {
  protected:
    StartLine() { driver.Ok("advance 1"); }

    nlohmann::json Cart() { return driver.Ok("cart"); }
    // Sets up a race on ICE1 alone with `held` pressed, waits 2 s on the
    // loading screen, presses start and steps to "GO", tapping its keys 0.1 s
    // before.
    void HoldIntoTheStart(const Held& held) {
        driver.Ok("start-race ICE1");
        driver.Ok("advance 0.1");
        for (const std::string& key : held.keys) driver.Ok("key down " + key);
        for (const std::string& c : held.controls) driver.Ok("pointer enter " + (kButtons + c));
        driver.Ok("advance 2");
        driver.Ok("click " + std::string(kStartButton));
        driver.Ok("advance 2.9");
        for (const std::string& key : held.tapped) {
            driver.Ok("key down " + key);
            driver.Ok("advance 0.02");
            driver.Ok("key up " + key);
        }
        for (int step = 0; !driver.Ok("race")["isTiming"].get<bool>(); ++step) {
            ASSERT_LT(step, 200) << "no GO within 4 s";
            driver.Ok("advance 0.02");
        }
    }
    void LetGo(const Held& held) {
        for (const std::string& key : held.keys) driver.Ok("key up " + key);
        for (const std::string& c : held.controls) driver.Ok("pointer leave " + (kButtons + c));
    }

    DriverProcess driver;
};
}  // namespace

TEST_F(StartLine, NothingHeldBeforeGoMovesTheCartOffTheStartLine) {
    for (const Held& held : kHolds) {
        SCOPED_TRACE(held.name);
        HoldIntoTheStart(held);
        nlohmann::json cart = Cart();
        EXPECT_NEAR(cart["position"][2].get<float>(), 0, 0.05f) << "at the start line at GO";
        EXPECT_NEAR(cart["position"][1].get<float>(), 0, 0.05f) << "standing on its wheels";
        // The drive begins at "GO": a step or two of it before the clock runs.
        EXPECT_LT(std::fabs(cart["velocity"][2].get<float>()), 2);
        LetGo(held);
    }
}

TEST_F(StartLine, TheRecordingOfARaceBoostedIntoStartsAtTheStartLine) {
    const Held boost{"boost", {"C"}, {}};
    HoldIntoTheStart(boost);
    driver.Ok("advance 1");
    LetGo(boost);
    // End the race quickly: a cart off the track is a wreck; the recording
    // runs on for 3 s.
    driver.Ok("place-cart -10 300");
    driver.Ok("advance 3.5");
    const std::string path = driver.Ok("save-replay ICE")["path"];
    std::stringstream text;
    text << std::ifstream(path).rdbuf();
    const Controller::PlayerChallenge saved = Controller::Xml::ReadPlayerChallenge(text.str());
    ASSERT_TRUE(saved.replay.has_value());
    const auto roots = saved.replay->GetRootPositions();
    ASSERT_GT(roots.lengths[0], 150) << "the 3 s countdown and more";
    for (int sample : {0, 75, 149}) {
        SCOPED_TRACE("sample " + std::to_string(sample));
        EXPECT_NEAR(roots.At(sample, 2), 0, 0.05f) << "the countdown stands at the start line";
    }
}
