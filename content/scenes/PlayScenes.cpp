#include "content/challenger/ChallengerTemplates.h"
#include "content/racing/RacingScene.h"
#include "content/scenes/GameScenes.h"
#include "content/scenes/GarageUi.h"
#include "content/scenes/SceneButton.h"
#include "content/scenes/SceneKit.h"
#include "content/tracks/TrackTemplates.h"
#include "planets/LevelSelectController.h"

namespace content {

namespace {
// A screen whose controls come later: its title and a button to the menu.
engine::GameObject& MakeSimpleScreen(engine::Scene& scene, std::string canvasName,
                                     std::string title) {
    engine::GameObject& canvas = MakeCanvas(scene, std::move(canvasName));
    MakeText(canvas, "Title", std::move(title), {.anchorY = 0.85f, .width = 1200, .height = 120},
             80);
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
    MakeSimpleScreen(scene, "PlanetSelectCanvas", "PLANETS");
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
