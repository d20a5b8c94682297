#pragma once

#include "engine/Component.h"

namespace Controller {

// The planet hub: reputation, bosses, the way to a race.
class PlanetHubController : public engine::Component {
public:
    void ChooseScene() {}
    void UpdateReputation() {}
    void ResetAsteroidVelocity() {}
    void ResetPlanetRotations() {}
};

}  // namespace Controller
