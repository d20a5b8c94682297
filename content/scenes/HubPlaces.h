#pragma once

#include <cstddef>
#include <string_view>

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
// Which side of a place's root its ground features stand on: between the
// root and the viewer (the hub's view over the globe), or beyond the root
// (a stage whose carts stand on the root).
enum class FeatureSide { TowardViewer, BeyondRoot };
// Under `root`, the place of the planet `planetId` ("ICE" ... "RING") on
// its own: its sky (stars on an airless one), the globe whose top lies
// PlaceGlobeTop() m below the root, its features and its sky's bodies, all
// seen along +z. Nothing for an unknown id.
void BuildPlanetPlace(engine::GameObject& root, std::string_view planetId, FeatureSide side);
// m, the height of a place's globe top over its root (negative: below).
float PlaceGlobeTop();
// Under "ChatScenes", "<planet id>ChatScene" for each planet, all hidden,
// at x across from the places so that a camera there sees only them.
void BuildChatScenes(engine::GameObject& chats, float x);
// Scatters `count` stars over the face of `wall` toward the viewer (-z), in a
// pattern fixed by `seed`, across `width` by `height` m, a little more above
// its middle than below.
void AddStarField(engine::GameObject& wall, int count, unsigned seed, float width, float height);
// Gives `rock` the look of one of the sky's few lumpy asteroids (about 2 m
// across, about its middle, lit on the side toward the sun), taking them in turn.
void DressAsAsteroid(engine::GameObject& rock, size_t which);
// The template "HubAsteroid", one rock of the hub's sky.
void RegisterHubAsteroidTemplate(engine::Engine& engine);

}  // namespace content
