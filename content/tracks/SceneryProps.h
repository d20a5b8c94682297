#pragma once

#include <memory>
#include <random>

#include "content/tracks/PlanetLook.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace content::tracks {

// One shape of a prop, standing on its origin, in its colours.
struct PropShape {
    std::shared_ptr<const engine::Mesh> mesh;
    engine::Vector3 size;  // m, the box around it
};

// A new shape of `prop` in `color`; each call draws a different one.
PropShape MakePropShape(Prop prop, engine::Color color, std::mt19937& random);

// The material props of that kind share: white (the shapes carry their
// colours), glowing for pools and crystals, gritty for rocks.
std::shared_ptr<engine::Material> MakePropMaterial(Prop prop);

}  // namespace content::tracks
