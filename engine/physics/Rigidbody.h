#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/ForceMode.h"

namespace engine {

class Collider;
class WheelCollider;

namespace physics {
class Body;
class WorldInternals;
}  // namespace physics

// Movement locks, per world axis.
enum class RigidbodyConstraints : uint8_t {
    None = 0,
    FreezePositionX = 1 << 0,
    FreezePositionY = 1 << 1,
    FreezePositionZ = 1 << 2,
    FreezeRotationX = 1 << 3,
    FreezeRotationY = 1 << 4,
    FreezeRotationZ = 1 << 5,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<uint8_t>(a) | static_cast<uint8_t>(b));
}
constexpr bool HasAny(RigidbodyConstraints set, RigidbodyConstraints flags) {
    return (static_cast<uint8_t>(set) & static_cast<uint8_t>(flags)) != 0;
}

struct RigidbodySettings {
    float mass = 1;             // kg
    float drag = 0;             // 1/s: v /= 1 + dt × drag each step
    float angularDrag = 0.05f;  // 1/s, the same for spin
    bool useGravity = true;
    bool isKinematic = false;       // moved by game code only; pushes, is never pushed
    float maxAngularVelocity = 7;   // rad/s
    float sleepThreshold = 0.005f;  // kinetic energy per kg below which it may sleep; 0 never
    RigidbodyConstraints constraints = RigidbodyConstraints::None;
    // Continuous collision detection: a body fast enough to cross half its
    // thinnest collider in one step is swept along its path and stopped at
    // what it would hit, so it never passes through thin ground. Costs one
    // shape cast per collider and step at such speeds.
    bool continuousCollision = false;
    // The body's triggers sense static solids only (ground, walls); other
    // bodies and triggers pass through them unreported, and cost no test.
    bool triggersSenseOnlyStatic = false;
};

// A simulated body for its object. Colliders on the object and on its
// children (down to the next Rigidbody) make up its shape; wheel colliders
// below it push it. Positions are of the object, not of the centre of mass.
class Rigidbody final : public Component {
  public:
    explicit Rigidbody(RigidbodySettings settings = {});
    ~Rigidbody() override;

    void OnEnable() override;
    void OnDisable() override;

    float mass() const { return settings_.mass; }
    void SetMass(float kg);
    float drag() const { return settings_.drag; }
    void SetDrag(float drag);
    float angularDrag() const { return settings_.angularDrag; }
    void SetAngularDrag(float drag);
    bool useGravity() const { return settings_.useGravity; }
    void SetUseGravity(bool useGravity);
    bool isKinematic() const { return settings_.isKinematic; }
    void SetKinematic(bool isKinematic);
    float maxAngularVelocity() const { return settings_.maxAngularVelocity; }
    void SetMaxAngularVelocity(float radiansPerSecond);
    float sleepThreshold() const { return settings_.sleepThreshold; }
    void SetSleepThreshold(float energyPerKg);
    bool continuousCollision() const { return settings_.continuousCollision; }
    void SetContinuousCollision(bool on);
    RigidbodyConstraints constraints() const { return settings_.constraints; }
    // Cheap when unchanged, so game code may set it every step.
    void SetConstraints(RigidbodyConstraints constraints);

    // Centre of mass in the object's own coordinates; automatic (the middle
    // of the solid colliders) until set.
    Vector3 centerOfMass() const;
    void SetCenterOfMass(Vector3 local);
    void ResetCenterOfMass();
    Vector3 worldCenterOfMass() const;
    // Turn of the inertia tensor's axes. Cheap when unchanged; a quaternion
    // of length 0 counts as no turn, others are normalised.
    Quaternion inertiaTensorRotation() const;
    void SetInertiaTensorRotation(Quaternion rotation);
    // Diagonal of the inertia tensor along its turned axes, kg·m².
    Vector3 inertiaTensor() const;

    Vector3 velocity() const;  // m/s, of the centre of mass
    void SetVelocity(Vector3 v);
    Vector3 angularVelocity() const;  // rad/s, world axes
    void SetAngularVelocity(Vector3 w);

    // The body's pose; setting it moves the object there at once.
    Vector3 position() const;
    void SetPosition(Vector3 world);
    Quaternion rotation() const;
    void SetRotation(Quaternion world);
    // A kinematic body travels there in the next step, pushing what is in
    // the way; a dynamic one is put there at once.
    void MovePosition(Vector3 world);
    void MoveRotation(Quaternion world);

    // World axes. Force and Acceleration act over the coming step only.
    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    // The object's own axes.
    void AddRelativeForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(Vector3 force, Vector3 worldPoint, ForceMode mode = ForceMode::Force);

    bool IsSleeping() const;
    void WakeUp();

  private:
    friend class Collider;
    friend class WheelCollider;
    friend class physics::WorldInternals;

    // Simulated now: enabled, and its body is in the world.
    bool isLive() const;
    void CreateBody();
    void ApplyFactors();
    void RehomeChildren();
    void Attach(Collider& collider);
    void Detach(Collider& collider);
    void Attach(WheelCollider& wheel);
    void Detach(WheelCollider& wheel);
    void ApplySceneMove();
    void WriteBackPose();

    RigidbodySettings settings_;
    std::optional<Vector3> centerOfMass_;
    Quaternion inertiaTensorRotation_;
    std::unique_ptr<physics::Body> body_;
    physics::WorldInternals* world_ = nullptr;
    std::vector<Collider*> colliders_;
    std::vector<WheelCollider*> wheels_;
    uint64_t writtenVersion_ = 0;
};

}  // namespace engine
