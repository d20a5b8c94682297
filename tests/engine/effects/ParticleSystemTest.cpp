/*
 * Checks the life of particles: when they are born, how they move and age, and what play, pause,
 * stop and rewind do to them. Most tests take a silent system from the fixture, set its emission
 * and lifetime, call Play and step it with Run in slices of 0.02 s. They then count the particles
 * or read the position, size and colour arrays, where one index means one particle. Lifetimes are
 * chosen so that births and deaths don't blur each other in the counts.
 */
#include "EffectsFixture.h"

namespace engine::testing {
namespace {

TEST_F(EffectsTest, RateOverTimeEmitsThatManyParticlesPerSecond) {
    ParticleSystem& ps = AddQuietSystem();
    ps.emission.rateOverTime = 10;
    // Five seconds is far longer than the run, so no particle dies and the count equals the number
    // born: 10 per second for 1 s.
    ps.startLifetime = 5;
    ps.Play();
    Run(ps, 1.0f);
    EXPECT_EQ(ps.particleCount(), 10);
}

TEST_F(EffectsTest, ABurstLivesForItsLifetimeThenIsGone) {
    ParticleSystem& ps = AddQuietSystem();
    ps.emission.bursts = {{0, 5}};
    ps.startLifetime = 0.5f;
    ps.Play();
    EXPECT_EQ(ps.particleCount(), 5) << "a burst at 0 comes with Play";
    // The burst is 0.4 s old here and 0.6 s after the next run, on either side of its 0.5 s
    // lifetime.
    Run(ps, 0.4f);
    EXPECT_EQ(ps.particleCount(), 5);
    Run(ps, 0.2f);
    EXPECT_EQ(ps.particleCount(), 0);
    EXPECT_TRUE(ps.isPlaying()) << "a looping system plays on";
}

TEST_F(EffectsTest, EmissionOffKeepsTheLivingParticlesAndTheSystemPlaying) {
    ParticleSystem& ps = AddQuietSystem();
    ps.emission.rateOverTime = 50;
    ps.startLifetime = 0.5f;
    ps.Play();
    Run(ps, 0.2f);
    int before = ps.particleCount();
    ASSERT_GT(before, 0);
    ps.emission.enabled = false;
    Run(ps, 0.1f);
    EXPECT_LE(ps.particleCount(), before) << "none are born";
    EXPECT_GT(ps.particleCount(), 0) << "the living ones stay";
    EXPECT_TRUE(ps.isPlaying());
    EXPECT_FALSE(ps.isEmitting());
    // This makes 0.6 s since emission went off, longer than the 0.5 s lifetime, so even the
    // youngest particle has gone.
    Run(ps, 0.5f);
    EXPECT_EQ(ps.particleCount(), 0);
}

TEST_F(EffectsTest, RewindingAPlayingExplosionFiresItsBurstAgain) {
    // Emission on, time back to 0, play: as the explosions are started.
    ParticleSystem& ps = AddQuietSystem();
    ps.emission.bursts = {{0, 8}};
    ps.startLifetime = 3;
    ps.Play();
    Run(ps, 1.0f);
    ps.emission.enabled = true;
    ps.SetTime(0);
    ps.Play();
    // The first 8 are 1 s into their 3 s lifetime and still alive, as rewinding doesn't clear
    // them. The burst at 0 adds 8 more.
    EXPECT_EQ(ps.particleCount(), 16);
    EXPECT_FLOAT_EQ(ps.time(), 0);
}

TEST_F(EffectsTest, PauseFreezesParticlesAndTimeUntilPlay) {
    ParticleSystem& ps = AddQuietSystem();
    ps.emission.bursts = {{0, 3}};
    ps.startLifetime = 2;
    ps.Play();
    Run(ps, 0.3f);
    // Both values are copied before the pause. A reference into the positions would follow the
    // particle and compare it with itself.
    Vector3 where = ps.positions()[0];
    float time = ps.time();
    ps.Pause();
    Run(ps, 1.0f);
    EXPECT_EQ(ps.positions()[0], where);
    EXPECT_FLOAT_EQ(ps.time(), time);
    ps.Play();
    Run(ps, 0.1f);
    EXPECT_NE(ps.positions()[0], where);
}

TEST_F(EffectsTest, StopLetsParticlesFadeAndClearRemovesThem) {
    ParticleSystem& ps = AddQuietSystem();
    ps.emission.rateOverTime = 100;
    ps.startLifetime = 1;
    ps.Play();
    Run(ps, 0.2f);
    ps.Stop();
    EXPECT_FALSE(ps.isPlaying());
    int left = ps.particleCount();
    // The oldest particle reaches about 0.7 s, under its lifetime of 1 s, so a changed count could
    // come only from a new birth.
    Run(ps, 0.5f);
    EXPECT_EQ(ps.particleCount(), left) << "stopped: none born, none yet old";
    ps.Clear();
    EXPECT_EQ(ps.particleCount(), 0);
}

TEST_F(EffectsTest, StartValuesApplyToParticlesBornAfterTheChange) {
    ParticleSystem& ps = AddQuietSystem();
    ps.emission.rateOverTime = 100;
    ps.startLifetime = 5;
    ps.startSize = 2.5f;
    ps.startColor = {0.2f, 0.4f, 0.6f, 1};
    ps.Play();
    Run(ps, 0.1f);
    // The count at the moment of change doubles as an index: particles below it were born with the
    // old values, those from it on with the new ones.
    int first = ps.particleCount();
    ps.startSize = {0.75f, 2};  // random between two values
    ps.startColor.a = 0.125f;   // the smoke's alpha, its colour kept
    Run(ps, 0.5f);
    // None has died, so they are still in order of birth.
    for (int i = 0; i < ps.particleCount(); ++i) {
        if (i < first) {
            EXPECT_FLOAT_EQ(ps.sizes()[i], 2.5f);
            EXPECT_FLOAT_EQ(ps.colors()[i].a, 1);
        } else {
            EXPECT_GE(ps.sizes()[i], 0.75f);
            EXPECT_LE(ps.sizes()[i], 2.0f);
            EXPECT_EQ(ps.colors()[i], (Color{0.2f, 0.4f, 0.6f, 0.125f}));
        }
    }
    EXPECT_GT(ps.particleCount(), first);
}

TEST_F(EffectsTest, CountNeverPassesMaxParticles) {
    ParticleSystem& ps = AddQuietSystem();
    ps.emission.rateOverTime = 1000;
    // The burst alone is ten times the limit and must be cut to 50. With a lifetime of 10 s no
    // place comes free, so the steady rate can't add to it either.
    ps.emission.bursts = {{0, 500}};
    ps.startLifetime = 10;
    ps.maxParticles = 50;
    ps.Play();
    Run(ps, 1.0f);
    EXPECT_EQ(ps.particleCount(), 50);
}

TEST_F(EffectsTest, ParticlesFlyAtStartSpeedAndFallWithGravity) {
    ParticleSystem& ps = AddQuietSystem();
    ps.transform().SetPosition({1, 2, 3});
    ps.emission.bursts = {{0, 1}};
    ps.startLifetime = 5;
    ps.startSpeed = 3;
    // A cone with no spread sends the particle straight along the system's axis, so x must stay at
    // 1 and the speed of 3 goes wholly into y.
    ps.coneAngle = 0;
    ps.gravityModifier = 1;
    ps.Play();
    EXPECT_EQ(ps.positions()[0], (Vector3{1, 2, 3}));
    Run(ps, 0.5f);
    // 1.5 m up less the fall, to within one step of the integration.
    EXPECT_NEAR(ps.positions()[0].y, 2 + 1.5f - 0.5f * 9.81f * 0.25f, 0.06f);
    EXPECT_NEAR(ps.positions()[0].x, 1, 1e-4f);
    // Velocity is a plain sum of 25 equal steps, 25 * 0.02 * 9.81 = 4.905, so it ends at -1.905
    // and allows a much tighter tolerance than the position, whose error grows with the step size.
    EXPECT_NEAR(ps.velocities()[0].y, 3 - 9.81f * 0.5f, 1e-3f);
}

TEST_F(EffectsTest, OneShotSystemStopsAfterItsDuration) {
    ParticleSystem& ps = AddQuietSystem();
    ps.loop = false;
    ps.duration = 0.5f;
    ps.emission.rateOverTime = 20;
    ps.startLifetime = 5;
    ps.Play();
    // The run lasts twice the duration, yet emission ends with it: 20 per second for 0.5 s gives
    // 10, and the long lifetime keeps them all countable.
    Run(ps, 1.0f);
    EXPECT_FALSE(ps.isPlaying());
    EXPECT_EQ(ps.particleCount(), 10);
}

TEST_F(EffectsTest, SystemsPlayOnAwakeAndMoveWithTheEnginesFrames) {
    GameObject& object = engine.CreateObject("Dust");
    ParticleSystem& ps = object.AddComponent<ParticleSystem>();
    // Adding the component to an active object starts it at once, with no call to Play.
    EXPECT_TRUE(ps.isPlaying());
    ps.startLifetime = 5;
    engine.Advance(1.0, 0.02f);
    EXPECT_EQ(ps.particleCount(), 10) << "the default rate of 10 per second";
    object.SetActive(false);
    EXPECT_FALSE(ps.isPlaying());
    // Switching the object off removes its particles too, whereas Stop leaves them to age.
    EXPECT_EQ(ps.particleCount(), 0);
}

}  // namespace
}  // namespace engine::testing
