/*
 * Tests the cart's wheels on a flat track: springs, drive, brakes, rolling, ground rays and the
 * wheel's pose. SetUp drops a cart just above the track, so tests that need it at rest run the
 * simulation for a second or two first. They then set torques on the wheels and compare speed, rpm
 * and suspension length with values worked out by hand.
 */
#include "SimulationFixture.h"

namespace engine::physics::testing {
namespace {

class WheelTest : public SimulationTest {
  protected:
    void SetUp() override {
        // The track goes in before the cart so that it is the simulation's first collision object,
        // which tests below compare with the ground the wheels report.
        AddFlatTrack(200, 40);
        cart = std::make_unique<TestCart>(sim, btVector3(0, 0.4f, 0));
    }
    std::unique_ptr<TestCart> cart;
};

TEST_F(WheelTest, CartSettlesOnItsSpringsWithEveryWheelDown) {
    Run(2.0f);
    EXPECT_EQ(cart->Grounded(), 4);
    EXPECT_NEAR(cart->body.linearVelocity().length(), 0, 0.02f);
    for (const Wheel& w : cart->wheels) {
        // 1500 kg on four 35 kN/m springs: about 0.105 m of compression.
        EXPECT_NEAR(w.suspensionLength(), 0.3f - 0.105f, 0.01f);
        EXPECT_NEAR(w.groundHit().force, 1500 * 9.81f / 4, 40);
        EXPECT_EQ(w.groundHit().object, &sim.world().getCollisionObjectArray()[0][0])
            << "the track";
    }
    // At rest the cart's origin is about 0.045 m up, which puts the underside of the body box near
    // 0.345 m.
    EXPECT_TRUE(sim.contacts().reports().empty()) << "the body box never touches the ground";
}

TEST_F(WheelTest, MotorTorqueDrivesForwardAndTheWheelsTurnWithTheGround) {
    Run(1.0f);
    cart->SetMotor(500);  // 1430 N per wheel: about 3.8 m/s²
    Run(1.0f);
    float speed = cart->body.linearVelocity().z();
    EXPECT_NEAR(speed, 3.8f, 0.4f);
    for (const Wheel& w : cart->wheels) {
        // Rolling without slip, rpm is speed over radius in turns per minute: 3.8 / 0.35 is 10.9
        // rad/s, or about 104 rpm.
        EXPECT_NEAR(w.rpm(), speed / 0.35f * 60 / (2 * 3.14159f), 5);
    }
    EXPECT_EQ(cart->Grounded(), 4);
}

TEST_F(WheelTest, BrakeTorqueStopsTheCartAndHoldsIt) {
    Run(1.0f);
    cart->SetMotor(500);
    Run(2.0f);
    // Two seconds at about 3.8 m/s² should give some 7.6 m/s, so the brakes have real speed to
    // take away.
    ASSERT_GT(cart->body.linearVelocity().z(), 6);
    cart->SetMotor(0);
    cart->SetBrake(1500);
    Run(1.5f);
    EXPECT_NEAR(cart->body.linearVelocity().length(), 0, 0.05f);
    btScalar z = cart->body.objectPose().getOrigin().z();
    Run(1.0f);
    EXPECT_NEAR(cart->body.objectPose().getOrigin().z(), z, 0.01f);
}

TEST_F(WheelTest, FreeRollingCartKeepsItsSpeed) {
    Run(1.0f);
    cart->body.SetLinearVelocity({0, 0, 10});
    Run(1.0f);
    EXPECT_NEAR(cart->body.linearVelocity().z(), 10, 0.2f);
}

TEST_F(WheelTest, WheelRaysLookThroughTriggerSlabs) {
    Run(2.0f);
    // The value to return to: a ray stopped by the slab's top, 0.25 m up, would squeeze the spring
    // far more than the tolerance below.
    float rested = cart->wheels[0].suspensionLength();
    // A finish-line slab across the lane, between the mounts and the ground.
    StaticObject slab(sim, 7, MakeBox({5, 0.1f, 2}),
                      btTransform(btQuaternion::getIdentity(), {0, 0.15f, 0}), true);
    for (int i = 0; i < 10; ++i) {
        sim.Step(kStep);
        EXPECT_EQ(cart->Grounded(), 4);
        EXPECT_EQ(cart->wheels[0].groundHit().object, &sim.world().getCollisionObjectArray()[0][0])
            << "the track";
    }
    EXPECT_NEAR(cart->wheels[0].suspensionLength(), rested, 2e-3f);
}

TEST_F(WheelTest, WheelsInTheAirReportNoGroundAndSpinUnderTheMotor) {
    cart->body.Teleport(btTransform(btQuaternion::getIdentity(), {0, 20, 0}));
    // As a solid disc the wheel's inertia is ½ × 20 × 0.35² = 1.225 kg·m², and 50 / 1.225 gives
    // the 40.8.
    cart->SetMotor(50);  // 40.8 rad/s² on a 20 kg wheel of 0.35 m
    Run(0.2f);
    EXPECT_EQ(cart->Grounded(), 0);
    EXPECT_EQ(cart->wheels[0].groundHit().object, nullptr);
    EXPECT_NEAR(cart->wheels[0].rpm(), 40.8f * 0.2f * 60 / (2 * 3.14159f), 3);
    // With no ground in reach the spring hangs at its full length.
    EXPECT_FLOAT_EQ(cart->wheels[0].suspensionLength(), 0.3f);
}

TEST_F(WheelTest, WorldPoseSitsOnTheCompressedSuspension) {
    Run(2.0f);
    // PoseInObject is relative to the cart, so the cart's pose goes on the left to bring it into
    // the world.
    btTransform pose = cart->body.objectPose() * cart->wheels[0].PoseInObject();
    EXPECT_NEAR(pose.getOrigin().y(), 0.35f, 0.01f) << "the wheel's radius above the ground";
    EXPECT_NEAR(pose.getOrigin().x(), -0.8f, 1e-3f);
}

}  // namespace
}  // namespace engine::physics::testing
