/*
 * Drives the physics components through small simulated scenes and compares transforms,
 * velocities, wheel state and logged contacts with expected values. A test builds its scene from
 * the fixture's track and cart or from AddBox, lets time pass with Seconds, and may change the
 * scene between such calls to see the next steps react. Two helper components act from inside the
 * simulation: one sets wheel torques at each fixed step, the other removes its own object during a
 * trigger callback. The expected numbers rest on a fixed step of 0.02 s and, unless a test changes
 * it, gravity of 9.81.
 */
#include <algorithm>
#include <cmath>

#include "PhysicsSceneFixture.h"

namespace engine::testing {
namespace {

// The default collider is a cube of side 1, so a box at rest on the track, whose top is at height
// 0, has its centre at 0.5. The tests' starting heights and timings build on that.
GameObject& AddBox(Engine& engine, const char* name, Vector3 at, float mass = 100) {
    GameObject& box = engine.CreateObject(name);
    box.transform().SetPosition(at);
    box.AddComponent<Rigidbody>(RigidbodySettings{.mass = mass});
    box.AddComponent<BoxCollider>();
    return box;
}

TEST_F(PhysicsSceneTest, BodyFallsOntoTheTrackAndItsTransformFollows) {
    AddTrack();
    GameObject& box = AddBox(engine, "Box", {0, 5, 0});
    // Free fall covers 0.5 * 9.81 * 0.5² = 1.2 in this time, so the box should be near 3.8. The
    // landing, 4.5 down, comes after about 0.96 s, well inside the next wait.
    Seconds(0.5);
    EXPECT_LT(box.transform().position().y, 4.0f);
    Seconds(2.0);
    EXPECT_NEAR(box.transform().position().y, 0.5f, 0.03f);
    EXPECT_NEAR(box.GetComponent<Rigidbody>()->velocity().Magnitude(), 0, 0.05f);
}

TEST_F(PhysicsSceneTest, WorldGravityIsSetAtRunTime) {
    // No track here: the box must still be falling after a second, when a gravity of 1 has given
    // it a speed of 1.
    GameObject& box = AddBox(engine, "Box", {0, 50, 0});
    world().SetGravity({0, -1, 0});  // planetGravityTimesTenInt 16
    Seconds(1.0);
    EXPECT_NEAR(box.GetComponent<Rigidbody>()->velocity().y, -1, 0.02f);
}

TEST_F(PhysicsSceneTest, CartRestsOnFourGroundedWheels) {
    AddTrack();
    GameObject& cart = AddCart({0, 0.3f, 0});
    Seconds(2.0);
    for (WheelCollider* w : WheelsOf(cart)) {
        EXPECT_TRUE(w->isGrounded()) << w->gameObject().name();
        auto hit = w->GetGroundHit();
        // Asserted rather than expected, because the lines below dereference it.
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->collider->gameObject().name(), "Track");
        EXPECT_NEAR(w->GetWorldPose().position.y, 0.35f, 0.01f) << "radius above the ground";
    }
    EXPECT_NEAR(cart.GetComponent<Rigidbody>()->velocity().Magnitude(), 0, 0.02f);
}

// A race set-up destroys the old track under a cart that rested on it: until
// the next step casts the rays again the wheels stand on nothing, never on
// the freed ground.
TEST_F(PhysicsSceneTest, WheelsLoseTheirGroundWhenTheGroundIsDestroyed) {
    GameObject& track = AddTrack();
    GameObject& cart = AddCart({0, 0.3f, 0});
    Seconds(1.0);
    // Without this check the expectations after the destroy would also hold for a cart that had
    // never touched the ground.
    ASSERT_TRUE(WheelsOf(cart).front()->isGrounded());
    engine.Destroy(track);
    engine.RunFrame(0);  // the destroy happens at the frame's end, with no step after it
    for (WheelCollider* w : WheelsOf(cart)) {
        EXPECT_FALSE(w->isGrounded()) << w->gameObject().name();
        EXPECT_FALSE(w->GetGroundHit()) << w->gameObject().name();
    }
}

// Sets wheel torques in FixedUpdate, as the cart's controller does.
class Driver : public Component {
  public:
    void FixedUpdate() override {
        for (WheelCollider* w : gameObject().GetComponentsInChildren<WheelCollider>()) {
            w->SetMotorTorque(motor);
            w->SetBrakeTorque(brake);
        }
    }
    // Read again at each fixed step, so a test changes them between calls to Seconds and the
    // wheels follow from the next step on.
    float motor = 0, brake = 0;
};

TEST_F(PhysicsSceneTest, CartDrivesOnMotorTorqueAndStopsOnBrakeTorque) {
    AddTrack();
    GameObject& cart = AddCart({0, 0.3f, 0});
    Driver& driver = cart.AddComponent<Driver>();
    Rigidbody& body = *cart.GetComponent<Rigidbody>();
    // Lets the cart settle on its wheels before torque is applied.
    Seconds(1.0);

    // Drive.
    driver.motor = 500;
    // Four wheels at 500 with a radius of 0.35 push with about 5700 N, which gives 1500 kg some
    // 3.8 m/s². Two seconds make at most 7.6 m/s and 7.6 m, and the limits below leave room for
    // losses. At 6.5 m/s a rolling wheel turns at about 177 rpm.
    Seconds(2.0);
    EXPECT_GT(body.velocity().z, 6.5f);
    EXPECT_GT(cart.transform().position().z, 6.0f);
    EXPECT_GT(WheelsOf(cart)[0]->rpm(), 150);

    // Brake.
    driver.motor = 0;
    // The motor goes to zero as well, since Driver keeps applying whatever value it was last
    // given.
    driver.brake = 1500;
    Seconds(1.5);
    EXPECT_NEAR(body.velocity().Magnitude(), 0, 0.05f);
    EXPECT_NEAR(WheelsOf(cart)[0]->rpm(), 0, 1);
}

TEST_F(PhysicsSceneTest, FrozenAxesHoldUnderSidewaysPushes) {
    AddTrack();
    GameObject& cart = AddCart({0, 0.3f, 0});
    Rigidbody& body = *cart.GetComponent<Rigidbody>();
    body.SetConstraints(RigidbodyConstraints::FreezePositionX |
                        RigidbodyConstraints::FreezeRotationY |
                        RigidbodyConstraints::FreezeRotationZ);
    // The pushes are repeated before every step, a hundred steps or two seconds in all. Z is left
    // free and pushed too, to show that the locks hold their own axes without pinning the whole
    // body.
    for (int i = 0; i < 100; ++i) {
        body.AddForce({20000, 0, 3000});
        body.AddRelativeTorque({0, 5000, 5000});
        Seconds(0.02);
    }
    // Compared exactly: a locked axis must not drift at all, not even by rounding.
    EXPECT_EQ(cart.transform().position().x, 0.0f);
    EXPECT_GT(cart.transform().position().z, 0.5f);
    Vector3 forward = cart.transform().forward();
    EXPECT_NEAR(forward.x, 0, 1e-6f);
}

TEST_F(PhysicsSceneTest, ALockSetAfterAForceInTheSameStepStillHolds) {
    AddTrack();
    GameObject& cart = AddCart({0, 0.3f, 0});
    Rigidbody& body = *cart.GetComponent<Rigidbody>();
    Seconds(1.0);
    // Taken after the cart has settled, so movement from the landing does not count against the
    // lock.
    float z = cart.transform().position().z;
    for (int i = 0; i < 50; ++i) {
        // Drive first, then the brakes' lock, as the countdown does each step.
        body.AddForce({0, 0, 20000});
        // The force above would add 20000 / 1500 * 0.02 = 0.27 m/s in a single step, far beyond
        // the tolerance below, so a lock that missed forces already queued would show at once.
        body.SetConstraints(RigidbodyConstraints::FreezePositionZ);
        Seconds(0.02);
        // Released again so that the next round's force is once more added to an unlocked body.
        body.SetConstraints(RigidbodyConstraints::None);
    }
    EXPECT_NEAR(cart.transform().position().z, z, 1e-4f);
    EXPECT_NEAR(body.velocity().z, 0, 1e-4f);
}

TEST_F(PhysicsSceneTest, CentreOfMassIsGivenInTheObjectsOwnCoordinates) {
    GameObject& cart = AddCart({0, 5, 0});
    Rigidbody& body = *cart.GetComponent<Rigidbody>();
    body.SetCenterOfMass({0, 0.2f, 0.3f});
    // The object stands at height 5 unrotated, so the local offset (0, 0.2, 0.3) lands at (0, 5.2,
    // 0.3) in the world.
    EXPECT_NEAR((body.worldCenterOfMass() - Vector3{0, 5.2f, 0.3f}).Magnitude(), 0, 1e-4f);
    EXPECT_NEAR(cart.transform().position().y, 5, 1e-5f) << "the object did not move";
    // The cart's aligning step: only x of the current rotation survives.
    Quaternion q = body.inertiaTensorRotation();
    // With y, z and w dropped, this is in general no unit quaternion. The body is expected to hold
    // the identity afterwards, not the raw value.
    body.SetInertiaTensorRotation({q.x, 0, 0, 0});
    EXPECT_EQ(body.inertiaTensorRotation(), Quaternion::Identity());
}

TEST_F(PhysicsSceneTest, ChildColliderReportsToItsBodysObjectAndTheTrackToo) {
    GameObject& track = AddTrack();
    ContactLog& trackLog = track.AddComponent<ContactLog>();
    GameObject& cart = AddCart({0, 2, 0});
    for (WheelCollider* w : WheelsOf(cart)) w->SetEnabled(false);  // land on the body box
    ContactLog& cartLog = cart.AddComponent<ContactLog>();
    ContactLog& bodyLog = cart.RequireChild("Body").AddComponent<ContactLog>();

    Seconds(1.5);
    ASSERT_FALSE(cartLog.events.empty());
    // The cart has the body and its child "Body" has the collider; both hear of the contact. The
    // track is told the name of the child that carries the collider, not that of the cart.
    EXPECT_EQ(cartLog.events[0], "enter Track");
    EXPECT_EQ(bodyLog.events[0], "enter Track");
    EXPECT_EQ(trackLog.events[0], "enter Body");
    EXPECT_EQ(cartLog.Count("stay Track"), 1);
    // 1500 kg landing after a fall of 2.3 m (6.7 m/s); each side sees its own push.
    EXPECT_NEAR(cartLog.enterImpulse, 1500 * 6.7f, 1500 * 6.7f * 0.2f);
    EXPECT_GT(cartLog.enterImpulseY, 0);
    EXPECT_LT(trackLog.enterImpulseY, 0);
    EXPECT_NEAR(cartLog.enterNormalY, 1, 0.01f);

    // Lifted off by game code: the contact ends.
    cart.transform().SetPosition({0, 5, 0});
    Seconds(0.04);
    EXPECT_EQ(cartLog.events.back(), "exit Track");
    EXPECT_EQ(trackLog.events.back(), "exit Body");
}

TEST_F(PhysicsSceneTest, BodyPassingATriggerSlabTellsBothSides) {
    GameObject& slab = engine.CreateObject("FinishLine");
    slab.transform().SetPosition({0, 3, 0});
    // The slab reaches from 2.9 to 3.1. The box's underside meets it after falling 1.4, at about
    // 0.53 s, and its top leaves after 2.6, at about 0.73 s, so both events fall inside the 1.5 s.
    slab.AddComponent<BoxCollider>(Vector3{10, 0.2f, 10}).SetTrigger(true);
    ContactLog& slabLog = slab.AddComponent<ContactLog>();
    GameObject& box = AddBox(engine, "Box", {0, 5, 0});
    ContactLog& boxLog = box.AddComponent<ContactLog>();

    Seconds(1.5);
    // Whole lists are compared, so a repeated event or an ordinary contact report would fail the
    // test as well.
    EXPECT_EQ(boxLog.events,
              (std::vector<std::string>{"trigger-enter FinishLine", "trigger-exit FinishLine"}));
    EXPECT_EQ(slabLog.events, (std::vector<std::string>{"trigger-enter Box", "trigger-exit Box"}));
}

// A floating sphere trigger on the track, around a box resting there.
TEST_F(PhysicsSceneTest, ATriggerThatSensesOnlyStaticSolidsReportsTheTrackButNoBody) {
    const struct {
        bool sensesOnlyStatic;
        std::vector<std::string> events;
    } cases[] = {
        {false, {"trigger-enter Box", "trigger-enter Track"}},  // the box is a body like any
        {true, {"trigger-enter Track"}},                        // the box passes unseen
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sensesOnlyStatic);
        GameObject& track = AddTrack();
        GameObject& box = AddBox(engine, "Box", {0, 0.5f, 0});
        GameObject& sensor = engine.CreateObject("Sensor");
        sensor.transform().SetPosition({0, 0.5f, 0});
        // Without gravity the sensor stays where it is put, around the box.
        sensor.AddComponent<Rigidbody>(
            RigidbodySettings{.useGravity = false,
                              .sleepThreshold = 0,
                              .triggersSenseOnlyStatic = c.sensesOnlyStatic});
        // With radius 1 about a centre at 0.5, the sphere reaches down to -0.5 and so overlaps the
        // track. It also encloses the box, whose corners are 0.87 from the centre.
        sensor.AddComponent<SphereCollider>(1.0f).SetTrigger(true);
        ContactLog& log = sensor.AddComponent<ContactLog>();

        Seconds(0.1);
        std::vector<std::string> events = log.events;
        // The two enter events may come in either order; sorting makes them match the expected
        // lists, which are written alphabetically.
        std::sort(events.begin(), events.end());
        EXPECT_EQ(events, c.events);
        // Both cases share one engine, so the scene is cleared and a step run for the destruction
        // to take effect; otherwise the second sensor would also meet the first case's objects.
        for (GameObject* o : {&track, &box, &sensor}) engine.Destroy(*o);
        Seconds(0.02);
    }
}

TEST_F(PhysicsSceneTest, WheelsStayGroundedUnderATriggerSlab) {
    AddTrack();
    GameObject& cart = AddCart({0, 0.3f, 0});
    Seconds(1.0);
    GameObject& slab = engine.CreateObject("FinishLine");
    // The slab fills the heights 0.05 to 0.25, between the wheel centres at 0.35 and the ground,
    // so the wheels' rays must pass through it to find the track.
    slab.transform().SetPosition({0, 0.15f, 0});
    slab.AddComponent<BoxCollider>(Vector3{10, 0.2f, 4}).SetTrigger(true);
    for (int i = 0; i < 10; ++i) {
        Seconds(0.02);
        for (WheelCollider* w : WheelsOf(cart)) {
            ASSERT_TRUE(w->isGrounded());
            EXPECT_EQ(w->GetGroundHit()->collider->gameObject().name(), "Track");
        }
    }
}

// Switches its own object off, or destroys it, when a trigger is entered.
class Vanish : public Component {
  public:
    // Both ways of leaving happen while trigger reports are being handed out, which is what the
    // test below is after.
    void OnTriggerEnter(Collider&) override {
        if (destroy) {
            engine().Destroy(gameObject());
        } else {
            gameObject().SetActive(false);
        }
    }
    bool destroy = false;
};

TEST_F(PhysicsSceneTest, ObjectsSwitchedOffOrDestroyedInACallbackGetNoMoreReports) {
    GameObject& slab = engine.CreateObject("PickUp");
    slab.transform().SetPosition({0, 3, 0});
    slab.AddComponent<BoxCollider>(Vector3{10, 0.2f, 10}).SetTrigger(true);
    ContactLog& slabLog = slab.AddComponent<ContactLog>();
    // Same height, so both boxes reach the slab together, and 6 apart, so they never touch each
    // other. The slab spans -5 to 5 and lies under both.
    GameObject& first = AddBox(engine, "First", {-3, 5, 0});
    first.AddComponent<Vanish>();
    GameObject& second = AddBox(engine, "Second", {3, 5, 0});
    second.AddComponent<Vanish>().destroy = true;
    ContactLog& secondLog =
        second.AddComponent<ContactLog>();  // after Vanish: not told once destroyed

    Seconds(1.5);
    EXPECT_FALSE(first.activeSelf());
    // The destroyed box can no longer be asked, so what happened to it is read from the slab's
    // log.
    EXPECT_EQ(engine.Find("Second"), nullptr);
    (void)secondLog;  // freed with its object
    EXPECT_EQ(slabLog.Count("trigger-enter First"), 1);
    EXPECT_EQ(slabLog.Count("trigger-enter Second"), 1);
    // The switched-off collider leaves the world: the slab hears it go.
    EXPECT_EQ(slabLog.Count("trigger-exit First"), 1);
}

TEST_F(PhysicsSceneTest, SwitchingAColliderOffEndsItsContacts) {
    AddTrack();
    // Placed at its resting height, so the contact begins at once and there is no bounce to add
    // events.
    GameObject& box = AddBox(engine, "Box", {0, 0.5f, 0});
    ContactLog& log = box.AddComponent<ContactLog>();
    Seconds(0.5);
    ASSERT_EQ(log.events.front(), "enter Track");
    box.GetComponent<BoxCollider>()->SetEnabled(false);
    Seconds(0.04);
    EXPECT_EQ(log.events.back(), "exit Track");
    // With the 0.04 s above, the box falls for 0.34 s, about 0.57, which takes its centre from 0.5
    // to slightly below the track's top.
    Seconds(0.3);
    EXPECT_LT(box.transform().position().y, 0.1f) << "nothing holds it up now";
}

TEST_F(PhysicsSceneTest, GameCodeTeleportKeepsTheVelocity) {
    GameObject& box = AddBox(engine, "Box", {0, 100, 0});
    Rigidbody& body = *box.GetComponent<Rigidbody>();
    Seconds(0.5);
    // Kept from just before the move: the step after it should add one step of gravity, 9.81 *
    // 0.02 = 0.196, and nothing for the jump of 100.
    float vy = body.velocity().y;
    box.transform().SetPosition({0, 200, 7});
    Seconds(0.02);
    EXPECT_NEAR(box.transform().position().z, 7, 1e-4f);
    // At roughly 5 m/s one step costs only 0.1 of height, so anything under 199 would mean the
    // move was lost.
    EXPECT_GT(box.transform().position().y, 199);
    EXPECT_NEAR(body.velocity().y, vy - 9.81f * 0.02f, 0.01f);
}

TEST_F(PhysicsSceneTest, RigidbodyAddedAfterItsColliderTakesTheColliderAlong) {
    // A detached tire: a convex collider first, then a body of 400 kg.
    AddTrack();
    GameObject& tire = engine.CreateObject("Tire");
    tire.transform().SetPosition({0, 3, 0});
    std::vector<Vector3> hull;
    // Two rings of 16 points, 22.5 degrees apart, at x of -0.15 and 0.15: a wheel of radius 0.35
    // with its axle along x.
    for (int i = 0; i < 16; ++i) {
        float a = i * 3.14159f / 8;
        hull.push_back({-0.15f, 0.35f * std::sin(a), 0.35f * std::cos(a)});
        hull.push_back({0.15f, 0.35f * std::sin(a), 0.35f * std::cos(a)});
    }
    tire.AddComponent<ConvexMeshCollider>(hull);
    Seconds(0.1);
    EXPECT_NEAR(tire.transform().position().y, 3, 1e-5f) << "a collider alone stands still";
    Rigidbody& body = tire.AddComponent<Rigidbody>(RigidbodySettings{.mass = 400});
    // The collider was there first as a static one; it must now belong to the new body, or the
    // tire would fall without anything to land on.
    EXPECT_EQ(tire.GetComponent<ConvexMeshCollider>()->attachedRigidbody(), &body);
    Seconds(2.0);
    // Upright, the hull rests at 0.35 on a corner or 0.343 on a flat side, both inside the
    // tolerance. Lying on its side it would be at 0.15 and fail.
    EXPECT_NEAR(tire.transform().position().y, 0.35f, 0.03f);
}

TEST_F(PhysicsSceneTest, KinematicBodyMovesOnlyWhereGameCodePutsIt) {
    GameObject& box = AddBox(engine, "Box", {0, 10, 0});
    Rigidbody& body = *box.GetComponent<Rigidbody>();
    body.SetKinematic(true);
    // Half a second of gravity would move an ordinary body by 1.2; a kinematic one must not move
    // at all.
    Seconds(0.5);
    EXPECT_NEAR(box.transform().position().y, 10, 1e-5f);
    body.MovePosition({0, 10, 1});
    Seconds(0.02);
    EXPECT_NEAR(box.transform().position().z, 1, 1e-4f);
    // One unit covered in a single step of 0.02 s is 50 per second: the body reports the speed of
    // the move it was given.
    EXPECT_NEAR(body.velocity().z, 50, 0.01f);
}

}  // namespace
}  // namespace engine::testing
