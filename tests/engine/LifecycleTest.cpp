/*
 * Checks when the engine calls a component's lifecycle methods, and in what order. Small
 * components write each call into a journal or note what they could find on waking; the tests
 * build objects in the fixture's scene, step frames and compare the result. The journal only
 * grows, so a test clears it after setup to look at the calls that follow.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/EngineFixture.h"

namespace {

// Writes every lifecycle call it receives into a shared journal.
class Recorder : public engine::Component {
  public:
    explicit Recorder(std::vector<std::string>& journal) : journal_(journal) {}
    void Awake() override { journal_.push_back("Awake"); }
    void OnEnable() override { journal_.push_back("OnEnable"); }
    void OnDisable() override { journal_.push_back("OnDisable"); }
    void Start() override { journal_.push_back("Start"); }
    void FixedUpdate() override { journal_.push_back("FixedUpdate"); }
    void Update() override { journal_.push_back("Update"); }
    void OnDestroy() override { journal_.push_back("OnDestroy"); }
    void OnApplicationPause(bool paused) override {
        journal_.push_back(paused ? "Pause" : "Resume");
    }

  private:
    std::vector<std::string>& journal_;
};

class Lifecycle : public EngineFixture {
  protected:
    std::vector<std::string> journal;
};

TEST_F(Lifecycle, ActiveObjectGetsAwakeEnableStartThenStepsAndFrames) {
    auto& object = scene->CreateRoot("Object");
    object.AddComponent<Recorder>(journal);
    EXPECT_EQ(journal, (std::vector<std::string>{"Awake", "OnEnable"}));
    journal.clear();
    // Two frames of 1/60 s: the second crosses the first 0.02 s step.
    Frames(2);
    // Start waits for the first frame and comes before the first Update. That frame ends at 0.0167
    // s, short of a step; the second ends at 0.0333 s, so FixedUpdate runs once, ahead of its
    // Update.
    EXPECT_EQ(journal, (std::vector<std::string>{"Start", "Update", "FixedUpdate", "Update"}));
}

TEST_F(Lifecycle, InactiveObjectWakesOnlyWhenSwitchedOn) {
    auto& parent = scene->CreateRoot("Parent");
    parent.SetActive(false);
    auto& child = parent.AddChild("Child");
    child.AddComponent<Recorder>(journal);
    Frames(3);
    EXPECT_TRUE(journal.empty());

    parent.SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"Awake", "OnEnable"}));
    parent.SetActive(false);
    parent.SetActive(true);
    // Awake appears once although the object was switched on twice; later switches give only
    // OnDisable and OnEnable.
    EXPECT_EQ(journal, (std::vector<std::string>{"Awake", "OnEnable", "OnDisable", "OnEnable"}));
}

// Names itself in a shared journal each step and frame.
class Caller : public engine::Component {
  public:
    Caller(std::vector<std::string>& journal, std::string name)
        : journal_(journal), name_(std::move(name)) {}
    void FixedUpdate() override { journal_.push_back("step " + name_); }
    void Update() override { journal_.push_back("frame " + name_); }

  private:
    std::vector<std::string>& journal_;
    std::string name_;
};

TEST_F(Lifecycle, ComponentsSwitchedOffAndOnAgainAreCalledInCreationOrder) {
    for (const char* name : {"A", "B", "C"}) {
        scene->CreateRoot(name).AddComponent<Caller>(journal, name);
    }
    auto& b = *engine.Find("B");
    Frames(2);
    b.SetActive(false);
    Frames(2);  // one step and two frames without B
    b.SetActive(true);
    journal.clear();
    // These are the fifth and sixth frames: one ends at 0.0833 s, past the step at 0.08, the other
    // at 0.1 s. B must return to its place between A and C, not at the end of the list.
    Frames(2);
    // Each of the two frames crosses one step here.
    EXPECT_EQ(journal, (std::vector<std::string>{"step A", "step B", "step C", "frame A", "frame B",
                                                 "frame C", "step A", "step B", "step C", "frame A",
                                                 "frame B", "frame C"}));
}

TEST_F(Lifecycle, DestroyDisablesThenDestroysAtTheEndOfTheFrame) {
    auto& object = scene->CreateRoot("Object");
    object.AddComponent<Recorder>(journal);
    Frames(1);
    journal.clear();
    engine.Destroy(object);
    // Destroy only marks the object; the calls come with the next frame.
    EXPECT_TRUE(journal.empty());
    Frames(1);
    // It is marked destroyed, so it takes no part in the frame it dies in.
    EXPECT_EQ(journal, (std::vector<std::string>{"OnDisable", "OnDestroy"}));
}

// Finds a sibling object when it wakes, as scene controllers do.
class SiblingFinder : public engine::Component {
  public:
    void Awake() override { found = engine().Find("LaterSibling") != nullptr; }
    bool found = false;
};

TEST_F(Lifecycle, SceneAndTemplateObjectsAllExistBeforeTheFirstWakes) {
    SiblingFinder* inScene = nullptr;
    // The finder is added before its sibling exists, so it can succeed only if Awake waits until
    // the whole builder has run. Outside a builder, AddComponent on an active object wakes the
    // component at once.
    engine.RegisterScene("Built", [&](engine::Scene& s) {
        inScene = &s.CreateRoot("First").AddComponent<SiblingFinder>();
        s.CreateRoot("LaterSibling");
    });
    engine.LoadSceneNow("Built");
    EXPECT_TRUE(inScene->found);

    SiblingFinder* inTemplate = nullptr;
    engine.RegisterTemplate("Cart", [&](engine::GameObject& root) {
        inTemplate = &root.AddChild("First").AddComponent<SiblingFinder>();
        root.AddChild("LaterSibling");
    });
    // The scene's own LaterSibling has to go first, or the template's finder would find that one
    // and prove nothing about the template.
    engine.DestroyImmediate(*engine.Find("LaterSibling"));
    engine.Instantiate("Cart");
    EXPECT_TRUE(inTemplate->found);
}

TEST_F(Lifecycle, PhysicsStepsFollowGameTimeInWholeSteps) {
    engine.Advance(1.0);
    // One second holds 50 steps of 0.02 s and, at the default frame length, 60 frames.
    EXPECT_EQ(engine.time().fixedStepCount, 50u);
    EXPECT_EQ(engine.time().frameCount, 60u);
    engine.Advance(0.5, 0.1f);  // long frames run several steps each
    // Half a second in frames of 0.1 s is five frames of five steps each: 50 + 25 = 75.
    EXPECT_EQ(engine.time().fixedStepCount, 75u);
}

TEST_F(Lifecycle, PauseAndResumeReachActiveComponents) {
    auto& object = scene->CreateRoot("Object");
    object.AddComponent<Recorder>(journal);
    // Drops the Awake and OnEnable entries from setup. No frame is run, so the notifications must
    // arrive directly, even before Start.
    journal.clear();
    engine.NotifyPause(true);
    engine.NotifyPause(false);
    EXPECT_EQ(journal, (std::vector<std::string>{"Pause", "Resume"}));
}

}  // namespace
