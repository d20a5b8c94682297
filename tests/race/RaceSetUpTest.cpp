#include <algorithm>
#include <string>

#include "engine/physics/Colliders.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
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

// Scenery between the track and the camera never hides the track's surface
// or the carts on it: seen from where the camera stands at rest (34 m out,
// 6.7 m over the ground), the top of each piece stays under the line to the
// track's near lip (x = 2.5) at its z. Every planet has some there.
TEST_F(RaceSetUp, SceneryInFrontOfTheTrackStaysUnderTheCamerasLineToItsNearLip) {
    constexpr float kCameraX = 34, kCameraHeight = 6.7f, kLipX = 2.5f;
    for (const char* track : {"ICE1", "SAND2", "MOON3", "POISON1", "MARS2", "RING3"}) {
        SCOPED_TRACE(track);
        SetUpRace(track);
        int inFront = 0;
        engine.ForEachActiveObject([&](engine::GameObject& o) {
            const auto* renderer = o.GetComponent<engine::MeshRenderer>();
            if (!o.GetComponent<Controller::MidgroundObject>() || !renderer || !renderer->mesh)
                return;
            const engine::Vector3 at = o.transform().position();
            if (at.x <= kLipX) return;
            const std::optional<float> ground = race().GroundHeightAt(at.z);
            ASSERT_TRUE(ground) << o.name();
            float top = at.y;
            for (const engine::Vector3& p : renderer->mesh->positions)
                top = std::max(top, at.y + p.y);
            const float eye = *ground + kCameraHeight;
            const float sightline = eye + (*ground - eye) * (kCameraX - at.x) / (kCameraX - kLipX);
            EXPECT_LT(top, sightline) << o.name() << " at z " << at.z;
            ++inFront;
        });
        EXPECT_GT(inFront, 3);
    }
}

}  // namespace
