/*
 * Places a backdrop layer relative to the active camera, afresh on each update so that no error
 * builds up, and gives the camera the sky's colour when the sky is enabled.
 */
#include "content/tracks/ParallaxLayer.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderWorld.h"

namespace content::tracks {

void ParallaxLayer::Update() {
    const engine::Camera* camera = engine().GetSubsystem<engine::RenderWorld>().ActiveCamera();
    if (!camera) return;
    const engine::Vector3 eye = camera->transform().position();
    // How far the camera has left the layer behind, wrapped to one period.
    float behind = eye.z * (1 - follow);
    // With follow 0.75 and period 40, a camera at z 200 gives 50, wrapped to 10; at z -40, fmod
    // leaves -10, raised to 30.
    if (period > 0) {
        behind = std::fmod(behind, period);
        if (behind < 0) behind += period;
    }
    transform().SetPosition({eye.x + offset.x, eye.y + offset.y, eye.z + offset.z - behind});
}

void SkyBackground::OnEnable() {
    if (engine::Camera* camera = engine().GetSubsystem<engine::RenderWorld>().ActiveCamera())
        camera->backgroundColor = color;
}

}  // namespace content::tracks
