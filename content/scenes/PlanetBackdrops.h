#pragma once

#include <string>

#include "engine/GameObject.h"
#include "engine/Scene.h"

namespace content {

// Under `parent`, one backdrop per planet ("IceScene", "SandScene",
// "MoonScene", "PoisonScene", "MarsScene", "RingScene"): a floor, boulders and
// two sky walls, at -z and -x of the parent, in the planet's colours.
void BuildPlanetBackdrops(engine::GameObject& parent);

// A display cart's root: "TireColliderTransform" with the four wheel places
// "TCFrontLeft", "TCFrontRight", "TCBackLeft", "TCBackRight" (the racing
// cart's wheelbase, wheel centres a wheel's radius above the floor) and
// "TireMeshTransform" for the tire objects.
engine::GameObject& BuildDisplayCart(engine::Scene& scene, std::string name);

}  // namespace content
