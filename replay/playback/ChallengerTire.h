#pragma once

#include "engine/Component.h"

namespace Controller {

// On each challenger tire: whether it touches the track, read by the
// playback for the challenger's tire dust. The tire's trigger reports it.
class ChallengerTire : public engine::Component {
  public:
    bool isGrounded = false;

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
};

}  // namespace Controller
