#pragma once

#include "engine/Component.h"

namespace Controller {
class Flame;
}

namespace content::cart {

// Beside an afterburner's `Flame`: makes its layers, the hot core and the
// glow around it (the children kCoreName and kGlowName), flicker each frame,
// and stretches the glow further as the boost grows the flame, so that a
// full boost roars longer and wilder than the pilot flame at rest. It only
// scales the layers; the flame's own scale stays the Flame's.
class FlameFlicker : public engine::Component {
  public:
    static constexpr const char* kCoreName = "Core";
    static constexpr const char* kGlowName = "Glow";
    float flicker = 0.12f;      // 0..1: share of a layer's length that flickers at rest
    float boostFlicker = 0.2f;  // 0..1: the share added at a full boost
    float boostStretch = 0.6f;  // 0..1: the glow's extra length at a full boost

    void Awake() override;
    void Update() override;

  private:
    Controller::Flame* flame_ = nullptr;
    engine::Transform *core_ = nullptr, *glow_ = nullptr;
    float phase_ = 0;  // radians, so that no two flames flicker together
};

}  // namespace content::cart
