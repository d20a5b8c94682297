#pragma once

#include <LinearMath/btTransform.h>

#include <vector>

#include "engine/physics/WheelColliderSettings.h"

class btCollisionObject;
class btCollisionWorld;
class btRigidBody;

namespace engine::physics {

class Body;

using WheelSettings = WheelColliderSettings;

// What the wheel's ray found in the last step.
struct WheelGroundHit {
    btVector3 point{0, 0, 0};   // world
    btVector3 normal{0, 1, 0};  // world, of the ground
    const btCollisionObject* object = nullptr;
    int childIndex = -1;  // child shape of a compound, or triangle
    float force = 0;      // suspension load, N
    // Grip asked for along and across the wheel, as a share of what the load
    // gives: beyond ±1 the wheel slides.
    float forwardSlip = 0;
    float sidewaysSlip = 0;
};

// One ray-cast wheel. Owned by its caller; while added to a Body it takes
// part in that body's steps.
class Wheel {
  public:
    WheelSettings settings;
    // Top of the suspension in the frame of the body's object: the
    // suspension runs along the mount's -y, the axle along its +x, and the
    // wheel rolls forward along its +z.
    btTransform mount = btTransform::getIdentity();
    float motorTorque = 0;  // N·m, + drives forward
    float brakeTorque = 0;  // N·m, >= 0

    bool isGrounded() const { return isGrounded_; }
    const WheelGroundHit& groundHit() const { return hit_; }
    // Distance from the mount to the wheel's centre, m.
    float suspensionLength() const { return suspensionLength_; }
    float angularVelocity() const { return angularVelocity_; }  // rad/s, + rolling forward
    float rpm() const;
    // The wheel's centre and turned axes in the frame of the body's object.
    btTransform PoseInObject() const;

  private:
    bool isGrounded_ = false;
    WheelGroundHit hit_;
    float suspensionLength_ = 0.3f;
    float angularVelocity_ = 0;
    float rotation_ = 0;
    // Step scratch.
    btVector3 down_, axle_, arm_;

    friend class WheelSet;
};

// The wheels of one body: rays first, then suspension, then grip. They run
// at the start of each step, before Bullet integrates, so the velocity read
// after the step already holds their pushes (a cart at rest reads 0, not the
// one step of gravity that Bullet's own vehicle leaves in it).
class WheelSet {
  public:
    explicit WheelSet(Body& body) : body_(body) {}

    void Add(Wheel& wheel);
    bool Remove(Wheel& wheel);
    bool empty() const { return wheels_.empty(); }

    void Update(btCollisionWorld& world, btScalar dt);
    // The object is leaving the world: a wheel standing on it stands on
    // nothing until its next ray, so no one reads a freed object.
    void ForgetGround(const btCollisionObject& object);

  private:
    static void Unground(Wheel& wheel);
    void CastRay(btCollisionWorld& world, Wheel& wheel, const btTransform& objectPose);
    void ApplyGrip(Wheel& wheel, int grounded, btScalar dt);
    static void SpinFree(Wheel& wheel, btScalar dt);

    Body& body_;
    std::vector<Wheel*> wheels_;
};

}  // namespace engine::physics
