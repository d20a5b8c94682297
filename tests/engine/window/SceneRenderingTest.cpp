#include <gtest/gtest.h>

#include "engine/effects/ParticleSystem.h"
#include "engine/effects/ParticleTrail.h"
#include "tests/engine/window/WindowFixture.h"

namespace {

using engine::Color;

const Color kSky{0.2f, 0.4f, 0.6f, 1};
const Color kRed{0.8f, 0.1f, 0.1f, 1};

class SceneRendering : public WindowFixture {
  protected:
    // A camera at the origin looking along +z at a box 6 m ahead.
    void MakeStage() {
        MakeCamera({0, 0, 0}, kSky);
        box = &MakeBox({0, 0, 6}, Paint(kRed));
    }
    static bool IsRed(std::array<int, 3> p) {
        return p[0] > 120 && p[0] > 3 * p[1] && p[0] > 3 * p[2];
    }
    static bool IsGreen(std::array<int, 3> p) {
        return p[1] > 120 && p[1] > 3 * p[0] && p[1] > 3 * p[2];
    }

    engine::MeshRenderer* box = nullptr;
};

TEST_F(SceneRendering, FillsTheScreenWithTheSkyWhereThereIsNothing) {
    MakeCamera({0, 0, 0}, kSky);
    for (auto [x, y] : {std::pair{0.0f, 0.0f}, {0.5f, 0.5f}, {0.99f, 0.99f}}) {
        EXPECT_TRUE(Near(PixelAt(x, y), Bytes(kSky))) << x << "," << y;
    }
}

TEST_F(SceneRendering, DrawsABoxAheadInItsMaterialsColourAndTheSkyAroundIt) {
    MakeStage();
    EXPECT_TRUE(IsRed(PixelAt(0.5f, 0.5f)));
    EXPECT_TRUE(Near(PixelAt(0.02f, 0.02f), Bytes(kSky)));
}

TEST_F(SceneRendering, ChangingASharedMaterialRecoloursEveryObjectUsingIt) {
    MakeCamera({0, 0, 0}, kSky);
    auto paint = Paint(kRed);
    MakeBox({-3, 0, 8}, paint);
    MakeBox({3, 0, 8}, paint);
    paint->color = {0.1f, 0.8f, 0.1f, 1};
    EXPECT_TRUE(IsGreen(PixelAt(0.3f, 0.5f)));
    EXPECT_TRUE(IsGreen(PixelAt(0.7f, 0.5f)));
}

// Faces are drawn from the front only: from inside a box there is nothing.
TEST_F(SceneRendering, ABoxSeenFromInsideShowsOnlyTheSky) {
    MakeCamera({0, 0, 0}, kSky);
    MakeBox({0, 0, 0}, Paint(kRed), {10, 10, 10});
    EXPECT_TRUE(Near(PixelAt(0.5f, 0.5f), Bytes(kSky)));
}

TEST_F(SceneRendering, TheCameraOfHighestDepthIsTheOneSeen) {
    MakeCamera({0, 0, 0}, {1, 0, 0, 1}, 0);
    MakeCamera({0, 0, 0}, kSky, 1);
    EXPECT_TRUE(Near(PixelAt(0.5f, 0.5f), Bytes(kSky)));
}

TEST_F(SceneRendering, ABoxFollowsItsObjectAndGoesWhenDestroyed) {
    MakeStage();
    box->transform().SetPosition({0, 50, 6});
    EXPECT_TRUE(Near(PixelAt(0.5f, 0.5f), Bytes(kSky)));
    box->transform().SetPosition({0, 0, 6});
    EXPECT_TRUE(IsRed(PixelAt(0.5f, 0.5f)));
    engine.Destroy(box->gameObject());
    host->RunFor(1);
    EXPECT_TRUE(Near(PixelAt(0.5f, 0.5f), Bytes(kSky)));
}

TEST_F(SceneRendering, TheSunLightsTheFacesTurnedToIt) {
    MakeStage();
    auto& sun = scene->CreateRoot("Sun").AddComponent<engine::Light>();
    // Shining along +z: straight onto the face the camera sees.
    sun.transform().SetEulerAngles({0, 0, 0});
    int lit = PixelAt(0.5f, 0.5f)[0];
    // Shining along -z: onto the far face only.
    sun.transform().SetEulerAngles({0, 180, 0});
    int shaded = PixelAt(0.5f, 0.5f)[0];
    EXPECT_GT(lit, shaded + 60);
}

TEST_F(SceneRendering, ParticlesShowAsSpritesInTheirStartColour) {
    MakeCamera({0, 0, 0}, kSky);
    auto& dust = scene->CreateRoot("Dust").AddComponent<engine::ParticleSystem>();
    dust.transform().SetPosition({0, 0, 5});
    dust.startColor = {0.1f, 0.9f, 0.1f, 1};
    dust.startSize = 3;
    dust.startSpeed = 0;
    dust.startLifetime = 100;
    dust.emission.rateOverTime = 0;
    dust.emission.bursts = {{0, 1}};
    dust.Stop();
    dust.Play();  // with the burst set up
    host->RunFor(2);
    ASSERT_EQ(dust.particleCount(), 1);
    EXPECT_TRUE(IsGreen(PixelAt(0.5f, 0.5f)));
    // A sprite is a soft disc, not a square: near its square's corner
    // (it spans x 0.35..0.65 and y 0.24..0.76) the sky shows.
    EXPECT_TRUE(Near(PixelAt(0.37f, 0.27f), Bytes(kSky)));
}

TEST_F(SceneRendering, ATrailLeavesARibbonBehindAMovingObject) {
    MakeCamera({0, 0, 0}, kSky);
    auto& flame = scene->CreateRoot("Flame").AddComponent<engine::ParticleTrail>();
    flame.color = {0.9f, 0.1f, 0.1f, 1};
    flame.startWidth = flame.endWidth = 1;
    flame.time = 100;
    flame.Play();
    for (float x = -3; x <= 3; x += 0.5f) {
        flame.transform().SetPosition({x, 0, 8});
        host->RunFor(1);
    }
    EXPECT_TRUE(IsRed(PixelAt(0.4f, 0.5f)));
    EXPECT_TRUE(IsRed(PixelAt(0.6f, 0.5f)));
}

}  // namespace

namespace {

class SceneLighting : public SceneRendering {};

// Multisampling (asked for: a software renderer has none unless asked): the
// edges of a box turned on the screen blend into the sky instead of
// stepping from one colour to the other.
TEST_F(SceneLighting, EdgesOfATurnedBoxBlendIntoTheSky) {
    MakeStage();
    box->transform().SetEulerAngles({0, 0, 30});
    engine::FrameImage image = host->Capture();
    size_t between = 0;
    for (size_t i = 0; i < image.rgba.size(); i += 4) {
        const std::array<int, 3> p{image.rgba[i], image.rgba[i + 1], image.rgba[i + 2]};
        if (!Near(p, Bytes(kSky), 12) && !IsRed(p)) ++between;
    }
    // The box's outline is about 300 pixels long at this size.
    EXPECT_GT(between, 100u);
}

// A sun shining away from the face the camera sees, and no ambient light:
// the face is black unless something else lights it.
TEST_F(SceneLighting, APointLightLightsOnlyWhatIsWithinItsRange) {
    MakeStage();
    auto& sun = scene->CreateRoot("Sun").AddComponent<engine::Light>();
    sun.transform().SetEulerAngles({0, 180, 0});
    sun.ambientColor = {0, 0, 0, 1};
    auto& flame = scene->CreateRoot("Flame").AddComponent<engine::Light>();
    flame.type = engine::LightType::Point;
    flame.range = 4;
    const struct {
        engine::Vector3 at;
        float intensity;
        bool lights;
    } cases[] = {
        {{0, 0, 4}, 2, true},    // a metre before the face
        {{0, 0, 4}, 0, false},   // put out
        {{0, 0, -2}, 2, false},  // behind the camera, out of range
    };
    for (const auto& c : cases) {
        flame.transform().SetPosition(c.at);
        flame.intensity = c.intensity;
        EXPECT_EQ(PixelAt(0.5f, 0.5f)[0] > 60, c.lights) << c.at.z << " " << c.intensity;
    }
}

TEST_F(SceneLighting, AGlowingSurfaceShowsItsColourInTheDark) {
    MakeStage();
    auto& sun = scene->CreateRoot("Sun").AddComponent<engine::Light>();
    sun.transform().SetEulerAngles({0, 180, 0});
    sun.ambientColor = {0, 0, 0, 1};
    box->material->emission = 1;
    EXPECT_TRUE(Near(PixelAt(0.5f, 0.5f), Bytes(kRed), 3));
}

}  // namespace
