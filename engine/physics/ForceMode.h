#pragma once

namespace engine {

// How a force or torque added to a rigid body acts.
enum class ForceMode {
    Force,           // continuous over this step, N (torque: N·m); uses the mass
    Acceleration,    // continuous over this step, m/s² (rad/s²); ignores the mass
    Impulse,         // at once, N·s (N·m·s); uses the mass
    VelocityChange,  // at once, m/s (rad/s); ignores the mass
};

}  // namespace engine
