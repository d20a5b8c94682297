#pragma once

#include <vector>

#include "engine/GameObject.h"
#include "engine/math/Vector3.h"

// What the player's cart and the challenger's share when they explode: the
// wreck's colliders and the tires thrown off it.
namespace Controller::CartWreck {

// The box goes, and the capsules swap: those that were off make the wreck's
// shape, those that were on go.
void SwitchToWreckColliders(engine::GameObject& root);

// A wheel-sized cylinder on the x axis in the tire's own units, for the
// hull a thrown-off tire collides with; `radius` is the wheel's, in metres.
std::vector<engine::Vector3> TireHull(const engine::GameObject& tire, float radius);

struct TirePush {
    engine::Vector3 torque;  // N·m
    engine::Vector3 force;   // N
};
// The pushes that throw the tires off, a tenth of a second after the
// explosion: front-left, front-right, back-left, back-right.
inline constexpr TirePush kTirePushes[] = {
    {{-200000, 200000, 200000}, {-20000, -20000, 20000}},
    {{-200000, -200000, -200000}, {20000, -20000, 20000}},
    {{200000, -200000, 200000}, {-20000, -20000, -20000}},
    {{200000, 200000, -200000}, {20000, -20000, -20000}},
};

}  // namespace Controller::CartWreck
