#pragma once

#include "engine/Component.h"

namespace Controller {

// On each fuel pick-up of the challenger's lane: the pick-up goes when the
// challenger's cart reaches it, whether or not the recorded cart took fuel
// there.
class ChallengerBoost : public engine::Component {
  public:
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace Controller
