#pragma once

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <optional>
#include <vector>

#include "engine/physics/ContactTracker.h"
#include "engine/physics/ForceMode.h"

namespace engine::physics {

class Simulation;
class Wheel;
class WheelSet;

// A rigid body made of the shapes of its object and of the object's
// children. Poses and shapes are given for the body's object (its origin
// and axes); Bullet's own body sits at the centre of mass, turned by the
// inertia-tensor rotation, and that difference stays inside this class.
class Body {
  public:
    Body(Simulation& simulation, const btTransform& objectPose);
    ~Body();
    Body(const Body&) = delete;
    Body& operator=(const Body&) = delete;

    // Shapes in the frame of the body's object, scale already applied.
    // Setting a tag again replaces its shape. Trigger shapes report overlaps
    // and never push.
    void SetShape(ShapeTag tag, std::shared_ptr<btCollisionShape> shape, const btTransform& local,
                  bool isTrigger);
    void RemoveShape(ShapeTag tag);

    // A body out of the world keeps its state and is not simulated.
    void SetInWorld(bool inWorld);
    bool isInWorld() const { return inWorld_; }

    void SetMass(float kg);
    float mass() const { return mass_; }
    // Centre of mass in the object's frame; automatic (the volume-weighted
    // middle of the solid shapes) until set.
    void SetCenterOfMass(const btVector3& local);
    void ResetCenterOfMass();
    btVector3 centerOfMass() const { return principal_.getOrigin(); }
    // Turns the axes of the inertia tensor; a quaternion of length near 0
    // means no turn, others are normalised.
    void SetInertiaTensorRotation(const btQuaternion& rotation);
    btQuaternion inertiaTensorRotation() const { return principal_.getRotation(); }
    // Diagonal of the inertia tensor along its own axes, kg·m².
    btVector3 inertiaTensor() const;

    void SetKinematic(bool isKinematic);
    bool isKinematic() const { return isKinematic_; }
    void SetUseGravity(bool useGravity);
    bool useGravity() const { return useGravity_; }
    // Velocity lost per second, as game engines state it: v /= 1 + dt × drag.
    void SetDrag(float linear, float angular);
    // Kinetic energy per kilogram below which the body may sleep; 0 never.
    void SetSleepThreshold(float energyPerKg);
    void SetMaxAngularVelocity(float radiansPerSecond) { maxAngularVelocity_ = radiansPerSecond; }
    float maxAngularVelocity() const { return maxAngularVelocity_; }
    // Continuous collision detection: once the body moves farther in one
    // step than half its thinnest solid shape, its path is swept so that it
    // cannot pass through thin ground (SweptContacts.h).
    void SetContinuousCollision(bool on);
    bool continuousCollision() const { return continuousCollision_; }
    // Whether the body's triggers meet static solids only, not other bodies.
    void SetTriggersSenseOnlyStatic(bool on);
    // Per world axis, 1 free and 0 locked. Locking also stops that motion.
    void SetLinearFactor(const btVector3& factor);
    void SetAngularFactor(const btVector3& factor);

    // The object's pose (not the centre of mass).
    btTransform objectPose() const;
    // Puts the body there now, keeping its velocity.
    void Teleport(const btTransform& objectPose);
    // Kinematic bodies travel there during the next step and push what is in
    // the way; dynamic ones are put there at once.
    void MoveTo(const btTransform& objectPose);

    btVector3 linearVelocity() const;
    void SetLinearVelocity(const btVector3& v);
    btVector3 angularVelocity() const;
    void SetAngularVelocity(const btVector3& w);
    btVector3 velocityBeforeStep() const { return velocityBeforeStep_; }

    // World-space forces and torques; the Force and Acceleration modes last
    // for the coming step.
    void AddForce(const btVector3& force, ForceMode mode);
    void AddTorque(const btVector3& torque, ForceMode mode);
    void AddForceAtPosition(const btVector3& force, const btVector3& worldPoint, ForceMode mode);

    // Wheels cast their rays during each step and push this body.
    void AddWheel(Wheel& wheel);
    void RemoveWheel(Wheel& wheel);

    const btTransform& principalFrame() const { return principal_; }
    btRigidBody& rigidBody() { return *rigid_; }
    const btRigidBody& rigidBody() const { return *rigid_; }

  private:
    struct Part {
        ShapeTag tag;
        std::shared_ptr<btCollisionShape> shape;
        btTransform local;
        bool isTrigger;
    };

    void Rebuild();
    void AddToWorld();
    void RemoveFromWorld();
    void UpdateMassProperties();
    void UpdateSweepThreshold();
    btVector3 AutomaticCenterOfMass() const;
    void CaptureVelocity() { velocityBeforeStep_ = rigid_->getLinearVelocity(); }
    void FollowWithTriggers();
    void RunWheels(btCollisionWorld& world, btScalar dt);
    // Its wheels let go of an object that leaves the world.
    void ForgetGround(const btCollisionObject& object);
    void ApplyActivation();

    Simulation& simulation_;
    std::vector<Part> parts_;
    std::unique_ptr<btCompoundShape> solidShape_;
    std::unique_ptr<btCompoundShape> triggerShape_;
    std::vector<ShapeTag> solidTags_;
    std::vector<ShapeTag> triggerTags_;
    std::unique_ptr<btRigidBody> rigid_;
    std::unique_ptr<btCollisionObject> triggers_;  // follows the body; holds its trigger shapes
    std::unique_ptr<WheelSet> wheels_;
    btTransform principal_ =
        btTransform::getIdentity();  // centre-of-mass frame in the object's frame
    std::optional<btVector3> explicitCenter_;
    btQuaternion inertiaRotation_ = btQuaternion::getIdentity();
    btVector3 velocityBeforeStep_{0, 0, 0};
    float mass_ = 1;
    float sleepThreshold_ = 0.005f;
    float maxAngularVelocity_ = 7;
    bool isKinematic_ = false;
    bool useGravity_ = true;
    bool inWorld_ = false;
    bool continuousCollision_ = false;
    bool triggersSenseOnlyStatic_ = false;

    friend class Simulation;
};

}  // namespace engine::physics
