#pragma once

#include <vector>

#include "engine/Engine.h"

namespace engine {

class MeshRenderer;
class Camera;
class Light;

// What there is to draw: the render components that are active and enabled,
// kept up to date by the components themselves. Headless it is a plain list;
// the window's renderer reads it each frame.
class RenderWorld : public Subsystem {
  public:
    explicit RenderWorld(Engine&) {}

    // In the order they became active.
    const std::vector<MeshRenderer*>& renderers() const { return renderers_; }
    // The camera the scene is seen through: the highest depth, the first
    // to become active among equals; nullptr when there is none.
    Camera* ActiveCamera() const;
    // The sun: the first active directional light; nullptr when there is none.
    Light* ActiveLight() const;
    // The point lights that shine now (active, intensity above 0), at most
    // `limit`, in the order they became active.
    std::vector<const Light*> ShiningPointLights(size_t limit) const;

  private:
    // The components add and remove themselves as they are enabled and disabled.
    std::vector<MeshRenderer*> renderers_;
    std::vector<Camera*> cameras_;
    std::vector<Light*> lights_;

    friend class MeshRenderer;
    friend class Camera;
    friend class Light;
};

}  // namespace engine
