#pragma once

namespace engine {

// Tunables of a ray-cast wheel. The suspension runs along the wheel
// object's -y, the axle along its +x; the wheel rolls forward along +z.
struct WheelColliderSettings {
    float radius = 0.35f;             // m
    float suspensionDistance = 0.3f;  // m, from hanging free to fully compressed
    float spring = 35000;             // N per m of compression
    float damper = 4500;              // N per m/s of compression speed
    float forwardFriction = 1;        // grip along the rolling direction, times the load
    float sidewaysFriction = 1;       // grip across it, times the load
    float mass = 20;                  // kg; only spins the wheel while it is off the ground
    float wheelDampingRate = 0.25f;   // N·m slowing a free-spinning wheel
};

}  // namespace engine
