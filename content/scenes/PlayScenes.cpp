#include "content/challenger/ChallengerTemplates.h"
#include "content/racing/RacingScene.h"
#include "content/scenes/GameScenes.h"
#include "content/scenes/GarageUi.h"
#include "content/scenes/QuickRace.h"
#include "content/scenes/SceneKit.h"
#include "content/tracks/TrackTemplates.h"
#include "lobby/RaceLobbyController.h"
#include "planets/LevelSelectController.h"

namespace content {

namespace {
// A screen whose controls come later: its title, and buttons to the menu
// and, where a race makes sense, into one.
engine::GameObject& MakeSimpleScreen(engine::Scene& scene, std::string canvasName,
                                     std::string title, bool offersRace) {
    engine::GameObject& canvas = MakeCanvas(scene, std::move(canvasName));
    MakeText(canvas, "Title", std::move(title), {.anchorY = 0.85f, .width = 1200, .height = 120},
             80);
    if (offersRace) {
        MakeButton(canvas, "RaceButton", "RACE", {.anchorY = 0.45f, .width = 420, .height = 120})
            .gameObject()
            .AddComponent<QuickRace>();
    }
    MakeButton(canvas, "MenuButton", "MENU",
               {.anchorX = 0, .anchorY = 1, .x = 170, .y = -80, .width = 260, .height = 90},
               {0.25f, 0.25f, 0.3f, 1})
        .gameObject()
        .AddComponent<SceneButton>("MainMenu");
    return canvas;
}
}  // namespace

void BuildPlanetSelectScene(engine::Scene& scene) {
    scene.CreateRoot("PlanetSelectEventSystem").AddComponent<Controller::LevelSelectController>();
    MakeSimpleScreen(scene, "PlanetSelectCanvas", "PLANETS", false);
}

void BuildRaceLobbyScene(engine::Scene& scene) {
    scene.CreateRoot("RaceLobbyEventSystem").AddComponent<Controller::RaceLobbyController>();
    MakeSimpleScreen(scene, "RaceLobbyCanvas", "RACE LOBBY", true);
}

void RegisterGameScenes(engine::Engine& engine, const Controller::Catalogue& catalogue) {
    auto looks = std::make_shared<CartLooks>(CartLooks{
        .player = cart::MakeCartLook({0.95f, 0.95f, 0.97f, 1}, {0.15f, 0.5f, 0.95f, 1}),
        .challenger = cart::MakeCartLook({0.9f, 0.25f, 0.2f, 1}, {0.2f, 0.2f, 0.22f, 1})});
    cart::RegisterCartTemplate(engine);
    cart::RegisterPartTemplates(engine, catalogue, looks->player, looks->challenger,
                                challenger::AddChallengerTireContact);
    tracks::RegisterTrackTemplates(engine, catalogue);
    challenger::RegisterChallengerTemplates(engine);
    RegisterGarageTemplates(engine);
    RegisterMessageBoxTemplate(engine);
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
