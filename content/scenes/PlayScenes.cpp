/*
 * Registers the cart, part, track, challenger, garage, message box and asteroid templates with the
 * engine, then a builder for each scene name. Other code switches scenes by these names, as
 * QuickRace does with "Racing", so they must match exactly.
 */
#include "content/challenger/ChallengerTemplates.h"
#include "content/racing/RacingScene.h"
#include "content/scenes/GameScenes.h"
#include "content/scenes/GarageUi.h"
#include "content/scenes/HubPlaces.h"
#include "content/tracks/TrackTemplates.h"

namespace content {

void RegisterGameScenes(engine::Engine& engine, const Controller::Catalogue& catalogue) {
    // The part templates and the Loading scene use the same two looks; the lambda below keeps a
    // shared pointer so they outlive this call. It holds the catalogue by reference, so the caller
    // must keep that alive as long as Loading can be built.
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
    RegisterHubAsteroidTemplate(engine);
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
