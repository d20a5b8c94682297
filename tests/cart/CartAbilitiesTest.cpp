/*
 * Tests what the cart does beyond plain driving: burning fuel in the boost, collecting pick-ups,
 * jumping, and slowing down after the finish. A test sets up a race, passes the countdown where
 * the cart has to be free, presses controls by name and advances fixed steps before it reads the
 * cart, its body and the sounds. Several pick-up tests report the contact themselves through
 * OnTriggerEnter, which fixes exactly how many contacts fall into one step.
 */
#include "audio/SFXController.h"
#include "cart/Flame.h"
#include "content/tracks/TrackDefinition.h"
#include "engine/physics/Colliders.h"
#include "race/TimerController.h"
#include "tests/support/game/RaceFixture.h"

using Controller::SFXController;

namespace {
// A pick-up lying in the cart's lane, as the tracks place them.
engine::BoxCollider& MakePickup(engine::Engine& e, const char* tag) {
    engine::GameObject& o = e.CreateObject(std::string("Test") + tag);
    o.SetTag(tag);
    auto& box = o.AddComponent<engine::BoxCollider>(engine::Vector3{1.6f, 1.6f, 1.6f});
    box.SetTrigger(true);
    // Fifty below the start, away from the cart, so it is taken only when a test reports the
    // contact itself.
    o.transform().SetPosition({0, -50, 0});
    return box;
}

engine::GameObject& Afterburner(engine::Engine& e) { return *e.FindWithTag("RacingAfterburner"); }
// Reads the first child's own active flag, not that of the tagged parent.
bool AfterburnerShown(engine::Engine& e) { return Afterburner(e).children().front()->activeSelf(); }
}  // namespace

TEST_F(RaceFixture, BoostingBurnsFuelEachStepAndPushes) {
    SetUpRace("ICE1", {.partLevel = 8});  // a full tank of 1000
    PressStart();
    RunCountdown();
    ASSERT_FLOAT_EQ(cart().fuelLevel, 1000);
    // Nothing on the way refills the tank.
    for (const char* tag : {"FuelSmall", "FuelLarge"}) {
        for (engine::GameObject* pickup : engine.FindGameObjectsWithTag(tag))
            pickup->SetActive(false);
    }
    Press("BoostButton");
    Steps(10);
    // Each step burns 2.5, so ten leave 975, and the 390 that follow bring the total burnt to
    // 1000.
    EXPECT_NEAR(cart().fuelLevel, 1000 - 10 * 2.5f, 1e-3f);
    EXPECT_TRUE(cart().boostsAreEnabled);
    EXPECT_TRUE(cart().boostsAreActive);
    Steps(390);
    EXPECT_LE(cart().fuelLevel, 0) << "400 steps empty a full tank";
    EXPECT_GT(cart().fuelLevel, -2.5f) << "the overdraw is less than one step's burn";
    // The boost ends in the step after the tank ran out, although the button is still held, and
    // the afterburner is hidden with it.
    Steps(1);
    EXPECT_FALSE(cart().boostsAreEnabled);
    EXPECT_FALSE(cart().boostsAreActive);
    EXPECT_FALSE(AfterburnerShown(engine));
}

TEST_F(RaceFixture, DuringTheCountdownTheBoostBurnsAThird) {
    SetUpRace("ICE1", {.partLevel = 8});
    PressStart();
    Steps(1);
    Press("BoostButton");
    Steps(10);
    // The countdown rate is 0.33 a step, a third of one unit and not of the normal 2.5, so ten
    // steps take 3.3 instead of 25.
    EXPECT_NEAR(cart().fuelLevel, 1000 - 10 * 0.33f, 1e-3f);
}

TEST_F(RaceFixture, ReleasingTheBoostDimsTheFlamesButKeepsTheAfterburnerShown) {
    SetUpRace("ICE1");
    PressStart();
    RunCountdown();
    Press("BoostButton");
    Steps(5);
    // The flame is looked up on the last child, whereas AfterburnerShown looks at the first.
    auto* flame = Afterburner(engine).children().back()->GetComponent<Controller::Flame>();
    ASSERT_NE(flame, nullptr);
    EXPECT_TRUE(flame->isActivating);
    Release("BoostButton");
    Steps(1);
    // The two flags part here: a release clears boostsAreEnabled but leaves boostsAreActive set.
    // An empty tank clears both.
    EXPECT_FALSE(cart().boostsAreEnabled);
    EXPECT_TRUE(cart().boostsAreActive);
    EXPECT_TRUE(flame->isDeactivating);
    EXPECT_TRUE(SFXController::Instance(engine).boostIdleLoop->isPlaying());
}

TEST_F(RaceFixture, TheActiveBoostLoopFollowsTheStartSoundAfterAMoment) {
    SetUpRace("ICE1");
    PressStart();
    RunCountdown();
    SFXController& sfx = SFXController::Instance(engine);
    Press("BoostButton");
    // Two steps are too soon for the active loop; it has to begin within the half second after
    // them.
    Steps(2);
    EXPECT_FALSE(sfx.boostActiveLoop->isPlaying());
    RunFor(0.5);
    EXPECT_TRUE(sfx.boostActiveLoop->isPlaying());
    EXPECT_FALSE(sfx.boostIdleLoop->isPlaying());
}

TEST_F(RaceFixture, OnlyOnePickUpGivesFuelInAPhysicsStep) {
    SetUpRace("ICE1");
    Steps(1);
    cart().fuelLevel = 500;
    engine::BoxCollider& first = MakePickup(engine, "FuelSmall");
    engine::BoxCollider& second = MakePickup(engine, "FuelLarge");
    // Both reports of one step arrive after the cart's step code.
    cart().OnTriggerEnter(first);
    cart().OnTriggerEnter(second);
    // 500 plus the small pick-up's 125. The large one's 250 is refused in this step and brings the
    // level to 875 only after another step has run.
    EXPECT_FLOAT_EQ(cart().fuelLevel, 625);
    EXPECT_TRUE(first.gameObject().isDestroyed());
    EXPECT_FALSE(second.gameObject().isDestroyed()) << "the second stays on the track";
    Steps(1);
    cart().OnTriggerEnter(second);
    EXPECT_FLOAT_EQ(cart().fuelLevel, 875) << "the next step may collect again";
}

TEST_F(RaceFixture, PickUpsClampAtATankOf1000) {
    SetUpRace("ICE1");
    Steps(1);
    cart().fuelLevel = 950;
    engine::BoxCollider& pickup = MakePickup(engine, "FuelSmall");
    cart().OnTriggerEnter(pickup);
    // 950 + 125 would be 1075, so the level stops at 1000. The pick-up is used up all the same,
    // and the slider, which shows a fraction of the tank, reads 1.
    EXPECT_FLOAT_EQ(cart().fuelLevel, 1000);
    EXPECT_TRUE(pickup.gameObject().isDestroyed());
    EXPECT_FLOAT_EQ(cart().fuelSlider->value(), 1);
}

TEST_F(RaceFixture, APickUpOnAnOverdrawnTankRelightsTheAfterburner) {
    SetUpRace("ICE1");
    PressStart();
    RunCountdown();
    // A level below zero occurs in play, because the last step of a boost can burn more than the
    // tank still holds.
    cart().fuelLevel = -1.5f;
    Steps(1);
    ASSERT_FALSE(AfterburnerShown(engine));
    SFXController& sfx = SFXController::Instance(engine);
    // The sound may have played already, so the check compares with the count at this point and
    // not with zero.
    const auto plays = sfx.boostOn->playCount();
    Steps(1);
    cart().OnTriggerEnter(MakePickup(engine, "FuelSmall"));
    // The overdraft is made up first: -1.5 + 125 = 123.5.
    EXPECT_FLOAT_EQ(cart().fuelLevel, 123.5f);
    EXPECT_EQ(sfx.boostOn->playCount(), plays + 1);
    EXPECT_TRUE(AfterburnerShown(engine));
    EXPECT_GT(sfx.boostPickup->playCount(), 0u);
}

TEST_F(RaceFixture, DrivingThroughATrackPickUpTakesIt) {
    SetUpRace("ICE1");
    PressStart();
    RunCountdown();
    const auto* track = content::tracks::FindBuiltInTrack("ICE1");
    const float z = track->fuel.front().z;
    // Starting 12 short of the pick-up at a speed of 12, the cart gets there in about one second,
    // within the two that are run below.
    PlaceCartAt(z - 12);
    Steps(1);
    const float before = cart().fuelLevel;
    body().SetVelocity({0, 0, 12});
    Press("GoButton");
    RunFor(2);
    // The gain depends on the size of the track's first pick-up and is capped at 1000. Exact
    // equality also requires that driving without the boost burns no fuel.
    EXPECT_FLOAT_EQ(cart().fuelLevel,
                    std::min(1000.0f, before + (track->fuel.front().isLarge ? 250 : 125)));
}

TEST_F(RaceFixture, AJumpNeedsTwoWheelsDownAndAddsTheTiresJumpSpeed) {
    SetUpRace("ICE1");
    PressStart();
    RunCountdown();
    // Gives the wheels time to be in contact with the ground, which the jump depends on.
    RunFor(0.5);
    ASSERT_GE(cart().GetAmountOfWheelsTouching(), 2);
    const float vy = body().velocity().y;
    // Called directly and read with no step in between, so gravity cannot blur the speed that the
    // jump adds.
    cart().Jump();
    EXPECT_NEAR(body().velocity().y, vy + cart().settings().maxJumpForce, 1e-3f);
    EXPECT_TRUE(cart().isJumpingForRecording);

    // Up in the air the control does nothing and records nothing.
    body().SetPosition({0, 40, body().position().z});
    // The wheel contacts have to be updated after the cart was lifted before the count can read 0.
    Steps(2);
    ASSERT_EQ(cart().GetAmountOfWheelsTouching(), 0);
    // The jump above left this set; it is cleared so that the last check can tell whether the
    // airborne press sets it again.
    cart().isJumpingForRecording = false;
    const float airborne = body().velocity().y;
    Press("JumpButton");
    Release("JumpButton");
    EXPECT_FLOAT_EQ(body().velocity().y, airborne);
    EXPECT_FALSE(cart().isJumpingForRecording);
}

TEST_F(RaceFixture, TheJumpActsOnTheReleaseOfItsControl) {
    SetUpRace("ICE1");
    PressStart();
    RunCountdown();
    RunFor(0.5);
    Press("JumpButton");
    EXPECT_FALSE(cart().isJumpingForRecording);
    Release("JumpButton");
    EXPECT_TRUE(cart().isJumpingForRecording);
    EXPECT_GT(SFXController::Instance(engine).jump->playCount(), 0u);
}

TEST_F(RaceFixture, AfterTheFinishTheCartSlowsToAStop) {
    SetUpRace("ICE1");
    PressStart();
    RunCountdown();
    body().SetVelocity({0, 0, 15});
    // Started by hand in place of a drive through the finish. The routine waits half a second
    // first, so after 0.4 s nearly all of the 15 is still there; the slowing falls into the 20 s
    // that follow.
    cart().StartRoutine(cart().SlowCar());
    RunFor(0.4);
    EXPECT_GT(body().velocity().z, 13) << "it waits half a second";
    RunFor(20);
    EXPECT_LE(body().velocity().z, 0.5f);
}
