#pragma once

#include "engine/GameObject.h"
#include "engine/math/Vector3.h"

namespace engine {
class Engine;
}

namespace content {

// Under the hub's scene objects, one place per planet ("IcePlanet",
// "SandPlanet", "MoonPlanet" with its globe "Sphere", "PoisonPlanet",
// "MarsPlanet", "RingPlanet" with its giant "Planet"), all hidden, and the
// deep-space walls "Background" and "16x9Background" behind them.
void BuildHubPlaces(engine::GameObject& objects);
// Where each place's root stands, seen from a camera at the origin looking along +z.
engine::Vector3 HubPlaceOrigin();
// Under "ChatScenes", "<planet id>ChatScene" for each planet, all hidden,
// at x across from the places so that a camera there sees only them.
void BuildChatScenes(engine::GameObject& chats, float x);
// The template "HubAsteroid", one rock of the hub's sky.
void RegisterHubAsteroidTemplate(engine::Engine& engine);

}  // namespace content
