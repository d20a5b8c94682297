/*
 * Turns an exploding cart's colliders into those of its wreck, and computes the 24 points of the
 * hull for a tire thrown off it.
 */
#include "cart/CartWreck.h"

#include <cmath>
#include <numbers>

#include "engine/physics/Colliders.h"

namespace Controller::CartWreck {

void SwitchToWreckColliders(engine::GameObject& root) {
    for (const auto& component : root.components()) {
        if (auto* box = dynamic_cast<engine::BoxCollider*>(component.get())) box->SetEnabled(false);
        if (auto* capsule = dynamic_cast<engine::CapsuleCollider*>(component.get())) {
            // This toggles rather than sets, so a second call on the same cart would swap the
            // capsules back.
            capsule->SetEnabled(!capsule->enabled());
        }
    }
}

std::vector<engine::Vector3> TireHull(const engine::GameObject& tire, float radius) {
    const engine::Vector3 scale = tire.transform().localScale();
    constexpr int kSides = 12;
    constexpr float kWidth = 0.3f;  // m
    std::vector<engine::Vector3> points;
    for (int i = 0; i < kSides; ++i) {
        const float a = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / kSides;
        for (float side : {-0.5f, 0.5f}) {
            // Dividing by the local scale cancels it once the transform is applied: with scale.x
            // 0.5 the side at 0.15 m is stored as 0.3. No scale component may be zero.
            points.push_back({side * kWidth / scale.x, radius * std::cos(a) / scale.y,
                              radius * std::sin(a) / scale.z});
        }
    }
    return points;
}

}  // namespace Controller::CartWreck
