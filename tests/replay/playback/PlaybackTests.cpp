/*
 * Checks the playback of a recorded drive on the challenger's cart, from the pose in each physics
 * step to velocity, flames, jump, smoke, tire dust and the explosion at the end. Each test builds
 * samples, changes the column it cares about, starts the playback and then steps the race. One
 * step shows one sample, so the number of steps decides which sample a check sees. The playback
 * ends two samples early, so drives are made longer than the part under test. Replays that cannot
 * be played must leave the challenger's lane without a running playback.
 */
#include <gtest/gtest.h>

#include "audio/SFXController.h"
#include "cart/Flame.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/physics/Rigidbody.h"
#include "tests/replay/playback/PlaybackFixture.h"

namespace {

constexpr float kTolerance = 1e-4f;

// Throws with the tag's name when nothing carries it. The tagged object must hold the particle
// system itself, as its children are not searched.
engine::ParticleSystem& ParticlesTagged(engine::Engine& e, const char* tag) {
    engine::GameObject* object = e.FindWithTag(tag);
    if (!object) throw std::runtime_error(std::string("nothing tagged ") + tag);
    return *object->GetComponent<engine::ParticleSystem>();
}

// Walks up from the parent, so an object is not below itself, and an ancestor at any height
// counts.
bool IsBelow(const engine::GameObject& object, const engine::GameObject& ancestor) {
    for (const engine::GameObject* o = object.parent(); o; o = o->parent()) {
        if (o == &ancestor) return true;
    }
    return false;
}

using Playback = PlaybackFixture;

TEST_F(Playback, FollowsOneRecordedSamplePerPhysicsStepInTheChallengersLane) {
    const DriveSamples drive = DriveSamples::Straight(20);
    Play(drive.ToReplay());

    for (int k = 0; k < 10; ++k) {
        Steps(1);
        // Sample k shows in step k + 1, moved from the player's lane to x = -8.
        const engine::Vector3 root = ChallengerRootPosition();
        EXPECT_NEAR(root.x, -8, kTolerance) << k;
        EXPECT_NEAR(root.y, drive.rootPositions[k].y, kTolerance) << k;
        EXPECT_NEAR(root.z, drive.rootPositions[k].z, kTolerance) << k;
        // The recorded pitch runs through 0 to 6 degrees as the samples advance, so a pose taken
        // from a neighbouring sample fails here.
        EXPECT_NEAR(challengerRoot->transform().localEulerAngles().x, drive.rootRotations[k].x,
                    1e-3f)
            << k;
        for (int w = 0; w < 4; ++w) {
            const engine::Vector3 wheel = challengerTires[w]->transform().position();
            EXPECT_NEAR(wheel.x, drive.wheelPositions[k][w].x - 8, kTolerance)
                << k << " wheel " << w;
            EXPECT_NEAR(wheel.z, drive.wheelPositions[k][w].z, kTolerance) << k << " wheel " << w;
        }
        EXPECT_EQ(replay().CurrentFrame(), k + 1);
        EXPECT_TRUE(replay().IsPlaying());
    }
}

TEST_F(Playback, NeverShowsTheLastTwoSamplesAndThenFreezesTheCart) {
    const DriveSamples drive = DriveSamples::Straight(12);
    Play(drive.ToReplay());

    // Of 12 samples, 0 to 9 show, which leaves the frame count at 10. The other 20 steps check
    // that the cart then stays put.
    Steps(30);

    EXPECT_FALSE(replay().IsPlaying());
    EXPECT_EQ(replay().CurrentFrame(), 10);
    EXPECT_NEAR(ChallengerRootPosition().z, drive.rootPositions[9].z, kTolerance);  // sample L - 3
    EXPECT_TRUE(challengerRoot->GetComponent<engine::Rigidbody>()->isKinematic());
}

TEST_F(Playback, ReplaysOfUpToTwoSamplesEndInTheFirstStepWithoutMoving) {
    for (int n : {0, 1, 2}) {
        challengerRoot->transform().SetPosition({-8, 0, 0});
        // With samples 3 m apart, showing the second sample of the two-sample drive would put the
        // cart at z = 3. Even an empty replay counts as playing until its first step.
        Play(DriveSamples::Straight(n, 3.0f).ToReplay());
        EXPECT_TRUE(replay().IsPlaying()) << n;

        Steps(1);

        EXPECT_FALSE(replay().IsPlaying()) << n;
        EXPECT_NEAR(ChallengerRootPosition().z, 0, kTolerance) << n;
    }
}

TEST_F(Playback, ChallengerVelocityIsZeroForTheFirstFiveSamples) {
    Play(DriveSamples::Straight(20, 0.5f).ToReplay());

    // The frame count equals k here, so steps 1 to 4 expect zero and step 5 is the first with a
    // velocity.
    for (int k = 1; k <= 8; ++k) {
        Steps(1);
        const engine::Vector3 v = replay().GetCurrentChallengerVelocity();
        // 0.5 m per 0.02 s step is 25 m/s, 75 in display speed.
        const float expected = replay().CurrentFrame() < 5 ? 0.0f : 25.0f;
        EXPECT_NEAR(v.z, expected, 1e-3f) << "step " << k;
        EXPECT_NEAR(v.x, 0, kTolerance);
        EXPECT_NEAR(replay().GetCurrentSpeed(), expected * 3, 1e-2f) << "step " << k;
    }
}

TEST_F(Playback, DestroyedZPositionIsTheLastRecordedSampleEvenThoughItNeverShows) {
    Play(DriveSamples::Straight(12, 0.5f).ToReplay(true));
    // Sample 11 lies at 11 × 0.5 = 5.5 m, while the last one shown would be sample 9 at 4.5 m. The
    // value is ready before any step.
    EXPECT_NEAR(replay().GetDestroyedZPosition(), 5.5f, kTolerance);
}

TEST_F(Playback, AReplayWhoseCartExplodedBlowsTheChallengerUpAtItsEnd) {
    Play(DriveSamples::Straight(12, 0.5f).ToReplay(true));
    // The tenth step shows sample 9 and ends the playback, so the explosion begins within that
    // same step.
    Steps(10);

    // The sequence has started: the wreck falls with the last velocity.
    EXPECT_FALSE(replay().IsPlaying());
    EXPECT_TRUE(Controller::SFXController::Instance(engine).ChallengerExplosion->isPlaying());
    engine::ParticleSystem& explosion = ParticlesTagged(engine, "ChallengerExplosion");
    EXPECT_TRUE(explosion.isEmitting());
    auto* body = challengerRoot->GetComponent<engine::Rigidbody>();
    // Unlike a replay that ends normally, which leaves the body kinematic, this one hands the cart
    // over to physics.
    EXPECT_TRUE(body->useGravity());
    EXPECT_FALSE(body->isKinematic());
    EXPECT_FLOAT_EQ(body->mass(), 1500);
    EXPECT_FALSE(challengerRoot->GetComponent<engine::BoxCollider>()->enabled());
    for (const auto& c : challengerRoot->components()) {
        if (auto* capsule = dynamic_cast<engine::CapsuleCollider*>(c.get())) {
            EXPECT_TRUE(capsule->enabled());
        }
    }
    // Each tire leaves the cart's hierarchy to fall as its own body, with a convex mesh collider
    // in place of its sphere.
    for (engine::GameObject* tire : challengerTires) {
        EXPECT_FALSE(IsBelow(*tire, *challengerRoot)) << tire->name();
        EXPECT_FLOAT_EQ(tire->GetComponent<engine::Rigidbody>()->mass(), 400);
        EXPECT_TRUE(tire->GetComponent<engine::Rigidbody>()->useGravity());
        EXPECT_FALSE(tire->GetComponent<engine::SphereCollider>()->enabled());
        EXPECT_NE(tire->GetComponent<engine::ConvexMeshCollider>(), nullptr);
    }
    // The next race's reset removes the thrown-off tires.
    EXPECT_EQ(cart().objectsToDestroy.size(), 4u);

    // 5.2 s at 0.02 s per step is about 260 steps.
    Steps(static_cast<int>(5.2f / kStep));
    EXPECT_FALSE(explosion.emission.enabled);
}

TEST_F(Playback, BoostFlamesFollowTheBoostSamplesAndHideOnAnEmptyTank) {
    DriveSamples drive = DriveSamples::Straight(10);
    // 1 is boosting, 0 is released and 2 is an empty tank. Sample 4 boosts again, so the tank runs
    // dry straight out of a boost.
    drive.boost = {1, 1, 1, 0, 1, 2, 2, 2, 2, 2};
    Play(drive.ToReplay());
    // The flames of the challenger's afterburner part, and their length at rest.
    std::vector<engine::GameObject*> flames;
    for (const auto& child : engine.FindWithTag("RacingChallengerAfterburner")->children()) {
        if (child->GetComponent<Controller::Flame>()) flames.push_back(child.get());
    }
    ASSERT_FALSE(flames.empty());
    auto length = [&](size_t i) { return flames[i]->transform().localScale().z; };
    const float rest = length(0);

    // Playback starts with the flames off, even on a boosting first sample.
    EXPECT_FALSE(replay().ChallengerIsBoostingCondition);

    Steps(3);  // samples 0 to 2: boosting, the flames grow
    EXPECT_TRUE(replay().ChallengerIsBoostingCondition);
    for (size_t i = 0; i < flames.size(); ++i) EXPECT_GT(length(i), 1.05f * rest) << i;

    Steps(1);  // sample 3: released, the flames snap back but stay
    EXPECT_FALSE(replay().ChallengerIsBoostingCondition);
    EXPECT_FLOAT_EQ(length(0), rest);
    EXPECT_TRUE(flames[0]->activeSelf());

    Steps(2);  // sample 5: the tank is empty, the flames go
    for (engine::GameObject* flame : flames) EXPECT_FALSE(flame->activeSelf()) << flame->name();
}

TEST_F(Playback, ARecordedJumpShowsTheJumpParticlesOnceInTheStepOfItsSample) {
    DriveSamples drive = DriveSamples::Straight(12);
    drive.jump[4] = true;
    Play(drive.ToReplay());
    engine::ParticleSystem& jump = ParticlesTagged(engine, "ChallengerJump");

    Steps(4);
    EXPECT_FALSE(jump.isPlaying());
    Steps(1);
    EXPECT_TRUE(jump.isEmitting());
    // Stopped by hand so that a second start would be noticed: the five steps after it show
    // samples 5 to 9, which hold no jump.
    jump.Stop();
    Steps(5);
    EXPECT_FALSE(jump.isPlaying());
}

TEST_F(Playback, DurabilitySmokeUsesThePlayersWarningLevelAndOpacity) {
    cart().durabilityStartWarning = 4000;
    cart().durabilityMaxSmokeAlpha = 0.5f;
    struct Case {
        float durability;
        bool smokes;
        float alpha;
    } cases[] = {
        {4001, false, 0},      // above the warning: no smoke
        {4000, true, 0},       // at the warning: lit, still clear
        {3000, true, 0.125f},  // a quarter of the way down, a quarter of the opacity
        {-1000, true, 0.5f},   // below zero the opacity stops at its maximum
    };
    // Opacity grows with the share of the warning level that is lost: 3000 gives (4000 - 3000) /
    // 4000 × 0.5 = 0.125. At -1000 the same sum gives 0.625, which is held at 0.5.
    for (const Case& c : cases) {
        DriveSamples drive = DriveSamples::Straight(6);
        drive.durability.assign(6, c.durability);
        Play(drive.ToReplay());
        engine::ParticleSystem& smoke = ParticlesTagged(engine, "RacingChallengerDurabilitySmoke");
        // Clears the opacity left by the case before, which the case without smoke would otherwise
        // still show.
        smoke.startColor.a = 0;

        Steps(2);

        EXPECT_EQ(smoke.isPlaying() && !smoke.isPaused(), c.smokes) << c.durability;
        EXPECT_NEAR(smoke.startColor.a, c.alpha, 1e-5f) << c.durability;
    }
}

TEST_F(Playback, SmokeOnceLitBurnsUntilTheNextPlaybackStarts) {
    cart().durabilityStartWarning = 4000;
    DriveSamples drive = DriveSamples::Straight(12);
    // Durability is below the warning in samples 1 and 2 only. Eight steps reach sample 7, long
    // after it has recovered.
    drive.durability = {6000, 3000, 3000, 6000, 6000, 6000, 6000, 6000, 6000, 6000, 6000, 6000};
    Play(drive.ToReplay());
    engine::ParticleSystem& smoke = ParticlesTagged(engine, "RacingChallengerDurabilitySmoke");

    Steps(8);
    EXPECT_TRUE(smoke.isPlaying() && !smoke.isPaused());

    Play(drive.ToReplay());
    EXPECT_TRUE(smoke.isPaused());
}

TEST_F(Playback, TiresDustOnlyOnGroundedAxlesAtAFifthOfTopSpeed) {
    struct Case {
        const char* why;
        float metresPerSample;
        float backWheelHeight;
        bool front, back;
    } cases[] = {
        {"both axles down, fast", 0.5f, 0.35f, true, true},
        {"back axle in the air", 0.5f, 5.0f, true, false},
        // 0.03 m per step is 4.5 display speed, below a fifth of 60.
        {"too slow", 0.03f, 0.35f, false, false},
    };
    // A fifth of the top display speed of 60 is 12. The fast drives reach 75, and 12 steps are
    // enough to get past the opening samples without velocity.
    for (const Case& c : cases) {
        DriveSamples drive = DriveSamples::Straight(40, c.metresPerSample, 0.2f);
        for (auto& wheels : drive.wheelPositions) {
            // Wheels 2 and 3 are the back pair. At 0.35 their radius of 0.4 still reaches the
            // ground, and at 5 it does not.
            wheels[2].y = wheels[3].y = c.backWheelHeight;
        }
        Play(drive.ToReplay());

        Steps(12);

        EXPECT_EQ(replay().frontTireParticlesActive, c.front) << c.why;
        EXPECT_EQ(replay().backTireParticlesActive, c.back) << c.why;
        EXPECT_EQ(ParticlesTagged(engine, "RacingChallengerFrontTireParticle").emission.enabled,
                  c.front)
            << c.why;
        EXPECT_EQ(ParticlesTagged(engine, "RacingChallengerBackTireParticle").emission.enabled,
                  c.back)
            << c.why;
        Steps(40);  // let the playback end
    }
}

TEST_F(Playback, NoTireDustDuringTheFirstFiveSamples) {
    Play(DriveSamples::Straight(40, 0.5f).ToReplay());
    // The same drive raises dust later on, but after four steps the speed still reads zero.
    Steps(4);
    EXPECT_FALSE(replay().frontTireParticlesActive);
    EXPECT_FALSE(replay().backTireParticlesActive);
}

TEST_F(Playback, ADamagedReplayTextRacesAsAnEmptyLane) {
    Replay broken = DriveSamples::Straight(10).ToReplay();
    broken.rootPositions = "not an array";
    Play(broken);
    EXPECT_FALSE(replay().IsPlaying());
}

TEST_F(Playback, APoseTableOfTheWrongWidthRacesAsAnEmptyLaneAndStopsARunningPlayback) {
    Play(DriveSamples::Straight(10).ToReplay());
    ASSERT_TRUE(replay().IsPlaying());
    Replay narrow = DriveSamples::Straight(10).ToReplay();
    // Ten rows match the other tables, but three columns cannot serve four wheels.
    narrow.wheelXRotations = Replay::ConvertArrayToString(FloatArray2D({10, 3}));
    Play(narrow);
    EXPECT_FALSE(replay().IsPlaying());
    Steps(3);
    // Had the first drive gone on, three steps would have brought the cart to sample 2 at z = 1.
    EXPECT_NEAR(ChallengerRootPosition().z, 0, kTolerance);
}

TEST_F(Playback, NoPlaybackWhenTheChallengersCartIsSwitchedOff) {
    challengerRoot->SetActive(false);
    Play(DriveSamples::Straight(10).ToReplay());
    EXPECT_FALSE(replay().IsPlaying());
}

}  // namespace
