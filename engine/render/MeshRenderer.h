#pragma once

#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/math/Color.h"
#include "engine/render/Mesh.h"

namespace engine {

// How a surface looks. Renderers share a material through its pointer:
// changing a shared material recolours every object that uses it.
struct Material {
    std::string name;
    Color color;
    float metallic = 0;       // 0..1: tints highlights with the colour
    float smoothness = 0.3f;  // 0..1: size and strength of highlights
    // 0..1: the share of the colour shown as it is, unlit: 1 for the sky,
    // flames and glowing things, which light and shade do not touch.
    float emission = 0;
    // 0..1: how strongly a fine noise of the world position darkens and
    // lightens the surface (grit, sand, ice); 0 is smooth paint.
    float grain = 0;
    float grainSize = 1;  // m, the size of the noise's coarsest blotches
    // Draw order among surfaces of the same kind (solid or see-through):
    // higher draws later. The sky and far backdrops draw after the scene
    // that hides most of them, so that hidden pixels are not shaded at all.
    int queue = 0;
};

// Draws a mesh at its object's pose with a material.
class MeshRenderer : public Component {
  public:
    std::shared_ptr<const Mesh> mesh;
    std::shared_ptr<Material> material;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
