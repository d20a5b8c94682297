#pragma once

#include "engine/Component.h"

namespace engine {
class MeshRenderer;
}

namespace Controller {

// Midground scenery of a track, drawn only while the terrain trigger (which
// the race keeps with the cart the camera follows) overlaps it, so a long
// track draws only the scenery around that cart.
//
// The terrain trigger is a trigger without a body, which meets only moving
// objects: the scenery object carries a kinematic Rigidbody and a trigger
// collider next to this component and its MeshRenderer.
class MidgroundObject : public engine::Component {
  public:
    engine::MeshRenderer* meshRenderer = nullptr;  // the object's own renderer

    // Starts hidden.
    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
};

}  // namespace Controller
