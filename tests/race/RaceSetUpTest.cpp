#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Engine.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/UiLayout.h"
#include "race/MidgroundObject.h"
#include "tests/support/game/RaceFixture.h"

namespace {

using RaceSetUp = RaceFixture;

TEST_F(RaceSetUp, LowersLockedLevelsToTheHighestOwnedOneAndKeepsThemInTheProfile) {
    // Owns the first two levels of each kind but names the fifth or more.
    player().unlockedItems = {"B11",
                              "B12",
                              "E11",
                              "E12",
                              "T11",
                              "T12",
                              "AB11",
                              "AB12",
                              "MainBodyStandard",
                              "SecondaryBodyStandard",
                              "RimStandard"};
    Controller::Configuration& configuration = *player().configuration;
    configuration.BodyLevel = 4;
    configuration.EngineLevel = 8;
    configuration.TireLevel = 1;  // owned: stays
    configuration.AfterBurnerLevel = 5;

    SetUpRace("ICE1");

    EXPECT_EQ(configuration.BodyLevel, 1);
    EXPECT_EQ(configuration.EngineLevel, 1);
    EXPECT_EQ(configuration.TireLevel, 1);
    EXPECT_EQ(configuration.AfterBurnerLevel, 1);
    // The cart is built from the lowered levels.
    EXPECT_EQ(engine.FindWithTag("RacingBody")->name(),
              gameManager().BodyLevels[1]->Template + "(Clone)");
    EXPECT_EQ(engine.FindWithTag("RacingEngine")->name(),
              gameManager().EngineLevels[1]->Template + "(Clone)");
    EXPECT_EQ(engine.FindWithTag("RacingTireFrontLeft")->name(),
              gameManager().TireLevels[1]->LeftTemplate + "(Clone)");
    EXPECT_EQ(engine.FindWithTag("RacingTireBackRight")->name(),
              gameManager().TireLevels[1]->RightTemplate + "(Clone)");
}

TEST_F(RaceSetUp, AloneBuildsOnlyThePlayersCartAndShowsTheStartButtonAfterTwoSeconds) {
    networking().ResetNetworking();
    gameManager().SetCurrentTrackId("ICE1");
    loader().SetSceneActive("Racing");

    engine::GameObject& start = Ui("LoadingScreen/Background/StartRaceButton");
    EXPECT_TRUE(race().isAwaitingStart);
    EXPECT_TRUE(Ui("LoadingScreen").activeSelf());
    EXPECT_FALSE(Ui("UnpausedUI/Buttons/ForfeitButton").activeSelf());
    EXPECT_FALSE(Ui("UnpausedUI/Icons/ForfeitIcon").activeSelf());
    engine.Advance(1.9);
    EXPECT_FALSE(start.activeSelf());
    engine.Advance(0.15);
    EXPECT_TRUE(start.activeSelf());

    EXPECT_EQ(gameManager().GetRacingCartRoot()->name(), "cart_root(Clone)");
    EXPECT_FALSE(gameManager().GetRacingChallengerCartRoot()->activeSelf());
    EXPECT_TRUE(
        engine.RequirePath("RacingSceneObjects/Tracks/ChallengerBoosts").children().empty());
    EXPECT_EQ(race().currentTrackObject->name(),
              gameManager().GetCurrentTrack()->Template + "(Clone)");
}

TEST_F(RaceSetUp, TheForfeitButtonShowsTenSecondsAfterGo) {
    SetUpRace("ICE1");
    StartAndRunCountdown();
    EXPECT_EQ(TextOf("UnpausedUI/Countdown"), "GO");
    engine.Advance(9.9);
    EXPECT_FALSE(Ui("UnpausedUI/Buttons/ForfeitButton").activeSelf());
    engine.Advance(0.15);
    EXPECT_TRUE(Ui("UnpausedUI/Buttons/ForfeitButton").activeSelf());
    EXPECT_TRUE(Ui("UnpausedUI/Icons/ForfeitIcon").activeSelf());
}

TEST_F(RaceSetUp, TheExitButtonsAreUnusableFromTheStart) {
    SetUpRace("ICE1");
    Click("LoadingScreen/Background/StartRaceButton");
    for (const char* name : {"HubButton", "GarageButton", "RaceLobbyButton"}) {
        EXPECT_FALSE(Ui(std::string("RaceOverUI/Buttons/") + name)
                         .GetComponent<engine::Button>()
                         ->interactable)
            << name;
    }
}

TEST_F(RaceSetUp, EachRaceLeavesTheDriveControlsWithOnlyItsOwnCartsHandlers) {
    // The controls outlive the carts: each race's cart wires its own
    // handlers, and the cart before it must take its handlers along.
    for (int race = 0; race < 3; ++race) {
        SetUpRace("ICE1");
        engine.Advance(0.1);  // the previous race's cart is gone
        for (const char* name :
             {"StopButton", "GoButton", "BoostButton", "LeftButton", "RightButton", "JumpButton"}) {
            auto& trigger =
                *Ui(std::string("UnpausedUI/Buttons/") + name).GetComponent<engine::EventTrigger>();
            for (auto type : {engine::PointerEvent::Enter, engine::PointerEvent::Drop,
                              engine::PointerEvent::Exit}) {
                EXPECT_EQ(trigger.On(type).listenerCount(), 1u) << name << " race " << race;
            }
        }
    }
    // Touching GO reaches the cart of this race.
    Ui("UnpausedUI/Buttons/GoButton")
        .GetComponent<engine::EventTrigger>()
        ->Dispatch(engine::PointerEvent::Enter);
    EXPECT_TRUE(cart().isDriving);
}

}  // namespace

namespace {

// A piece of midground scenery as a track would carry it.
engine::GameObject& AddScenery(engine::GameObject& parent, const std::string& name, float z) {
    engine::GameObject& rock = parent.AddChild(name);
    rock.transform().SetPosition({-20, 0, z});
    rock.AddComponent<engine::MeshRenderer>();
    rock.AddComponent<engine::Rigidbody>().SetKinematic(true);
    rock.AddComponent<engine::BoxCollider>(engine::Vector3{4, 4, 4}).SetTrigger(true);
    rock.AddComponent<Controller::MidgroundObject>();
    return rock;
}

TEST_F(RaceSetUp, MidgroundSceneryIsDrawnOnlyNearTheFollowedCart) {
    SetUpRace("ICE1");
    engine::GameObject& scenery = engine.RequirePath("RacingSceneObjects");
    auto& near = *AddScenery(scenery, "NearRock", 40).GetComponent<engine::MeshRenderer>();
    auto& far = *AddScenery(scenery, "FarRock", 600).GetComponent<engine::MeshRenderer>();
    EXPECT_FALSE(near.enabled());  // scenery starts hidden
    Steps(3);
    EXPECT_TRUE(near.enabled());
    EXPECT_FALSE(far.enabled());
    // The trigger follows the cart: at the far rock the near one goes.
    cart().rigidBody()->SetKinematic(true);
    gameManager().GetRacingCartRoot()->transform().SetPosition({0, 0, 600});
    Steps(3);
    EXPECT_FALSE(near.enabled());
    EXPECT_TRUE(far.enabled());
}

// Scenery between the track and the camera never hides the track, the
// carts on it or a control: seen by the race camera, at rest (34 m out,
// 6.7 m over the cart's ground) and at top speed (42 m, 8.5 m), with the
// cart level with each piece or 8 m either side of it, its top stays under
// the lowest row of the HUD (the drive controls' tops and the fuel gauge's
// bottom edge) on every screen shape. Every planet has some there.
TEST_F(RaceSetUp, SceneryInFrontOfTheTrackStaysUnderTheLowestRowOfTheHud) {
    constexpr float kLipX = 2.5f;
    struct Pose {
        float out, up, aimAhead;  // m: the eye's offsets and the aim's
    };
    constexpr Pose kPoses[] = {{34, 6.7f, 6.95f}, {42, 8.5f, 10}};
    engine::GameObject& eye = engine.RequirePath("RacingMainCamera");
    const auto& lens = engine::RequireComponent<engine::Camera>(eye);
    engine::GameObject& hud = engine.RequirePath("RacingCanvas/UnpausedUI");
    for (const char* track : {"ICE1", "SAND2", "MOON3", "POISON1", "MARS2", "RING3"}) {
        SCOPED_TRACE(track);
        SetUpRace(track);
        // The height on the screen, 0 to 1 from the bottom, that the lowest
        // row of the HUD starts at, by screen shape.
        std::vector<std::pair<float, float>> rowTops;  // aspect, height
        for (auto [width, height] : {std::pair{1280, 720}, {2520, 1080}, {1024, 768}}) {
            engine::UiLayout layout;
            layout.Build(engine, width, height);
            float top = 1;
            auto under = [&](const engine::GameObject& o, bool byBottomEdge) {
                const engine::ScreenRect& r = layout.Find(o)->rect;
                const float edge = byBottomEdge ? r.y + r.height : r.y;
                top = std::min(top, 1 - edge / static_cast<float>(height));
            };
            for (const auto& button : hud.RequireChild("Buttons").children())
                if (button->activeSelf()) under(*button, false);
            under(hud.RequireChild("FuelLevel/Background"), true);
            rowTops.emplace_back(static_cast<float>(width) / static_cast<float>(height), top);
        }
        int inFront = 0;
        engine.ForEachActiveObject([&](engine::GameObject& o) {
            const auto* renderer = o.GetComponent<engine::MeshRenderer>();
            if (!o.GetComponent<Controller::MidgroundObject>() || !renderer || !renderer->mesh)
                return;
            const engine::Vector3 at = o.transform().position();
            if (at.x <= kLipX) return;
            ++inFront;
            float top = at.y;
            for (const engine::Vector3& p : renderer->mesh->positions)
                top = std::max(top, at.y + p.y);
            for (const Pose& pose : kPoses) {
                for (float cartZ : {at.z - 8, at.z, at.z + 8}) {
                    const std::optional<float> ground = race().GroundHeightAt(cartZ);
                    if (!ground) continue;
                    const engine::Vector3 from{pose.out, *ground + pose.up, cartZ};
                    const engine::Vector3 aim{0, *ground + 0.5f, cartZ + pose.aimAhead};
                    const engine::Vector3 d = aim - from;
                    const float flat = std::sqrt(d.x * d.x + d.z * d.z);
                    eye.transform().SetPosition(from);
                    eye.transform().SetEulerAngles(
                        {std::atan2(-d.y, flat) * 57.29578f, std::atan2(d.x, d.z) * 57.29578f, 0});
                    for (auto [aspect, rowTop] : rowTops) {
                        const engine::Vector3 v =
                            lens.WorldToViewportPoint({at.x, top, at.z}, aspect);
                        if (v.z <= 0 || v.x < 0 || v.x > 1) continue;
                        EXPECT_LT(v.y, rowTop) << o.name() << " at z " << at.z << ", aspect "
                                               << aspect << ", cart at z " << cartZ;
                    }
                }
            }
        });
        EXPECT_GT(inFront, 3);
    }
}

}  // namespace
