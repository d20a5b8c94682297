#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/WheelColliderSettings.h"

namespace engine {

class Collider;
class Rigidbody;

namespace physics {
class Wheel;
class WorldInternals;
}  // namespace physics

// Where the wheel's ray met the ground in the last step.
struct WheelHit {
    Vector3 point;                 // world
    Vector3 normal;                // world, of the ground
    Collider* collider = nullptr;  // what it stands on; nullptr if that collider is gone
    float force = 0;               // suspension load, N
    // Grip asked for along and across the wheel as a share of what the load
    // gives; beyond ±1 the wheel slides.
    float forwardSlip = 0;
    float sidewaysSlip = 0;
};

struct WheelPose {
    Vector3 position;     // world, the wheel's centre on its suspension
    Quaternion rotation;  // world, the object's turn plus the wheel's roll about its axle
};

// A ray-cast wheel under a Rigidbody (on a child object of it). Each step it
// looks for solid ground along the object's -y (triggers are never seen),
// carries the body on its spring and pushes it with its grip.
class WheelCollider final : public Component {
  public:
    explicit WheelCollider(WheelColliderSettings settings = {});
    ~WheelCollider() override;

    void OnEnable() override;
    void OnDisable() override;

    const WheelColliderSettings& settings() const;
    void SetSettings(const WheelColliderSettings& settings);
    // Offset of the suspension's top from the object's origin, own axes.
    Vector3 center() const { return center_; }
    void SetCenter(Vector3 center);

    // N·m, + drives forward; kept until changed.
    float motorTorque() const;
    void SetMotorTorque(float torque);
    // N·m, 0 or more; kept until changed.
    float brakeTorque() const;
    void SetBrakeTorque(float torque);

    // The ground contact of the last step; false while switched off.
    bool isGrounded() const;
    std::optional<WheelHit> GetGroundHit() const;
    // Revolutions per minute, + rolling forward.
    float rpm() const;
    WheelPose GetWorldPose() const;
    Rigidbody* attachedRigidbody() const { return body_; }

  private:
    friend class Rigidbody;

    Rigidbody* FindBody() const;
    void Attach();
    void Detach();
    void Reattach();
    bool HasMoved(uint64_t bodyVersion) const;

    std::unique_ptr<physics::Wheel> wheel_;
    Vector3 center_;
    Rigidbody* body_ = nullptr;
    physics::WorldInternals* world_ = nullptr;
    uint64_t placedVersion_ = 0;
};

}  // namespace engine
