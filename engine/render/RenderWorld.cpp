/*
 * Chooses the camera and lights to use by scanning the lists on each call, so a changed depth,
 * type or intensity counts from the next call.
 */
#include "engine/render/RenderWorld.h"

#include "engine/render/Camera.h"

namespace engine {

Camera* RenderWorld::ActiveCamera() const {
    Camera* best = nullptr;
    for (Camera* c : cameras_) {
        // Strictly greater, so that a tie keeps the earlier camera.
        if (!best || c->depth > best->depth) best = c;
    }
    return best;
}

Light* RenderWorld::ActiveLight() const {
    for (Light* light : lights_) {
        if (light->type == LightType::Directional) return light;
    }
    return nullptr;
}

std::vector<const Light*> RenderWorld::ShiningPointLights(size_t limit) const {
    std::vector<const Light*> shining;
    for (const Light* light : lights_) {
        // Tested before adding, so a limit of 0 gives an empty list.
        if (shining.size() == limit) break;
        if (light->type == LightType::Point && light->intensity > 0) shining.push_back(light);
    }
    return shining;
}

}  // namespace engine
