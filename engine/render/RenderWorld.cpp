#include "engine/render/RenderWorld.h"

#include "engine/render/Camera.h"

namespace engine {

Camera* RenderWorld::ActiveCamera() const {
    Camera* best = nullptr;
    for (Camera* c : cameras_) {
        if (!best || c->depth > best->depth) best = c;
    }
    return best;
}

}  // namespace engine
