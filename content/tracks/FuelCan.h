#pragma once

#include <memory>

#include "engine/render/Mesh.h"

namespace content::tracks {

// A fuel pick-up as the player reads it: a jerrycan `height` m tall about
// its middle, its broad side toward the camera (+x), with its handle, spout
// and cap, a ridge round its waist. White: its material gives the colour.
std::shared_ptr<const engine::Mesh> FuelCanMesh(float height);

}  // namespace content::tracks
