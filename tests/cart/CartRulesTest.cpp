/*
 * Pins down the cart's rules as plain functions, without an engine or a race: gravity, drive,
 * speed limit, boost, fuel, jumping, impacts, damage and sounds. Most tests are tables whose rows
 * hold the inputs, the expected result and often a reason that is printed when the row fails. The
 * rows sit on both sides of the thresholds, so a changed limit or factor shows up in the row that
 * names it. The engine and tire sounds are checked partly by comparing results with each other,
 * which leaves room to tune them.
 */
#include <gtest/gtest.h>

#include "cart/CartRules.h"

using namespace Controller::CartRules;

TEST(CartGravity, KeepsOnlyTheWholePartOfThePlanetsGravity) {
    // The input is in tenths of a m/s², the result in m/s² and negative because it points down. 37
    // is 3.7, cut to 3, so -3.
    struct Row {
        int tenths;
        float gravity;
        const char* reason;
    } rows[] = {
        {98, -9, "9.8 loses its tenths"}, {37, -3, "3.7 is truncated, not rounded to -4"},
        {16, -1, "the moon keeps 1"},     {9, 0, "below 1 there is no gravity left"},
        {100, -10, "whole numbers stay"}, {0, 0, "no gravity"},
    };
    for (const Row& r : rows) EXPECT_FLOAT_EQ(GravityFromTenths(r.tenths), r.gravity) << r.reason;
}

TEST(CartDrive, ForceFollowsTheGroundedShareAndTheState) {
    constexpr float T = 1000;
    // The torque of 1000 keeps the factors readable in the rows; the brake force is left at its
    // default.
    const Controller::CartSettings settings{.maxMotorTorque = T};  // brakes 400
    // Go is looked at first, then stop, and otherwise the cart coasts. Stop brakes while vz is
    // above 0 and reverses at 0 or below. The force is a factor of T times the share of the four
    // wheels on the ground: 1 for driving, 0.5 with boost, -1.5 for braking, -0.75 for reversing.
    // Braking on three wheels gives -1.5 * 0.75 = -1.125. The motor torque is a fifth of the
    // maximum and does not depend on the wheels; coasting keeps 0.01 instead of 0.
    struct Row {
        bool driving, stop, boost;
        float vz;
        int wheels;
        DriveState state;
        float motor, brake, force;
        bool braking, reversing;
        const char* reason;
    } rows[] = {
        {true, false, false, 5, 4, DriveState::Driving, 200, 0, T, false, false,
         "all wheels down, full push"},
        {true, false, false, 5, 2, DriveState::Driving, 200, 0, 0.5f * T, false, false,
         "half the wheels, half the push"},
        {true, false, false, 5, 1, DriveState::Driving, 200, 0, 0.25f * T, false, false,
         "one wheel, a quarter"},
        {true, false, false, 5, 0, DriveState::Driving, 200, 0, 0, false, false,
         "in the air nothing pushes"},
        {true, false, true, 5, 4, DriveState::Driving, 200, 0, 0.5f * T, false, false,
         "boost halves the drive"},
        {true, true, false, 5, 4, DriveState::Driving, 200, 0, T, false, false,
         "go wins over stop"},
        {false, true, false, 5, 4, DriveState::Braking, 0, 400, -1.5f * T, true, false,
         "stop while rolling forward brakes"},
        {false, true, false, 5, 3, DriveState::Braking, 0, 400, -1.125f * T, true, false,
         "braking scales with the share"},
        {false, true, false, 0, 4, DriveState::Reversing, -200, 0, -0.75f * T, false, true,
         "stop at rest reverses"},
        {false, true, false, -3, 2, DriveState::Reversing, -200, 0, -0.375f * T, false, true,
         "stop rolling back reverses"},
        {false, true, false, 5, 0, DriveState::Braking, 0, 400, 0, true, false,
         "braking in the air pushes nothing"},
        {false, false, false, 5, 4, DriveState::Coasting, 0.01f, 0, 0, false, false,
         "coasting: no push, brakes off"},
        {false, false, true, 5, 4, DriveState::Coasting, 0.01f, 0, 0, false, false,
         "boost alone does not drive"},
    };
    for (const Row& r : rows) {
        DriveOutput out = ChooseDrive(settings, {.isDriving = r.driving,
                                                 .stopButtonPressed = r.stop,
                                                 .isBoosting = r.boost,
                                                 .velocityZ = r.vz,
                                                 .wheelsTouching = r.wheels});
        EXPECT_EQ(out.state, r.state) << r.reason;
        EXPECT_FLOAT_EQ(out.motorTorque, r.motor) << r.reason;
        EXPECT_FLOAT_EQ(out.brakeTorque, r.brake) << r.reason;
        EXPECT_FLOAT_EQ(out.forceZ, r.force) << r.reason;
        EXPECT_EQ(out.isBraking, r.braking) << r.reason;
        EXPECT_EQ(out.isReversing, r.reversing) << r.reason;
    }
}

TEST(CartDrive, HeldAtTheStartBrakesCutsTheMotorAndPushesNothing) {
    // Holding the cart beats the accelerator too, so both states must give the same output.
    for (bool driving : {true, false}) {
        DriveOutput out = ChooseDrive(
            {.brakeForce = 400, .maxMotorTorque = 1000},
            {.isDriving = driving, .velocityZ = 0, .wheelsTouching = 4, .isHeldAtStart = true});
        EXPECT_FLOAT_EQ(out.brakeTorque, 400);
        EXPECT_FLOAT_EQ(out.motorTorque, 0);
        EXPECT_FLOAT_EQ(out.forceZ, 0) << "nothing moves the cart before GO";
    }
}

TEST(CartTilt, IsHalvedWhenAnyWheelTouches) {
    // One wheel halves the torque as much as four do; unlike the drive force, it does not scale
    // with the share.
    struct Row {
        int wheels;
        float torque;
    } rows[] = {{0, 23000}, {1, 11500}, {2, 11500}, {4, 11500}};
    for (const Row& r : rows)
        EXPECT_FLOAT_EQ(TiltTorque(23000, r.wheels), r.torque) << r.wheels << " wheels";
    // A tilt to the other side keeps its sign.
    EXPECT_FLOAT_EQ(TiltTorque(-23000, 0), -23000);
}

TEST(CartSpeedLimit, EasesTowardTheLimitAndNeverCuts) {
    // Limit 200 display, gearLength 3: the target is 66.67 m/s.
    const float frame = 1.0f / 60;
    engine::Vector3 v = LimitVelocity({0, 0, 80}, 200, 3, false, false, frame);
    // The blend is 1.5 times the frame time, 1.5 / 60 = 0.025. The excess of 13.33 m/s shrinks by
    // 0.333, so 80 becomes 79.667.
    float blend = 1.5f * frame;
    EXPECT_NEAR(v.z, 80 + (200.0f / 3 - 80) * blend, 1e-4f) << "one frame moves 2.5 % of the way";
    EXPECT_GT(v.z, 200.0f / 3) << "not cut to the limit";
}

TEST(CartSpeedLimit, LeavesBackwardBrakingAndSlowComponentsAlone) {
    // Only a component above the limit in the positive direction is eased, and forward speed is
    // spared while braking. The upward row goes from 90 to 90 - 23.33 * 0.025 = 89.42. While
    // reversing the target is -66.67, so the gap is 156.67 and the same blend takes 3.92 m/s off,
    // leaving 86.08.
    struct Row {
        engine::Vector3 v;
        bool reversing, braking;
        engine::Vector3 expected;
        const char* reason;
    } rows[] = {
        {{0, 0, 60}, false, false, {0, 0, 60}, "below the limit"},
        {{0, 0, -90}, false, false, {0, 0, -90}, "backward speed is never limited"},
        {{0, 0, -90}, true, false, {0, 0, -90}, "not even while reversing"},
        {{0, 0, 90}, false, true, {0, 0, 90}, "forward speed is not limited while braking"},
        {{0, 90, 0},
         false,
         true,
         {0, 90 + (200.0f / 3 - 90) * 0.025f, 0},
         "upward speed is, even braking"},
        {{0, 0, 90},
         true,
         false,
         {0, 0, 90 + (-200.0f / 3 - 90) * 0.025f},
         "reversing targets minus the limit"},
    };
    for (const Row& r : rows) {
        engine::Vector3 v = LimitVelocity(r.v, 200, 3, r.reversing, r.braking, 1.0f / 60);
        EXPECT_NEAR(v.x, r.expected.x, 1e-3f) << r.reason;
        EXPECT_NEAR(v.y, r.expected.y, 1e-3f) << r.reason;
        EXPECT_NEAR(v.z, r.expected.z, 1e-3f) << r.reason;
    }
}

TEST(CartSpeedLimit, LongFramesBlendAtMostAllTheWay) {
    // Two seconds would give a blend of 3 and shoot past the target, down to 20 m/s. Clamped to 1,
    // it lands exactly on the limit.
    engine::Vector3 v = LimitVelocity({0, 0, 90}, 200, 3, false, false, 2.0f);
    EXPECT_FLOAT_EQ(v.z, 200.0f / 3);
}

TEST(CartBoost, BurnsAThirdAsMuchAndPushesNothingDuringTheCountdown) {
    // The figures are per physics step. During the countdown the afterburner still uses up fuel,
    // 0.33 instead of 2.5, but the cart gets no push.
    EXPECT_FLOAT_EQ(BurnBoost(35000, false).fuel, 2.5f);
    EXPECT_FLOAT_EQ(BurnBoost(35000, false).push, 35000);
    EXPECT_FLOAT_EQ(BurnBoost(35000, true).fuel, 0.33f);
    EXPECT_FLOAT_EQ(BurnBoost(35000, true).push, 0);
}

TEST(CartBoost, AFullTankFiresFor400StepsOr3030DuringTheCountdown) {
    auto stepsUntilEmpty = [](bool countingDown) {
        float fuel = 1000;
        int steps = 0;
        // The step that takes the fuel to zero or below is counted too, so the tank can end
        // slightly overdrawn.
        while (fuel > 0) {
            fuel -= BurnBoost(35000, countingDown).fuel;
            ++steps;
        }
        return steps;
    };
    // 1000 / 2.5 is exactly 400, and 2.5 has no rounding error as a float, so the count is exact.
    // 1000 / 0.33 is 3030.3 and the subtractions round, hence the tolerance of 2.
    EXPECT_EQ(stepsUntilEmpty(false), 400);
    EXPECT_NEAR(stepsUntilEmpty(true), 3030, 2);
}

TEST(CartFuel, PickUpsFillTheTankUpToItsSize) {
    // The afterburner relights when the fuel was at or below zero before the pick-up. An overdraft
    // is paid off first: -1.5 + 125 = 123.5. The sum is clamped to the tank, so 950 + 125 gives
    // 1000. A level already above the tank is brought down to 1000 as well, though the pick-up is
    // not consumed.
    struct Row {
        float fuel, amount;
        bool relights, consumed;
        float after;
        const char* reason;
    } rows[] = {
        {500, 125, false, true, 625, "a small pick-up adds 125"},
        {500, 250, false, true, 750, "a large one 250"},
        {950, 125, false, true, 1000, "clamped at the tank size, and still consumed"},
        {1000, 250, false, true, 1000, "a full tank still takes it"},
        {-1.5f, 125, true, true, 123.5f, "an overdrawn tank relights the afterburner"},
        {0, 125, true, true, 125, "an empty one too"},
        {1001, 125, false, false, 1000, "above the tank it is left lying"},
    };
    for (const Row& r : rows) {
        FuelPickup p = PickUpFuel(r.fuel, r.amount, 1000);
        EXPECT_EQ(p.relightsAfterburner, r.relights) << r.reason;
        EXPECT_EQ(p.isConsumed, r.consumed) << r.reason;
        EXPECT_FLOAT_EQ(p.fuelLevel, r.after) << r.reason;
    }
}

TEST(CartJump, NeedsTwoWheelsDown) {
    // Only the number of wheels counts, not which ones they are.
    EXPECT_FALSE(CanJump(0));
    EXPECT_FALSE(CanJump(1));
    EXPECT_TRUE(CanJump(2)) << "the back wheels alone will do";
    EXPECT_TRUE(CanJump(4));
}

TEST(CartImpact, ThresholdsAndShares) {
    // Being felt and the share are separate rules: 500 is not felt, yet its share is still worked
    // out as 500 / 3000. A caller has to ask for both.
    struct Row {
        float strength;
        bool felt;
        float share;
        const char* reason;
    } rows[] = {
        {500, false, 500.0f / 3000, "exactly 500 does nothing"},
        {501, true, 0.167f, "just above costs it all"},
        {3000, true, 1, "3000 is a full crash"},
        {9000, true, 1, "the share stops at 1"},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(IsImpactFelt(r.strength), r.felt) << r.reason;
        EXPECT_NEAR(ImpactShare(r.strength), r.share, 1e-3f) << r.reason;
    }
    // 10000 / 0.02 / 1000 = 500. Dividing by the step time turns the impulse into the mean force
    // over the step.
    EXPECT_FLOAT_EQ(ImpactStrength(10000, 0.02f), 500) << "impulse per step time, in thousands";
}

TEST(CartDamage, SmokeAndLoopFollowTheDurabilityLeft) {
    // The shortfall below the warning is (4000 - durability) / 4000. The loop's volume is 0.4
    // times that, the smoke's alpha 0.5 times, capped at 0.5. At -2000 the shortfall is 1.5, which
    // gives 0.6 for the loop but no more smoke.
    struct Row {
        float durability;
        float volume, alpha;
        const char* reason;
    } rows[] = {
        {3000, 0.1f, 0.125f, "a quarter below the warning"},
        {0, 0.4f, 0.5f, "nothing left: full smoke"},
        {-2000, 0.6f, 0.5f, "below zero the loop keeps rising but the smoke is capped"},
        {4000, 0, 0, "at the warning itself"},
    };
    for (const Row& r : rows) {
        DamageLook look = LookOfDamage(r.durability, 4000, 0.5f);
        EXPECT_NEAR(look.damagedLoopVolume, r.volume, 1e-5f) << r.reason;
        EXPECT_NEAR(look.smokeAlpha, r.alpha, 1e-5f) << r.reason;
    }
}

TEST(CartLanding, VolumeGrowsWithTimeInTheAir) {
    // The expected values lie on a line from 0.2 at no air time to 0.8 at seven seconds: 0.2 + 0.6
    // * 3.5 / 7 = 0.5. Past seven seconds the volume stays at 0.8.
    struct Row {
        float seconds, volume;
    } rows[] = {{0.1f, 0.2086f}, {3.5f, 0.5f}, {7, 0.8f}, {12, 0.8f}};
    for (const Row& r : rows)
        EXPECT_NEAR(LandingVolume(r.seconds), r.volume, 1e-4f) << r.seconds << " s";
}

TEST(CartEngineSound, EasesTowardTheAcceleratorsTarget) {
    // One step of 0.02 s with the accelerator held takes the volume to 0.052 and the pitch to
    // 0.76.
    EngineSound s = EaseEngineSound({0.05f, 0.75f}, true, 0.02f);
    EXPECT_FLOAT_EQ(s.volume, 0.05f + 0.1f * 0.02f);
    EXPECT_FLOAT_EQ(s.pitch, 0.75f + 0.5f * 0.02f);
    // After a landing (both times 0.55) it climbs back toward the idle target.
    EngineSound idle = EaseEngineSound({0.05f * 0.55f, 0.75f * 0.55f}, false, 0.02f);
    // Only the direction is checked here: both values have to rise from 0.0275 and 0.4125 without
    // the accelerator.
    EXPECT_GT(idle.volume, 0.05f * 0.55f);
    EXPECT_GT(idle.pitch, 0.75f * 0.55f);
}

TEST(CartTireSound, FollowsTheSpeedOnTheGroundOnly) {
    EXPECT_FLOAT_EQ(TireLoopVolume(60, 60, 4), 0.5f) << "top speed on the ground";
    // The number of wheels only decides whether there is sound at all. With one wheel down, half
    // the top speed still gives half of 0.5.
    EXPECT_FLOAT_EQ(TireLoopVolume(30, 60, 1), 0.25f);
    EXPECT_FLOAT_EQ(TireLoopVolume(60, 60, 0), 0) << "in the air";
}

TEST(CartTireParticles, DustNeedsBothWheelsAndSpeedOrASkid) {
    // Both wheels of the axle must touch; then either fast wheels or a skid raises dust. The wheel
    // speed counts by its size, so -600 is as good as 600. A skid needs braking, forward motion
    // and enough speed: 25 will do, 19 will not. Rows with 100 rpm leave the skid as the only
    // possible cause.
    struct Row {
        bool left, right;
        float rpm, speed;
        bool braking;
        float vz;
        bool dusts;
        const char* reason;
    } rows[] = {
        {true, true, 600, 40, false, 10, true, "fast wheels"},
        {true, true, -600, 40, false, -10, true, "fast backward wheels"},
        {true, true, 100, 25, true, 5, true, "braking at 25 forward skids with slow wheels"},
        {true, true, 100, 19, true, 5, false, "too slow to skid"},
        {true, true, 100, 25, true, -1, false, "braking backward is no skid"},
        {true, false, 900, 60, false, 20, false, "one wheel in the air stops the dust"},
        {false, false, 900, 60, true, 20, false, "in the air"},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(AxleDusts(r.left, r.right, r.rpm, IsSkidding(r.speed, r.braking, r.vz)), r.dusts)
            << r.reason;
    }
}

TEST(EngineTone, ClimbsWithTheSpeedAndBrightensWithTheLoad) {
    // The bright sound's share of both volumes together, so that a tone which is merely louder
    // does not count as brighter.
    auto brightness = [](const EngineTone& t) {
        return t.brightVolume / (t.darkVolume + t.brightVolume);
    };
    const float coasting = EngineLoad(false, false), driving = EngineLoad(true, false),
                boosting = EngineLoad(true, true);
    ASSERT_LT(coasting, driving);
    ASSERT_LT(driving, boosting);
    for (float load : {coasting, driving, boosting}) {
        // Standstill is the starting point, and each faster tone is compared with the one before
        // it. The pitch has to rise every time, while the brightness may stay level but not drop.
        EngineTone last = EngineToneFor(0, load);
        for (float speed : {0.25f, 0.5f, 0.75f, 1.0f}) {
            const EngineTone tone = EngineToneFor(speed, load);
            EXPECT_GT(tone.pitch, last.pitch) << "speed " << speed << ", load " << load;
            EXPECT_GE(brightness(tone), brightness(last)) << "speed " << speed;
            last = tone;
        }
    }
    // The speed is held fixed, so pitch, brightness and total volume can differ only through the
    // load.
    for (float speed : {0.0f, 0.5f, 1.0f}) {
        const EngineTone idle = EngineToneFor(speed, coasting);
        const EngineTone pulling = EngineToneFor(speed, driving);
        EXPECT_GT(pulling.pitch, idle.pitch) << speed;
        EXPECT_GT(brightness(pulling), brightness(idle)) << speed;
        EXPECT_GT(pulling.darkVolume + pulling.brightVolume, idle.darkVolume + idle.brightVolume);
    }
    // Idle to flat out spans well over an octave: a note, not a hiss.
    EXPECT_GT(EngineToneFor(1, boosting).pitch / EngineToneFor(0, coasting).pitch, 3);
}

TEST(TireSounds, TheSurfaceFollowsTheSpeedAndTheSquealTheLostGrip) {
    // The first argument is a share of the top speed, the second the number of wheels down. Apart
    // from silence in the air only the order of the results is checked, so the exact curve may
    // change.
    EXPECT_FLOAT_EQ(SurfaceSoundFor(1, 0).volume, 0) << "in the air";
    EXPECT_LT(SurfaceSoundFor(0.2f, 4).volume, SurfaceSoundFor(0.8f, 4).volume);
    EXPECT_LT(SurfaceSoundFor(0.2f, 4).pitch, SurfaceSoundFor(0.8f, 4).pitch);
    EXPECT_LT(SurfaceSoundFor(0.8f, 1).volume, SurfaceSoundFor(0.8f, 4).volume)
        << "one wheel down rolls quieter than four";
    // The squeal depends on the size of the slip, not its sign, and stops growing at 0.5: slips of
    // 0.6 and 2.0 are equally loud. Without a wheel on the ground even a slip of 2.0 is silent.
    struct Row {
        float slip;
        int wheelsTouching;
        float volume;
    } rows[] = {
        {0.2f, 4, 0},       // rolling and driving keep their grip
        {0.45f, 4, 0.25f},  // braking hard at speed
        {0.6f, 4, 0.5f},   {2.0f, 4, 0.5f}, {-0.6f, 4, 0.5f},  // sliding backwards squeals as loud
        {2.0f, 0, 0},                                          // in the air nothing squeals
    };
    for (const Row& r : rows) {
        EXPECT_NEAR(SkidVolume(r.slip, r.wheelsTouching), r.volume, 1e-5f) << r.slip;
    }
}
