/*
 * Checks the dust, sounds and flames that go with driving, first on a cart in a running race and
 * then on bare objects. The cart tests share a setup that takes ICE1 through the countdown and
 * half a second beyond; they then set a velocity or press a button, step the physics and read the
 * particle flags or loop volumes. The flame tests need no race: they build an object, call
 * Activate or Deactivate and compare values after a counted number of frames.
 */
#include "audio/SFXController.h"
#include "cart/Flame.h"
#include "cart/FlameLight.h"
#include "core/GameManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/Camera.h"
#include "race/TimerController.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/game/RaceFixture.h"

using Controller::SFXController;

class CartEffects : public RaceFixture {
  protected:
    void SetUp() override {
        SetUpRace("ICE1");
        PressStart();
        RunCountdown();
        RunFor(0.5);
    }
};

TEST_F(CartEffects, BrakingForwardAt25DustsBothAxlesEvenWithSlowWheels) {
    // Speeds on the cart's display are m/s times the gear length, so 25 shown is 25 / 3 = 8.33 m/s
    // here.
    body().SetVelocity({0, 0, 25.0f / 3});
    Press("StopButton");
    Steps(2);
    ASSERT_TRUE(cart().isBraking);
    // Two steps of braking have already cost some speed; the skid under test needs about 20 to be
    // left.
    ASSERT_GE(cart().GetCurrentSpeed(), 20);
    EXPECT_TRUE(cart().frontTireParticlesActive);
    EXPECT_TRUE(cart().backTireParticlesActive);
    EXPECT_TRUE(SFXController::Instance(engine).tireParticleLoop->isPlaying());
}

TEST_F(CartEffects, AFrontWheelOffTheGroundStopsTheFrontDust) {
    Press("GoButton");
    body().SetVelocity({0, 0, 24});  // 570 revolutions per minute on these wheels
    Steps(2);
    ASSERT_TRUE(cart().frontTireParticlesActive) << "fast wheels dust";
    cart().wheels()[0]->SetEnabled(false);  // reports no ground from now on
    Steps(1);
    EXPECT_FALSE(cart().frontTireParticlesActive);
    EXPECT_TRUE(cart().backTireParticlesActive);
}

TEST_F(CartEffects, DustTakesThePlanetsColour) {
    const auto& color = gameManager().planetParticleColors[0];  // ICE
    EXPECT_EQ(cart().particleColor, (engine::Color{color[0], color[1], color[2], color[3]}));
}

TEST_F(CartEffects, APlanetOutsideTheSixLeavesTheDustTransparentBlack) {
    // The id matches none of the planets that have a dust colour. The colour is cleared by hand
    // first, because the race's setup has already given the cart the one of ICE.
    auto stray = std::make_shared<Controller::Planet>();
    stray->planetId = "PLUTO";
    gameManager().planets.push_back(stray);
    gameManager().player->currentPlanetId = "PLUTO";
    cart().particleColor = {0, 0, 0, 0};
    cart().SetParticleColor();
    EXPECT_EQ(cart().particleColor, (engine::Color{0, 0, 0, 0}));
}

TEST_F(CartEffects, TheTireLoopPlaysAtHalfVolumeAtTopSpeedAndFallsSilentInTheAir) {
    SFXController& sfx = SFXController::Instance(engine);
    // Turns the displayed top speed back into m/s. The step that follows may change the speed a
    // little, hence the tolerance of 0.02 on the volume.
    body().SetVelocity({0, 0, cart().settings().maxSpeed / cart().settings().gearLength});
    Steps(1);
    ASSERT_EQ(cart().GetAmountOfWheelsTouching(), 4);
    EXPECT_TRUE(sfx.tireLoop->isPlaying());
    EXPECT_NEAR(sfx.tireLoop->volume, 0.5f, 0.02f);
    body().SetPosition({0, 40, body().position().z});
    Steps(2);
    EXPECT_FLOAT_EQ(sfx.tireLoop->volume, 0);
}

TEST_F(CartEffects, TheEngineLoopRisesWhileTheAcceleratorIsHeld) {
    engine::AudioSource& loop = *SFXController::Instance(engine).EngineActiveLoop;
    // Fixed start values make the result of one 0.02 s step exact: volume 0.052 and pitch 0.76.
    loop.volume = 0.05f;
    loop.pitch = 0.75f;
    Press("GoButton");
    Steps(1);
    EXPECT_NEAR(loop.volume, 0.05f + 0.1f * 0.02f, 1e-5f);
    EXPECT_NEAR(loop.pitch, 0.75f + 0.5f * 0.02f, 1e-5f);
}

// The flames and their lights on bare objects, updated frame by frame.
class FlameTest : public EngineFixture {};

TEST_F(FlameTest, GrowsFourPercentAFrameAndSnapsBackInOne) {
    engine::GameObject& o = engine.CreateObject("Flame");
    // Set before the component is added: this is the resting scale that Deactivate has to bring
    // back.
    o.transform().SetLocalScale({0.5f, 0.5f, 0.3f});
    auto& flame = o.AddComponent<Controller::Flame>();
    flame.ActiveScale = {1, 1, 2};
    flame.Activate();
    Frames(1);
    EXPECT_NEAR(o.transform().localScale().z, 0.3f + (2 - 0.3f) * 0.04f, 1e-5f);
    Frames(9);
    // Each frame closes 4 % of the gap that is left, so ten frames leave 0.96^10, about 0.665 of
    // it: 2 - 1.7 * 0.665 = 0.87.
    const float afterTen = 2 - (2 - 0.3f) * std::pow(0.96f, 10.0f);
    EXPECT_NEAR(o.transform().localScale().z, afterTen, 1e-4f) << "still growing after ten frames";
    EXPECT_TRUE(flame.isActivating);
    flame.Deactivate();
    Frames(1);
    EXPECT_EQ(o.transform().localScale(), (engine::Vector3{0.5f, 0.5f, 0.3f}));
    // The scale is back after one frame, but the flag is only checked after a second one.
    Frames(1);
    EXPECT_FALSE(flame.isDeactivating) << "back at rest, it stops";
}

TEST_F(FlameTest, MovesTheBoostLoopWithItAndStopsWhenGrown) {
    // The flame finds its loop through this chain of object names, so the chain has to stand
    // before the flame is added.
    engine::GameObject& sfx = engine.CreateObject("SFXController");
    auto& loop = sfx.AddChild("AudioSources")
                     .AddChild("Racing")
                     .AddChild("BoostActiveLoop")
                     .AddComponent<engine::AudioSource>();
    loop.volume = 0.25f;
    loop.pitch = 0.75f;
    engine::GameObject& o = engine.CreateObject("Flame");
    auto& flame = o.AddComponent<Controller::Flame>();
    ASSERT_EQ(flame.BoostLoop, &loop);
    flame.ActiveScale = {1, 1, 1.5f};
    flame.Activate();
    Frames(1);
    EXPECT_NEAR(loop.volume, 0.25f + (0.85f - 0.25f) * 0.04f, 1e-5f);
    EXPECT_NEAR(loop.pitch, 0.75f + (1 - 0.75f) * 0.04f, 1e-5f);
    // By now 0.96^601 of the gap is left, practically nothing, and the flame has ended its growth
    // by itself.
    Frames(600);
    EXPECT_FALSE(flame.isActivating);
    flame.Deactivate();
    Frames(1);
    EXPECT_FLOAT_EQ(loop.volume, 0.25f);
    EXPECT_FLOAT_EQ(loop.pitch, 0.75f);
}

TEST_F(FlameTest, TheLightBrightensTwoPercentAFrameAndDropsAtOnce) {
    engine::GameObject& o = engine.CreateObject("Glow");
    // The intensity the light has when FlameLight is added becomes its InactiveIntensity, so it is
    // set first.
    o.AddComponent<engine::Light>().intensity = 0.5f;
    auto& glow = o.AddComponent<FlameLight>();
    glow.ActiveIntensity = 2;
    EXPECT_FLOAT_EQ(glow.InactiveIntensity, 0.5f);
    glow.Activate();
    Frames(1);
    EXPECT_NEAR(glow.light->intensity, 0.5f + 1.5f * 0.02f, 1e-6f);
    glow.Deactivate();
    Frames(1);
    EXPECT_FLOAT_EQ(glow.light->intensity, 0.5f);
}
