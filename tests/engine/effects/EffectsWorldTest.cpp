#include "engine/effects/EffectsWorld.h"
#include "tests/engine/effects/EffectsFixture.h"

namespace engine::testing {
namespace {

TEST_F(EffectsTest, SystemsAndTrailsAreListedWhileActiveInTheOrderTheyCameOn) {
    const auto& effects = engine.GetSubsystem<EffectsWorld>().effects();
    GameObject& dust = engine.CreateObject("Dust");
    ParticleSystem& system = dust.AddComponent<ParticleSystem>();
    GameObject& skid = engine.CreateObject("Skid");
    ParticleTrail& trail = skid.AddComponent<ParticleTrail>();
    EXPECT_EQ(effects, (std::vector<const Component*>{&system, &trail}));

    // Switched off and on again, the system comes back after the trail.
    dust.SetActive(false);
    EXPECT_EQ(effects, std::vector<const Component*>{&trail});
    dust.SetActive(true);
    EXPECT_EQ(effects, (std::vector<const Component*>{&trail, &system}));
    system.SetEnabled(false);
    EXPECT_EQ(effects, std::vector<const Component*>{&trail});

    // A destroyed object's trail is forgotten by the end of the frame.
    engine.Destroy(skid);
    Frames(1);
    EXPECT_TRUE(effects.empty());
}

}  // namespace
}  // namespace engine::testing
