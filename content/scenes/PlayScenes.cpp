#include "content/challenger/ChallengerTemplates.h"
#include "content/racing/RacingScene.h"
#include "content/tracks/TrackTemplates.h"
#include "content/scenes/GameScenes.h"
#include "content/scenes/QuickRace.h"
#include "content/scenes/SceneKit.h"
#include "garage/ItemController.h"
#include "garage/QuickStoreController.h"
#include "lobby/RaceLobbyController.h"
#include "menus/MenuController.h"
#include "planets/LevelSelectController.h"
#include "planets/PlanetHubController.h"

namespace content {

void BuildQuickStoreScene(engine::Scene& scene) {
    scene.CreateRoot("QuickStoreController").AddComponent<Controller::QuickStoreController>();
    MakeCanvas(scene, "QuickStoreCanvas", 50);
}

void BuildGarageScene(engine::Scene& scene) {
    scene.CreateRoot("GarageEventSystem").AddComponent<Controller::ItemController>();
    engine::GameObject& canvas = MakeCanvas(scene, "GarageCanvas");
    MakeText(canvas, "Title", "GARAGE", {.anchorY = 0.9f, .width = 800, .height = 100}, 72);
}

void BuildMainMenuScene(engine::Scene& scene) {
    engine::GameObject& objects = scene.CreateRoot("MainMenuSceneObjects");
    objects.AddChild("EventSystem").AddComponent<Controller::MenuController>();
    engine::GameObject& canvas = MakeCanvas(scene, "MainMenuCanvas");
    MakeText(canvas, "Title", "GRAVCART", {.anchorY = 0.75f, .width = 1200, .height = 200}, 140);
    MakeText(canvas, "Tagline", "race the recorded drives of players across six planets",
             {.anchorY = 0.62f, .width = 1400, .height = 60}, 36);
    MakeButton(canvas, "QuickRaceButton", "RACE", {.anchorY = 0.35f, .width = 420, .height = 120})
        .gameObject()
        .AddComponent<QuickRace>();
}

void BuildPlanetSelectScene(engine::Scene& scene) {
    scene.CreateRoot("PlanetSelectEventSystem").AddComponent<Controller::LevelSelectController>();
    MakeCanvas(scene, "PlanetSelectCanvas");
}

void BuildPlanetHubScene(engine::Scene& scene) {
    engine::GameObject& objects = scene.CreateRoot("PlanetHubSceneObjects");
    objects.AddChild("EventSystem").AddComponent<Controller::PlanetHubController>();
    MakeCanvas(scene, "PlanetHubCanvas");
}

void BuildRaceLobbyScene(engine::Scene& scene) {
    scene.CreateRoot("RaceLobbyEventSystem").AddComponent<Controller::RaceLobbyController>();
    MakeCanvas(scene, "RaceLobbyCanvas");
}

void RegisterGameScenes(engine::Engine& engine, const Controller::Catalogue& catalogue) {
    auto looks = std::make_shared<CartLooks>(
        CartLooks{.player = cart::MakeCartLook({0.95f, 0.95f, 0.97f, 1}, {0.15f, 0.5f, 0.95f, 1}),
                  .challenger = cart::MakeCartLook({0.9f, 0.25f, 0.2f, 1}, {0.2f, 0.2f, 0.22f, 1})});
    cart::RegisterCartTemplate(engine);
    cart::RegisterPartTemplates(engine, catalogue, looks->player, looks->challenger);
    tracks::RegisterTrackTemplates(engine, catalogue);
    challenger::RegisterChallengerTemplates(engine);
    engine.RegisterScene("Loading", [&catalogue, looks](engine::Scene& s) {
        BuildLoadingScene(s, catalogue, *looks);
    });
    engine.RegisterScene("QuickStore", BuildQuickStoreScene);
    engine.RegisterScene("Garage", BuildGarageScene);
    engine.RegisterScene("MainMenu", BuildMainMenuScene);
    engine.RegisterScene("PlanetSelect", BuildPlanetSelectScene);
    engine.RegisterScene("PlanetHub", BuildPlanetHubScene);
    engine.RegisterScene("RaceLobby", BuildRaceLobbyScene);
    engine.RegisterScene("Racing", BuildRacingScene);
}

}  // namespace content
