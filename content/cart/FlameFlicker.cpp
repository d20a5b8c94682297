/*
 * Scales the two layers of a flame from a wave over engine time. Awake looks up the layers and
 * takes a phase, and must run before Update, which uses both layers unchecked. Update turns the
 * flame's current z scale into a boost from 0 to 1, which deepens the flicker and enlarges the
 * glow.
 */
#include "content/cart/FlameFlicker.h"

#include <algorithm>
#include <cmath>

#include "cart/Flame.h"
#include "engine/Engine.h"

namespace content::cart {

namespace {
// A restless wave between -1 and 1: three sines at unrelated rates.
float Flutter(float t, float phase) {
    return 0.5f * std::sin(31 * t + phase) + 0.3f * std::sin(53 * t + 2.1f * phase) +
           0.2f * std::sin(97 * t + 3.7f * phase);
}
}  // namespace

void FlameFlicker::Awake() {
    flame_ = gameObject().GetComponent<Controller::Flame>();
    core_ = &gameObject().RequireChild(kCoreName).transform();
    glow_ = &gameObject().RequireChild(kGlowName).transform();
    // Flames made one after another sit at different points of the wave.
    static float nextPhase = 0;
    phase_ = nextPhase;
    nextPhase += 2.4f;
}

void FlameFlicker::Update() {
    float boost = 0;
    if (flame_) {
        const float rest = flame_->InactiveScale.z, full = flame_->ActiveScale.z;
        // Avoids dividing by zero when both scales are equal; for rest 1, full 3 and a current
        // scale of 2, boost is 0.5.
        if (full > rest)
            boost = std::clamp((transform().localScale().z - rest) / (full - rest), 0.0f, 1.0f);
    }
    const auto t = static_cast<float>(engine().time().time);
    const float amount = flicker + boostFlicker * boost;
    const float coreLength = 1 + amount * 0.6f * Flutter(t, phase_);
    const float coreWidth = 1 + 0.05f * Flutter(t + 0.3f, phase_);
    core_->SetLocalScale({coreWidth, coreWidth, coreLength});
    // At full boost with the defaults, amount is 0.32, so the length stays within 1.6 * 0.68 and
    // 1.6 * 1.32, about 1.09 to 2.11.
    const float glowLength =
        (1 + boostStretch * boost) * (1 + amount * Flutter(t + 0.7f, phase_ + 1));
    const float glowWidth = (1 + 0.2f * boost) * (1 + 0.08f * Flutter(t + 1.1f, phase_ + 2));
    glow_->SetLocalScale({glowWidth, glowWidth, glowLength});
}

}  // namespace content::cart
