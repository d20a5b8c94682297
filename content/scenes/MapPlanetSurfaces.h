#pragma once

#include <memory>

#include "engine/render/Mesh.h"

namespace content {

// How a planet's ground looks from space on the planet map.
enum class MapSurface {
    Bands,     // a gas giant: bands of cloud running round it, wavering
    Blotches,  // a rocky or icy world: patches of darker and lighter ground
    Craters,   // an airless one: its patches, pocked with craters ringed by their rims
};

// A planet's globe for the map, `radius` m, its surface painted into the
// corners' colours (white about 1, to be tinted by its material); the same
// seed always gives the same globe.
std::shared_ptr<const engine::Mesh> MapPlanetMesh(float radius, MapSurface surface, unsigned seed);

}  // namespace content
