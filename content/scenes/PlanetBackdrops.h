#pragma once

#include <string>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/math/Vector3.h"

namespace content {

// Under `parent`, one stage per planet ("IceScene", "SandScene",
// "MoonScene", "PoisonScene", "MarsScene", "RingScene"): the planet's place
// as the hub shows it, its globe's top at `stageCentre` (where the carts
// stand, in the parent's metres), its sky and features beyond, along the
// heading `facingYaw` (degrees about y, the camera's heading).
void BuildPlanetBackdrops(engine::GameObject& parent, engine::Vector3 stageCentre, float facingYaw);

// A display cart's root: "TireColliderTransform" with the four wheel places
// "TCFrontLeft", "TCFrontRight", "TCBackLeft", "TCBackRight" (the racing
// cart's wheelbase, wheel centres a wheel's radius above the floor) and
// "TireMeshTransform" for the tire objects.
engine::GameObject& BuildDisplayCart(engine::Scene& scene, std::string name);

}  // namespace content
