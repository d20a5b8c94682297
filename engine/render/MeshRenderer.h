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
