#pragma once

#include "content/cart/CartTemplates.h"
#include "core/Catalogue.h"
#include "engine/Engine.h"

namespace content {

// Registers the start-up scene "Loading", the seven play scenes and the
// templates they use. The catalogue is shared by the game manager.
void RegisterGameScenes(engine::Engine& engine, const Controller::Catalogue& catalogue);

// The looks both carts' parts are drawn with: the game manager's shared
// materials, made once for the run.
struct CartLooks {
    cart::CartLook player, challenger;
};

// Builders of the individual scenes, registered by RegisterGameScenes.
void BuildLoadingScene(engine::Scene& scene, const Controller::Catalogue& catalogue,
                       const CartLooks& looks);
void BuildQuickStoreScene(engine::Scene& scene);
void BuildGarageScene(engine::Scene& scene);
void BuildMainMenuScene(engine::Scene& scene);
void BuildPlanetSelectScene(engine::Scene& scene);
void BuildPlanetHubScene(engine::Scene& scene);
void BuildRaceLobbyScene(engine::Scene& scene);

// The game manager's "MessageBox", the box a monologue is read in.
void RegisterMessageBoxTemplate(engine::Engine& engine);

// The advertising service's canvas "Advertising" with the local advert's
// card; the host adds the backend.
void BuildAdvertising(engine::Scene& scene);

// The object "SFXController" with one audio source per sound, in groups.
void BuildSoundSources(engine::Scene& scene);

}  // namespace content
