/*
 * Checks how single bodies behave in the simulation: falling and resting, locked axes, centre of
 * mass, speed limits, impulses, contact reports, triggers and kinematic motion. Each test builds
 * its bodies as locals on the fixture's sim, steps it and compares the outcome with hand-worked
 * numbers. Reports describe only the latest step, so tests that look for a phase step one at a
 * time and search after each step. Locals go out of scope before the fixture does, so bodies leave
 * the simulation while it is still there.
 */
#include <cmath>

#include "SimulationFixture.h"

namespace engine::physics::testing {
namespace {

// Higher than the track's tag and the trigger tags below, so in a report the box is side b and the
// other shape side a.
constexpr ShapeTag kBoxTag = 20;

btTransform At(float x, float y, float z) {
    return btTransform(btQuaternion::getIdentity(), {x, y, z});
}

TEST_F(SimulationTest, BoxFallsUnderGravityAndRestsOnTheTrackMesh) {
    AddFlatTrack();
    Body box(sim, At(0, 3, 0));
    box.SetShape(kBoxTag, MakeBox({0.5f, 0.5f, 0.5f}), btTransform::getIdentity(), false);

    // 15 steps of 9.81 m/s² give about 2.9 m/s, so the limit of 2.5 leaves room for damping and
    // rounding.
    Run(0.3f);
    EXPECT_LT(box.linearVelocity().y(), -2.5f) << "falling at about g × t";

    // The 2.5 m drop takes about 0.7 s in all, which leaves well over a second to come to rest.
    // MakeBox takes half extents, so the centre rests at 0.5.
    Run(2.0f);
    EXPECT_NEAR(box.objectPose().getOrigin().y(), 0.5f, 0.03f);
    EXPECT_NEAR(box.linearVelocity().length(), 0, 0.05f);
}

TEST_F(SimulationTest, GravityChangedAtRunTimeReachesEveryBody) {
    Body box(sim, At(0, 10, 0));
    box.SetShape(kBoxTag, MakeSphere(0.5f), btTransform::getIdentity(), false);
    // Set after the body was made, so the new value has to reach bodies that already exist. With
    // no track it falls freely: 50 steps of 0.02 s at 3 m/s² give 3 m/s.
    sim.SetGravity({0, -3, 0});  // a planet with planetGravityTimesTenInt 37
    Run(1.0f);
    EXPECT_NEAR(box.linearVelocity().y(), -3.0f, 0.05f);
}

TEST_F(SimulationTest, LockedAxesHoldAgainstForcesAndContacts) {
    AddFlatTrack();
    Body box(sim, At(0, 1, 0));
    box.SetShape(kBoxTag, MakeBox({0.5f, 0.5f, 1.0f}), btTransform::getIdentity(), false);
    // A factor of 0 locks an axis: the box may move along y and z and turn about x only.
    box.SetLinearFactor({0, 1, 1});
    box.SetAngularFactor({1, 0, 0});
    box.SetLinearVelocity({3, 0, 0});  // the lock wins over a set velocity too

    // Pushes for 3 s along both locked and free axes, while the box also rubs on the track, so
    // contacts get their chance to break the lock.
    for (int i = 0; i < 150; ++i) {
        box.AddForce({500, 0, 200}, ForceMode::Force);
        box.AddTorque({50, 80, 80}, ForceMode::Force);
        sim.Step(kStep);
    }
    btTransform pose = box.objectPose();
    // Compared exactly, as a locked axis must not pick up even a rounding error.
    EXPECT_EQ(pose.getOrigin().x(), 0.0f);
    // Column 2 is the body's own z axis. A turn about x keeps it in the plane x = 0; a turn about
    // y would bring it out.
    btVector3 forward = pose.getBasis().getColumn(2);
    EXPECT_EQ(forward.x(), 0.0f) << "no turn about y or z";
    EXPECT_NEAR(pose.getBasis().getColumn(0).x(), 1.0f, 1e-6f);
}

TEST_F(SimulationTest, CentreOfMassBeyondTheFootTipsTheBodyOver) {
    AddFlatTrack();
    auto standing = [&](bool shifted) {
        Body column(sim, At(shifted ? 5 : -5, 1.0f, 0));
        // Half a metre of foot on either side, and half as high as it starts above the track, so
        // the column stands on the ground from the first step.
        column.SetShape(kBoxTag + (shifted ? 1 : 0), MakeBox({0.5f, 1.0f, 0.5f}),
                        btTransform::getIdentity(), false);
        // 0.7 m lies outside the 0.5 m half width, so gravity turns the column over its +x edge.
        if (shifted) column.SetCenterOfMass({0.7f, 0, 0});
        for (int i = 0; i < 150; ++i) sim.Step(kStep);
        // Returned by value, since the column is destroyed on return. The second column therefore
        // never meets the first.
        return column.objectPose();
    };
    // Column 1 of the basis is the body's up axis: its y is near 1 while upright, and its x grows
    // as the body leans toward +x.
    btTransform centred = standing(false);
    btTransform shifted = standing(true);

    EXPECT_GT(centred.getBasis().getColumn(1).y(), 0.999f) << "stays upright";
    EXPECT_LT(shifted.getBasis().getColumn(1).y(), 0.5f) << "falls over";
    EXPECT_GT(shifted.getBasis().getColumn(1).x(), 0.5f) << "toward the side of the centre of mass";
}

TEST_F(SimulationTest, MovingTheCentreOfMassLeavesTheObjectInPlace) {
    Body box(sim, At(1, 2, 3));
    box.SetShape(kBoxTag, MakeBox({0.5f, 0.5f, 0.5f}), btTransform::getIdentity(), false);
    box.SetCenterOfMass({0.3f, -0.2f, 0.1f});
    // A quaternion of length 0 cannot be normalised, so it has to be read back as the identity.
    box.SetInertiaTensorRotation(btQuaternion(0, 0, 0, 0));  // length 0: no turn
    EXPECT_TRUE(box.objectPose().getOrigin().fuzzyZero() == false);
    EXPECT_NEAR((box.objectPose().getOrigin() - btVector3(1, 2, 3)).length(), 0, 1e-5f);
    // The object's origin stays at (1, 2, 3), and the centre of mass is that plus the offset:
    // (1.3, 1.8, 3.1).
    EXPECT_NEAR((box.rigidBody().getCenterOfMassPosition() - btVector3(1.3f, 1.8f, 3.1f)).length(),
                0, 1e-5f);
    EXPECT_EQ(box.inertiaTensorRotation(), btQuaternion::getIdentity());
}

TEST_F(SimulationTest, AngularSpeedStaysUnderTheBodysLimit) {
    Body tire(sim, At(0, 5, 0));
    tire.SetShape(kBoxTag, MakeSphere(0.4f), btTransform::getIdentity(), false);
    tire.SetUseGravity(false);
    tire.SetMaxAngularVelocity(6);
    for (int i = 0; i < 20; ++i) {
        // Far more torque than the limit allows, on three axes at once: the limit applies to the
        // length of the angular velocity, not to each axis. The lower bound below shows that the
        // body did get up to it.
        tire.AddTorque({200000, 200000, -200000}, ForceMode::Force);
        sim.Step(kStep);
    }
    EXPECT_LE(tire.angularVelocity().length(), 6.0f + 1e-4f);
    EXPECT_GT(tire.angularVelocity().length(), 5.9f);
}

TEST_F(SimulationTest, VelocityChangeIgnoresMassAndImpulseUsesIt) {
    Body heavy(sim, At(0, 5, 0));
    heavy.SetShape(kBoxTag, MakeSphere(0.5f), btTransform::getIdentity(), false);
    heavy.SetMass(400);
    heavy.SetUseGravity(false);
    // Both modes change the velocity at once, so no step is needed before reading it. The first
    // adds 7 m/s whatever the mass; the second adds 400 / 400 = 1 m/s.
    heavy.AddForce({0, 7, 0}, ForceMode::VelocityChange);
    EXPECT_FLOAT_EQ(heavy.linearVelocity().y(), 7);
    heavy.AddForce({0, 400, 0}, ForceMode::Impulse);
    EXPECT_FLOAT_EQ(heavy.linearVelocity().y(), 8);
}

TEST_F(SimulationTest, DroppedBoxReportsBeginWithItsImpactThenStayThenEnd) {
    AddFlatTrack();
    Body box(sim, At(0, 1.5f, 0));  // falls 1 m before touching
    box.SetShape(kBoxTag, MakeBox({0.5f, 0.5f, 0.5f}), btTransform::getIdentity(), false);
    box.SetMass(100);

    const ContactReport* begin = nullptr;
    int steps = 0;
    while (!begin && steps++ < 100) {
        // Read before the step, because the step that lands the box also takes its speed away.
        // After a 1 m fall that is about 4.4 m/s, so the impulse is near 440 N·s.
        btScalar speed = -box.linearVelocity().y();
        sim.Step(kStep);
        begin = Find(ContactPhase::Begin, kTrackTag, kBoxTag);
        if (begin) {
            // The track is the lower tag, so the impulse is the one on the
            // track: pointing down, about mass × landing speed.
            EXPECT_NEAR(begin->impulse.length(), 100 * speed, 100 * speed * 0.25f);
            EXPECT_LT(begin->impulse.y(), 0);
            ASSERT_GT(begin->pointCount, 0u);
            // Points of different reports share one list; a report holds the index of its first
            // point and their count.
            const ContactPointInfo& p = sim.contacts().points()[begin->firstPoint];
            EXPECT_NEAR(p.point.y(), 0, 0.05f);
            EXPECT_NEAR(p.normal.y(), -1, 0.01f) << "from the box toward the track";
            // Side a minus side b: the track's 0 minus the box's negative speed is positive.
            EXPECT_GT(begin->relativeVelocity.y(), 3) << "track minus falling box";
        }
    }
    ASSERT_TRUE(begin) << "landed within 2 s";

    // From here on begin must not be read, as the step replaces the reports it points into.
    sim.Step(kStep);
    EXPECT_TRUE(Find(ContactPhase::Stay, kTrackTag, kBoxTag));
    EXPECT_FALSE(Find(ContactPhase::Begin, kTrackTag, kBoxTag));

    // Lifts the bottom of the box 2.5 m off the track. The next step reports the end once, and the
    // one after it has nothing left to tell.
    box.Teleport(At(0, 3, 0));
    sim.Step(kStep);
    EXPECT_TRUE(Find(ContactPhase::End, kTrackTag, kBoxTag));
    sim.Step(kStep);
    EXPECT_TRUE(sim.contacts().reports().empty());
}

TEST_F(SimulationTest, AFastThinBodySweptAlongItsPathLandsWithItsWholeImpactInItsBegin) {
    // A plate 0.2 m thick under its centre of mass, the way a cart's body
    // sits; at these speeds it moves 0.2 to 1.2 m a step.
    AddFlatTrack();
    constexpr int kPhases = 10;
    for (float speed : {10.0f, 30.0f, 60.0f}) {
        for (int phase = 0; phase < kPhases; ++phase) {
            SCOPED_TRACE(std::to_string(static_cast<int>(speed)) + " m/s, phase " +
                         std::to_string(phase));
            // Starts each phase a tenth of a step's travel higher, so the impact falls at
            // different points within a step. At 60 m/s a step covers 1.2 m and the starts lie
            // 0.12 m apart.
            Body plate(sim, At(0, 3 + speed * kStep * phase / kPhases, 0));
            // The box hangs 0.4 m below the origin and is 0.1 m thick to each side, so its
            // underside is 0.5 m below the origin. That is the height it must rest at.
            plate.SetShape(kBoxTag, MakeBox({1, 0.1f, 1}), At(0, -0.4f, 0), false);
            plate.SetCenterOfMass({0, 0, 0});
            plate.SetMass(100);
            plate.SetContinuousCollision(true);
            plate.SetLinearVelocity({0, -speed, 0});
            // Has to be set again in each pass, since the passes share one simulation and the end
            // of each one turns gravity back on.
            sim.SetGravity({0, 0, 0});  // it lands at `speed`
            const ContactReport* begin = nullptr;
            for (int i = 0; i < 100 && !begin; ++i) {
                sim.Step(kStep);
                begin = Find(ContactPhase::Begin, kTrackTag, kBoxTag);
            }
            ASSERT_TRUE(begin);
            EXPECT_NEAR(begin->impulse.length(), 100 * speed, 100 * speed * 0.05f)
                << "the whole stop, also what the sweep took in the step before";
            EXPECT_NEAR(begin->relativeVelocity.y(), speed, speed * 0.05f) << "the speed it met at";
            ASSERT_GT(begin->pointCount, 0u);
            EXPECT_NEAR(sim.contacts().points()[begin->firstPoint].point.y(), 0, 0.05f)
                << "a point where the shapes touch";
            sim.SetGravity({0, -9.81f, 0});
            Run(0.5f);
            EXPECT_NEAR(plate.objectPose().getOrigin().y(), 0.5f, 0.05f) << "resting on the mesh";
        }
    }
}

TEST_F(SimulationTest, BodyPassingThroughATriggerSlabReportsBeginAndEndOnly) {
    constexpr ShapeTag kSlabTag = 5;
    // The slab spans y 4.9 to 5.1, so the ball of radius 0.3 overlaps it while its centre is
    // between 5.4 and 4.6. That lasts several steps, enough for a Stay to show if triggers
    // reported any.
    StaticObject slab(sim, kSlabTag, MakeBox({5, 0.1f, 5}), At(0, 5, 0), true);
    Body ball(sim, At(0, 7, 0));
    ball.SetShape(kBoxTag, MakeSphere(0.3f), btTransform::getIdentity(), false);

    int begins = 0, ends = 0, stays = 0;
    for (int i = 0; i < 75; ++i) {
        sim.Step(kStep);
        begins += Find(ContactPhase::Begin, kSlabTag, kBoxTag) ? 1 : 0;
        ends += Find(ContactPhase::End, kSlabTag, kBoxTag) ? 1 : 0;
        stays += Find(ContactPhase::Stay, kSlabTag, kBoxTag) ? 1 : 0;
    }
    EXPECT_EQ(begins, 1);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(stays, 0);
    EXPECT_LT(ball.objectPose().getOrigin().y(), 4) << "fell through: triggers never push";
}

TEST_F(SimulationTest, TriggerChildOfABodyReportsOnItsOwnTag) {
    constexpr ShapeTag kZoneTag = 5, kSensorTag = 21;
    StaticObject zone(sim, kZoneTag, MakeBox({5, 0.5f, 5}), At(0, 5, 0), true);
    Body body(sim, At(0, 8, 0));
    body.SetShape(kBoxTag, MakeBox({0.3f, 0.3f, 0.3f}), btTransform::getIdentity(), false);
    // The sensor's lowest point starts at 6.7 and the box's at 7.7, with the zone's top at 5.5:
    // the sensor falls 1.2 m before it enters, the box 2.2 m.
    body.SetShape(kSensorTag, MakeSphere(0.3f), At(0, -1, 0), true);
    bool sensorEntered = false, boxEntered = false;
    for (int i = 0; i < 60 && !boxEntered; ++i) {
        sim.Step(kStep);
        // Kept with |= because a Begin shows only in the step of entry, well before the box
        // arrives.
        sensorEntered |= Find(ContactPhase::Begin, kZoneTag, kSensorTag) != nullptr;
        boxEntered |= Find(ContactPhase::Begin, kZoneTag, kBoxTag) != nullptr;
        if (boxEntered) {
            EXPECT_TRUE(sensorEntered) << "the sensor hangs 1 m below and enters first";
        }
    }
    EXPECT_TRUE(boxEntered);
}

TEST_F(SimulationTest, TriggerChildNeverReportsItsOwnBody) {
    Body body(sim, At(0, 8, 0));
    body.SetShape(kBoxTag, MakeBox({0.5f, 0.5f, 0.5f}), btTransform::getIdentity(), false);
    // The sphere reaches past the box's faces and overlaps it from the start. With nothing else in
    // the world, any report would be of the body with itself.
    body.SetShape(kBoxTag + 1, MakeSphere(0.6f), btTransform::getIdentity(), true);
    for (int i = 0; i < 10; ++i) {
        sim.Step(kStep);
        EXPECT_TRUE(sim.contacts().reports().empty());
    }
}

TEST_F(SimulationTest, BoxSlidingOverTriangleSeamsIsNotKickedUp) {
    AddFlatTrack(100, 80);  // 2.5 m cells: the box crosses many inner edges
    Body box(sim, At(0, 0.5f, -60));
    box.SetShape(kBoxTag, MakeBox({0.9f, 0.3f, 1.6f}), At(0, 0, 0), false);
    box.SetMass(1500);
    box.SetSleepThreshold(0);
    // Lets the box drop the 0.2 m to the track and settle first, so that its landing does not
    // count as a kick.
    Run(0.5f);
    box.SetLinearVelocity({0, 0, 20});
    // Starts at 0, so only upward speed counts.
    float highest = 0;
    for (int i = 0; i < 100; ++i) {
        sim.Step(kStep);
        highest = std::max(highest, box.linearVelocity().y());
    }
    EXPECT_LT(highest, 0.2f);
    EXPECT_GT(box.objectPose().getOrigin().z(), -50) << "it did slide";
}

TEST_F(SimulationTest, KinematicBodyMovedByGameCodeCarriesItsVelocity) {
    Body platform(sim, At(0, 0, 0));
    platform.SetShape(kBoxTag, MakeBox({1, 0.1f, 1}), btTransform::getIdentity(), false);
    platform.SetKinematic(true);
    // 0.1 m in one step of 0.02 s is 5 m/s. The teleport below would come out as 495 m/s if it
    // were taken for motion.
    platform.MoveTo(At(0, 0, 0.1f));
    sim.Step(kStep);
    EXPECT_NEAR(platform.linearVelocity().z(), 5.0f, 1e-3f);
    platform.Teleport(At(0, 0, 10));
    sim.Step(kStep);
    EXPECT_NEAR(platform.linearVelocity().length(), 0, 1e-4f) << "a teleport is no motion";
}

}  // namespace
}  // namespace engine::physics::testing
