#pragma once

#include "engine/Component.h"

namespace engine {
class Light;
}

// The glow of an afterburner flame: the light on the same object brightens
// slowly while the boost fires and drops back at once when it stops.
class FlameLight : public engine::Component {
  public:
    float ActiveIntensity = 2;    // while firing; scene data
    float InactiveIntensity = 0;  // the light's intensity at creation
    engine::Light* light = nullptr;
    bool isActivating = false;
    bool isDeactivating = false;

    void Activate();
    void Deactivate();

    void Awake() override;
    // 2 % of the way per frame up; all the way down in one frame.
    void Update() override;
};
