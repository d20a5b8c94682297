/*
 * Tests how the cart turns part levels and control input into motion: brake and motor torque on
 * the wheels, frozen axes, the speed limit and the tilt in the air. A press sets flags and torques
 * on the cart, and the fixed steps then act on them, so a test reads the flags straight after a
 * press but steps first to see an effect on the body. Tests that need motion pass PressStart and
 * RunCountdown, because the cart is braked and frozen along z until then. Fingers claim a left or
 * a right group of controls, while keys bypass the groups.
 */
#include <cmath>

#include "core/GameManager.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/WheelCollider.h"
#include "race/RaceController.h"
#include "race/TimerController.h"
#include "tests/support/game/RaceFixture.h"

using Controller::CartController;
using engine::RigidbodyConstraints;

namespace {
// Read from the wheel itself, so the tests see the torque the physics works with and not the
// cart's own field.
float BrakeOf(const CartController& cart, int wheel) { return cart.wheels()[wheel]->brakeTorque(); }
float MotorOf(const CartController& cart, int wheel) { return cart.wheels()[wheel]->motorTorque(); }
}  // namespace

TEST_F(RaceFixture, ReadsItsLevelsAndStartsBraked) {
    SetUpRace("ICE1", {.partLevel = 4});
    // The expected values come from the catalogue row that partLevel selects, so rebalancing the
    // data does not break the test.
    const auto& c = catalogue();
    EXPECT_FLOAT_EQ(cart().settings().maxSpeed, c.EngineLevels[4]->MaxSpeed);
    EXPECT_FLOAT_EQ(cart().settings().maxMotorTorque, c.EngineLevels[4]->MaxTorque);
    EXPECT_FLOAT_EQ(cart().settings().maxJumpForce, c.TireLevels[4]->JumpForce);
    EXPECT_FLOAT_EQ(cart().fuelLevel, static_cast<float>(c.AfterBurnerLevels[4]->StartingFuel));
    EXPECT_FLOAT_EQ(cart().settings().maxSpeedIncrease, c.AfterBurnerLevels[4]->MaxSpeedIncrease);
    EXPECT_FLOAT_EQ(cart().settings().maxDurability,
                    static_cast<float>(c.BodyLevels[4]->Durability));
    EXPECT_FLOAT_EQ(cart().currentDurability, cart().settings().maxDurability);
    EXPECT_FLOAT_EQ(body().maxAngularVelocity(), 6);
    EXPECT_FALSE(cart().destroyedPosition.has_value());
    for (int w = 0; w < 4; ++w) EXPECT_FLOAT_EQ(BrakeOf(cart(), w), 400) << "wheel " << w;
}

TEST_F(RaceFixture, SetsTheWorldGravityFromTheWholePartOfThePlanetsGravity) {
    struct Row {
        const char* track;
        float gravity;
    } rows[] = {{"ICE1", -9}, {"MARS1", -3}, {"MOON1", -1}};
    for (const Row& r : rows) {
        // Each pass builds a new race, so the gravity has to be written again and not kept from
        // the track before. The fraction is cut off, not rounded: 3.7 would give -3.
        SetUpRace(r.track);
        EXPECT_FLOAT_EQ(engine.GetSubsystem<engine::PhysicsWorld>().gravity().y, r.gravity)
            << r.track;
    }
}

TEST_F(RaceFixture, AwaitingTheStartBrakesCutsTheMotorAndHoldsTheCartEvenWithGoHeld) {
    SetUpRace("ICE1");
    ASSERT_TRUE(race().isAwaitingStart);
    // Go is held on purpose: its flag is set as usual, yet the waiting state keeps the motor at 0
    // and the brakes at 400.
    Press("GoButton");
    Steps(3);
    EXPECT_TRUE(cart().isDriving);
    EXPECT_FLOAT_EQ(cart().motorTorque, 0);
    for (int w = 0; w < 4; ++w) {
        EXPECT_FLOAT_EQ(BrakeOf(cart(), w), 400);
        EXPECT_FLOAT_EQ(MotorOf(cart(), w), 0);
    }
    EXPECT_TRUE(HasAny(body().constraints(), RigidbodyConstraints::FreezePositionZ))
        << "held at the start line";
}

TEST_F(RaceFixture, DuringTheCountdownTheCartCannotMoveAlongZ) {
    SetUpRace("ICE1");
    PressStart();
    Steps(1);
    Press("BoostButton");
    // The centre of mass is compared because pitching on the springs can shift the body's origin
    // even when the cart does not travel.
    const float z = body().worldCenterOfMass().z;
    RunFor(2);
    // The constraint and position checks mean something only while the countdown still runs.
    ASSERT_TRUE(timer().isCountingDown);
    EXPECT_TRUE(HasAny(body().constraints(), RigidbodyConstraints::FreezePositionZ));
    // The body may rock on its springs under the boost, but not travel.
    EXPECT_NEAR(body().worldCenterOfMass().z, z, 1e-3f);
    EXPECT_FLOAT_EQ(BrakeOf(cart(), 0), 400);
    RunCountdown();
    Steps(2);
    EXPECT_FALSE(HasAny(body().constraints(), RigidbodyConstraints::FreezePositionZ));
    // GO releases z alone; x stays frozen, which keeps the cart in its lane.
    EXPECT_TRUE(HasAny(body().constraints(), RigidbodyConstraints::FreezePositionX));
    EXPECT_FLOAT_EQ(BrakeOf(cart(), 0), 0) << "driving releases the brakes after GO";
}

TEST_F(RaceFixture, DrivingPushesOnlyWithWheelsDown) {
    SetUpRace("ICE1");
    PressStart();
    RunCountdown();
    Press("GoButton");
    RunFor(1);
    EXPECT_GT(body().velocity().z, 1) << "on the ground the drive pushes";
    // High in the air with no gravity, nothing pushes any more.
    engine.GetSubsystem<engine::PhysicsWorld>().SetGravity({0, 0, 0});
    body().SetPosition({0, 60, body().position().z});
    body().SetVelocity({0, 0, 5});
    Steps(2);
    ASSERT_EQ(cart().GetAmountOfWheelsTouching(), 0);
    // Go is still held, so any push left over would show as a gain on the speed of 5 during these
    // steps.
    Steps(10);
    EXPECT_NEAR(body().velocity().z, 5, 0.05f);
}

TEST_F(RaceFixture, InTheAirTheFullTiltTorqueTurnsTheCart) {
    SetUpRace("ICE1");
    PressStart();
    RunCountdown();
    engine.GetSubsystem<engine::PhysicsWorld>().SetGravity({0, 0, 0});
    body().SetPosition({0, 60, 0});
    body().SetAngularVelocity({0, 0, 0});
    Steps(1);
    Press("RightButton");
    Steps(1);
    const float inertia = body().inertiaTensor().x;
    // Torque divided by inertia is the angular acceleration, and a step lasts 0.02 s, so one step
    // from rest adds 23000 / inertia * 0.02.
    EXPECT_NEAR(body().angularVelocity().x, 23000 / inertia * 0.02f, 0.02f) << "the nose goes down";
    Release("RightButton");
    Press("LeftButton");
    Steps(1);
    // One step of the opposite torque takes back what the first one added.
    EXPECT_NEAR(body().angularVelocity().x, 0, 0.02f);
}

TEST_F(RaceFixture, BrakingStopsAForwardCartAndStopAtRestReverses) {
    SetUpRace("ICE1");
    PressStart();
    RunCountdown();
    Press("GoButton");
    RunFor(3);
    Release("GoButton");
    Press("StopButton");
    // The same held control gives two results: braking at 400 while the cart still rolls forward,
    // then reversing at a motor torque of -200 once it has stopped.
    Steps(1);
    EXPECT_TRUE(cart().isBraking);
    EXPECT_FLOAT_EQ(BrakeOf(cart(), 2), 400);
    RunFor(4);
    EXPECT_TRUE(cart().isReversing) << "once stopped, stop means reverse";
    EXPECT_LT(body().velocity().z, 0);
    EXPECT_FLOAT_EQ(cart().motorTorque, -200);
    Release("StopButton");
    EXPECT_FALSE(cart().isReversing);
    EXPECT_FALSE(cart().stopButtonPressed);
}

TEST_F(RaceFixture, SpeedAboveTheLimitIsEasedTowardItNotCut) {
    SetUpRace("ICE1");
    PressStart();
    RunCountdown();
    // The limit as a velocity of the body, which is maxSpeed divided by gearLength.
    const float target = cart().settings().maxSpeed / cart().settings().gearLength;
    body().SetVelocity({0, 0, 2 * target});
    cart().LimitVelocity();
    // One call moves the speed by this share of the excess. With a deltaTime of 0.02 the share is
    // 0.03, so twice the target drops to 1.97 times the target.
    const float blend = 1.5f * engine.time().deltaTime;
    EXPECT_NEAR(body().velocity().z, 2 * target + (target - 2 * target) * blend, 1e-3f);
}

TEST_F(RaceFixture, TheFiringAfterburnerRaisesTheLimitByItsIncrease) {
    SetUpRace("ICE1");
    PressStart();
    RunCountdown();
    const float increase = catalogue().AfterBurnerLevels[0]->MaxSpeedIncrease;
    // Half the increase above the plain limit, so the same speed is too fast without the
    // afterburner and allowed with it.
    const float between =
        (cart().settings().maxSpeed + 0.5f * increase) / cart().settings().gearLength;
    body().SetVelocity({0, 0, between});
    // Set by hand, so that the limit is tested without the boost's push or its fuel burn.
    cart().boostsAreEnabled = true;
    cart().LimitVelocity();
    EXPECT_FLOAT_EQ(body().velocity().z, between) << "below the raised limit";
    cart().boostsAreEnabled = false;
    cart().LimitVelocity();
    EXPECT_LT(body().velocity().z, between) << "above the plain one";
}

TEST_F(RaceFixture, ASecondFingerInTheSameGroupDoesNothing) {
    SetUpRace("ICE1");
    Press("GoButton");
    // Go holds the left group, so this press is ignored. Releases do not ask who holds the group:
    // each one frees it and clears only its own flag, which the rest of the test follows step by
    // step.
    Press("StopButton");
    EXPECT_TRUE(cart().isDriving);
    EXPECT_FALSE(cart().stopButtonPressed) << "the left group is held by go";
    Release("StopButton");
    EXPECT_FALSE(cart().leftSideButtonPressed) << "the stop release frees the group";
    EXPECT_TRUE(cart().isDriving) << "and leaves go's flag set";
    Press("StopButton");
    EXPECT_TRUE(cart().stopButtonPressed);
    Release("GoButton");
    EXPECT_FALSE(cart().isDriving) << "go's release runs although stop holds the group";
    EXPECT_TRUE(cart().stopButtonPressed) << "it does not run stop's release";
    EXPECT_FALSE(cart().leftSideButtonPressed);
}

TEST_F(RaceFixture, TheTwoGroupsAreHeldApart) {
    SetUpRace("ICE1");
    Press("BoostButton");
    // LeftButton and RightButton both belong to the right group; their names give the direction of
    // the tilt, -23000 for left and 23000 for right.
    Press("LeftButton");
    EXPECT_TRUE(cart().isBoosting);
    // The boost press sets the driving flag too, without GoButton.
    EXPECT_TRUE(cart().isDriving);
    EXPECT_FLOAT_EQ(cart().bodyTorque, -23000);
    Press("RightButton");
    EXPECT_FLOAT_EQ(cart().bodyTorque, -23000) << "the right group is held";
    // The release of the ignored RightButton still clears the torque that LeftButton had set.
    Release("RightButton");
    EXPECT_FLOAT_EQ(cart().bodyTorque, 0);
}

TEST_F(RaceFixture, KeysActLikeTheControlsWithTheirExtras) {
    SetUpRace("ICE1");
    engine.input().PressKey(engine::Key::X);
    // Keys are read during a frame, so a key press or release shows on the cart only after a frame
    // has run, unlike a press on an on-screen control.
    engine.RunFrame(1.0f / 60);
    EXPECT_TRUE(cart().isDriving);
    engine.input().ReleaseKey(engine::Key::X);
    engine.RunFrame(1.0f / 60);
    EXPECT_FALSE(cart().isDriving);

    cart().isDriving = true;  // left over from a finger
    engine.input().PressKey(engine::Key::Z);
    engine.RunFrame(1.0f / 60);
    EXPECT_TRUE(cart().stopButtonPressed);
    EXPECT_FALSE(cart().isDriving) << "Z's press clears the accelerator";
    engine.input().ReleaseKey(engine::Key::Z);
    engine.RunFrame(1.0f / 60);

    // Set by hand, to give C's press something to clear.
    cart().stopButtonPressed = true;
    engine.input().PressKey(engine::Key::C);
    engine.RunFrame(1.0f / 60);
    EXPECT_TRUE(cart().isBoosting);
    EXPECT_FALSE(cart().stopButtonPressed) << "C's press clears stop";
    engine.input().ReleaseKey(engine::Key::C);
    engine.input().PressKey(engine::Key::Left);
    engine.RunFrame(1.0f / 60);
    EXPECT_FLOAT_EQ(cart().bodyTorque, -23000);
    EXPECT_FALSE(cart().rightSideButtonPressed) << "keys leave the fingers' groups free";
    // Accepted although the Left key is still down, because the key claimed no group; the finger's
    // torque replaces the key's.
    Press("RightButton");
    EXPECT_FLOAT_EQ(cart().bodyTorque, 23000);
}

TEST_F(RaceFixture, TiresFollowTheirWheels) {
    SetUpRace("ICE1");
    Steps(2);
    const engine::WheelPose pose = cart().wheels()[0]->GetWorldPose();
    // Wheel 0 is the front left one, so its pose is compared with that tire. The tire is an object
    // of its own and has to be moved to the pose of its wheel.
    ASSERT_TRUE(cart().TireFrontLeft);
    EXPECT_NEAR(
        engine::Vector3::Distance(cart().TireFrontLeft->transform().position(), pose.position), 0,
        0.05f);
}

TEST_F(RaceFixture, TheCartStaysInItsLane) {
    SetUpRace("SAND2", {.partLevel = 1});
    PressStart();
    RunCountdown();
    // Boost and a held tilt for eight seconds make a rough ride, in which a drift along x or a
    // sideways lean would build up.
    Press("BoostButton");
    Press("RightButton");
    RunFor(8);
    EXPECT_NEAR(body().position().x, 0, 1e-4f);
    // Pitching about x moves the up axis only within y and z, so an x part would mean that the
    // cart leans to one side.
    const engine::Vector3 up = body().rotation() * engine::Vector3::Up();
    EXPECT_NEAR(up.x, 0, 1e-3f) << "the cart only pitches";
}

TEST_F(RaceFixture, TheControlsDriveOnlyTheCartOfTheCurrentRace) {
    SetUpRace("ICE1");
    SetUpRace("ICE2");  // the first race's cart is gone, its handlers stay on the controls
    // The flags are read from the second cart, so the press has to get past handlers whose cart no
    // longer exists and still reach this one.
    Press("GoButton");
    EXPECT_TRUE(cart().isDriving);
    Release("GoButton");
    EXPECT_FALSE(cart().isDriving);
}
