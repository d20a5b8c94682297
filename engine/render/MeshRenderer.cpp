/*
 * Puts a mesh renderer on the RenderWorld's list while it is enabled and takes it off afterwards.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/Engine.h"
#include "engine/render/RenderWorld.h"

namespace engine {

void MeshRenderer::OnEnable() { engine().GetSubsystem<RenderWorld>().renderers_.push_back(this); }

void MeshRenderer::OnDisable() {
    std::erase(engine().GetSubsystem<RenderWorld>().renderers_, this);
}

}  // namespace engine
