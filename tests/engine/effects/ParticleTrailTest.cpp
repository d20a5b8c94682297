/*
 * Tests the ribbon of points that a moving object leaves behind. The fixture creates a trail with
 * a 0.5 s memory and 0.2 m spacing; Move shifts the object and steps the trail together, at 5 m/s,
 * so distance and age can both be worked out from the number of frames.
 */
#include "EffectsFixture.h"

namespace engine::testing {
namespace {

class TrailTest : public EffectsTest {
  protected:
    TrailTest() : trail(engine.CreateObject("ControlFast").AddComponent<ParticleTrail>()) {
        trail.time = 0.5f;
        trail.minVertexDistance = 0.2f;
    }
    // Moves the object 0.1 m along z per frame of 1/50 s.
    void Move(int frames) {
        for (int i = 0; i < frames; ++i) {
            Vector3 p = trail.transform().position();
            trail.transform().SetPosition({p.x, p.y, p.z + 0.1f});
            trail.Simulate(0.02f);
        }
    }
    ParticleTrail& trail;
};

TEST_F(TrailTest, PlayingTrailDropsAPointEachMinimumDistance) {
    trail.Play();
    // These frames last 0.2 s, less than the trail's time, so no point has expired yet.
    Move(10);  // 1 m
    EXPECT_EQ(trail.points().size(), 5u);
    for (size_t i = 1; i < trail.points().size(); ++i) {
        EXPECT_GE(trail.points()[i].position.z - trail.points()[i - 1].position.z, 0.2f - 1e-4f);
    }
}

TEST_F(TrailTest, PausedTrailDropsNoPointsAndFadesAway) {
    trail.Play();
    Move(10);
    trail.Pause();
    Move(5);
    EXPECT_LT(trail.points().back().position.z, 1.0f + 1e-4f) << "nothing dropped while paused";
    // With the 5 frames before, the pause lasts 0.6 s. Points go on ageing while paused, so all
    // have passed 0.5 s.
    Move(25);
    EXPECT_TRUE(trail.points().empty());
}

TEST_F(TrailTest, PointsOlderThanTheTrailTimeAreGone) {
    trail.Play();
    Move(50);  // 1 s: only the last 0.5 s remain
    ASSERT_FALSE(trail.points().empty());
    EXPECT_LT(trail.points().front().age, 0.5f);
    // The object is at z = 5 and covers 2.5 m in 0.5 s, so the oldest point left should be near
    // 2.5. One spacing of 0.2 m is allowed, giving a limit of 2.3.
    EXPECT_GT(trail.points().front().position.z, 5 - 0.5f * 5 - 0.2f);
}

}  // namespace
}  // namespace engine::testing
