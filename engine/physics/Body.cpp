/*
 * Wraps a Bullet rigid body, whose origin is its centre of mass, behind a pose given in the
 * object's own frame; principal_ converts between the two. Shapes are kept as tagged parts, and
 * Rebuild sorts them into a solid compound on the rigid body and a trigger shape on a second
 * collision object that is moved along with it. Changes to parts, centre, inertia rotation or
 * kinematic state go through Rebuild, which takes the body out of the world and puts it back.
 * Velocities and forces are masked by the axis locks and wake the body.
 */
#include "engine/physics/Body.h"

#include <BulletCollision/CollisionShapes/btEmptyShape.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/CollisionFilter.h"
#include "engine/physics/Simulation.h"
#include "engine/physics/Wheel.h"

namespace engine::physics {

namespace {
// Drag is stated per second at the engine's fixed step.
constexpr float kDragStep = 0.02f;
// Bullet treats mass 0 as immovable, so a dynamic body keeps at least this much.
constexpr float kMinMass = 1e-4f;

// Bullet needs a shape on every rigid body; those without solid parts share this one.
btCollisionShape& EmptyShape() {
    static btEmptyShape empty;
    return empty;
}

// Bullet multiplies velocity by (1 - d)^dt. This d makes one 0.02 s step divide it by 1 + 0.02 *
// drag: drag 5 gives d of about 0.991, and each step divides the speed by 1.1.
float BulletDamping(float drag) {
    if (drag <= 0) return 0;
    return std::clamp(1.0f - std::pow(1.0f + kDragStep * drag, -1.0f / kDragStep), 0.0f, 1.0f);
}
}  // namespace

Body::Body(Simulation& simulation, const btTransform& objectPose) : simulation_(simulation) {
    btRigidBody::btRigidBodyConstructionInfo info(mass_, nullptr, &EmptyShape());
    rigid_ = std::make_unique<btRigidBody>(info);
    // Game engines leave gyroscopic effects out; they also let locked axes drift.
    rigid_->setFlags(rigid_->getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
    rigid_->setWorldTransform(objectPose);
    rigid_->setInterpolationWorldTransform(objectPose);
    Rebuild();
    simulation_.Attach(*this);
    SetInWorld(true);
}

Body::~Body() {
    SetInWorld(false);
    simulation_.Detach(*this);
}

// Keeps at most one part per tag; a replacement takes the old one's place in the list. The part
// shares ownership of the shape because the compounds hold only plain pointers to it.
void Body::SetShape(ShapeTag tag, std::shared_ptr<btCollisionShape> shape, const btTransform& local,
                    bool isTrigger) {
    auto it =
        std::find_if(parts_.begin(), parts_.end(), [&](const Part& p) { return p.tag == tag; });
    if (it == parts_.end()) {
        parts_.push_back({tag, std::move(shape), local, isTrigger});
    } else {
        *it = {tag, std::move(shape), local, isTrigger};
    }
    Rebuild();
}

void Body::RemoveShape(ShapeTag tag) {
    if (std::erase_if(parts_, [&](const Part& p) { return p.tag == tag; }) > 0) Rebuild();
}

void Body::SetInWorld(bool inWorld) {
    if (inWorld == inWorld_) return;
    if (inWorld) {
        AddToWorld();
    } else {
        RemoveFromWorld();
    }
}

void Body::AddToWorld() {
    int group = filter::GroupOf(false, isKinematic_, false);
    // Without solid parts the body is still simulated but collides with nothing.
    int mask = solidTags_.empty() ? 0 : filter::MaskOf(group);
    // The tag lists are passed by address, so Rebuild changes them only while the body is out of
    // the world.
    simulation_.AddRigidBody(*rigid_, {this, 0, &solidTags_, false}, group, mask);
    if (triggers_) {
        int triggerGroup = filter::GroupOf(false, isKinematic_, true);
        int triggerMask =
            triggersSenseOnlyStatic_ ? filter::kStaticSolid : filter::MaskOf(triggerGroup);
        simulation_.AddObject(*triggers_, {this, 0, &triggerTags_, true}, triggerGroup,
                              triggerMask);
    }
    // Bullet hands out the world's gravity when a body is added, so zero is set again afterwards.
    if (!useGravity_) rigid_->setGravity(btVector3(0, 0, 0));
    inWorld_ = true;
    ApplyActivation();
}

void Body::RemoveFromWorld() {
    if (triggers_) simulation_.RemoveObject(*triggers_);
    simulation_.RemoveObject(*rigid_);
    inWorld_ = false;
}

// Recreates both shapes around the current centre of mass while the object stays where it is. If
// the centre moves from (0,0,0) to (0,1,0), an unrotated object at the origin gets its rigid body
// at (0,1,0), and a part at local (0,0,0) is stored at (0,-1,0).
void Body::Rebuild() {
    bool wasInWorld = inWorld_;
    if (wasInWorld) RemoveFromWorld();
    // Must be read before principal_ changes, since it is computed from the old one.
    btTransform pose = objectPose();

    btVector3 center = explicitCenter_ ? *explicitCenter_ : AutomaticCenterOfMass();
    principal_ = btTransform(inertiaRotation_, center);
    btTransform toPrincipal = principal_.inverse();
    auto solid = std::make_unique<btCompoundShape>(false);
    auto trigger = std::make_unique<btCompoundShape>(false);
    solidTags_.clear();
    triggerTags_.clear();
    for (const Part& part : parts_) {
        (part.isTrigger ? *trigger : *solid)
            .addChildShape(toPrincipal * part.local, part.shape.get());
        (part.isTrigger ? triggerTags_ : solidTags_).push_back(part.tag);
    }
    // The new shape is set before the next line frees the old compound, so the body never points
    // at a freed shape.
    rigid_->setCollisionShape(solidTags_.empty() ? &EmptyShape() : solid.get());
    solidShape_ = std::move(solid);
    if (triggerTags_.empty()) {
        // Bullet keeps the ignore list by address: clear it before freeing.
        if (triggers_) rigid_->setIgnoreCollisionCheck(triggers_.get(), false);
        triggers_.reset();
    } else {
        if (!triggers_) {
            triggers_ = std::make_unique<btCollisionObject>();
            // The body's own triggers never report the body itself.
            rigid_->setIgnoreCollisionCheck(triggers_.get(), true);
            triggers_->setIgnoreCollisionCheck(rigid_.get(), true);
        }
        // A lone trigger at the centre of mass (a tire's ground sphere) is
        // tested as it is, without a compound around it.
        const bool isLone = trigger->getNumChildShapes() == 1 &&
                            trigger->getChildTransform(0) == btTransform::getIdentity();
        triggers_->setCollisionShape(isLone ? trigger->getChildShape(0) : trigger.get());
        // Reports overlaps but pushes nothing. It never sleeps, because Bullet skips a pair when
        // both objects are inactive.
        triggers_->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT |
                                     btCollisionObject::CF_NO_CONTACT_RESPONSE);
        triggers_->setActivationState(DISABLE_DEACTIVATION);
    }
    // The old compound is freed only here, when the trigger object uses another shape or is gone.
    triggerShape_ = std::move(trigger);

    // Needs the new solid shape and tags set above.
    UpdateMassProperties();
    UpdateSweepThreshold();
    btTransform com = pose * principal_;
    rigid_->setWorldTransform(com);
    rigid_->setInterpolationWorldTransform(com);
    FollowWithTriggers();
    if (wasInWorld) AddToWorld();
}

// Averages the centres of the solid parts' bounding boxes, weighted by box volume. A 2x1x1 box at
// x = 0 and a 1x1x1 box at x = 3 give (0 * 2 + 3 * 1) / 3 = 1. The volume floor lets a flat part
// count and prevents division by zero; with no solid part the result is the object's origin.
btVector3 Body::AutomaticCenterOfMass() const {
    btVector3 sum(0, 0, 0);
    btScalar total = 0;
    for (const Part& part : parts_) {
        if (part.isTrigger) continue;
        btVector3 lo, hi;
        part.shape->getAabb(btTransform::getIdentity(), lo, hi);
        btVector3 size = hi - lo;
        btScalar volume = std::max(size.x() * size.y() * size.z(), btScalar(1e-9));
        sum += part.local * ((lo + hi) * 0.5f) * volume;
        total += volume;
    }
    return total > 0 ? sum / total : btVector3(0, 0, 0);
}

void Body::UpdateMassProperties() {
    // Read before setMassProps, which changes the static mark by itself; the write at the end
    // decides.
    int flags = rigid_->getCollisionFlags();
    if (isKinematic_) {
        // Only Bullet sees mass 0; mass_ keeps its value for when the body turns dynamic again.
        rigid_->setMassProps(0, btVector3(0, 0, 0));
        // Bullet marks a massless body static; a static one is never swept
        // for its velocity, so keep only the kinematic mark.
        flags =
            (flags & ~btCollisionObject::CF_STATIC_OBJECT) | btCollisionObject::CF_KINEMATIC_OBJECT;
    } else {
        // Without solid parts the inertia is 0.1 * mass about each axis, as for a solid sphere of
        // radius 0.5, so the body can still turn.
        btVector3 inertia(mass_, mass_, mass_);
        inertia *= 0.1f;
        if (!solidTags_.empty()) solidShape_->calculateLocalInertia(mass_, inertia);
        rigid_->setMassProps(mass_, inertia);
        flags &= ~btCollisionObject::CF_KINEMATIC_OBJECT;
    }
    rigid_->setCollisionFlags(flags);
    rigid_->updateInertiaTensor();
}

void Body::SetContinuousCollision(bool on) {
    continuousCollision_ = on;
    UpdateSweepThreshold();
}

void Body::SetTriggersSenseOnlyStatic(bool on) {
    if (on == triggersSenseOnlyStatic_) return;
    triggersSenseOnlyStatic_ = on;
    // The collision mask is handed over only on adding, so the body must be added again for it to
    // apply.
    if (inWorld_) {
        RemoveFromWorld();
        AddToWorld();
    }
}

// Sets the motion per step above which Bullet sweeps the body to half the thinnest bounding box
// side of its solid parts: for a single 4 x 1 x 0.2 box that is 0.1. In the loop, 0 means that no
// side has been found yet.
void Body::UpdateSweepThreshold() {
    btScalar thinnest = 0;
    if (continuousCollision_) {
        for (const Part& part : parts_) {
            if (part.isTrigger) continue;
            btVector3 lo, hi;
            part.shape->getAabb(btTransform::getIdentity(), lo, hi);
            btVector3 size = hi - lo;
            btScalar least = size[size.minAxis()];
            thinnest = thinnest > 0 ? std::min(thinnest, least) : least;
        }
    }
    // Bullet's threshold; 0 sweeps never.
    rigid_->setCcdMotionThreshold(0.5f * thinnest);
}

// Needs no Rebuild, as the automatic centre is weighted by volume and not by mass.
void Body::SetMass(float kg) {
    mass_ = std::max(kg, kMinMass);
    UpdateMassProperties();
}

// The centre is in the object's frame. It holds through later shape changes until
// ResetCenterOfMass.
void Body::SetCenterOfMass(const btVector3& local) {
    explicitCenter_ = local;
    Rebuild();
}

void Body::ResetCenterOfMass() {
    explicitCenter_.reset();
    Rebuild();
}

// A quaternion too short to normalize counts as identity. Both signs are compared because q and -q
// are the same rotation.
void Body::SetInertiaTensorRotation(const btQuaternion& rotation) {
    btQuaternion r =
        rotation.length2() < 1e-12f ? btQuaternion::getIdentity() : rotation.normalized();
    // Game code may set the same value every step: rebuild on change only.
    if (r == inertiaRotation_ || r == -inertiaRotation_) return;
    inertiaRotation_ = r;
    Rebuild();
}

// Given about the principal axes; zero while kinematic, since Bullet then has no mass for the
// body.
btVector3 Body::inertiaTensor() const { return rigid_->getLocalInertia(); }

void Body::SetKinematic(bool isKinematic) {
    if (isKinematic == isKinematic_) return;
    isKinematic_ = isKinematic;
    // Mass, collision flags and filter group all depend on this, and the group is only given on
    // adding.
    Rebuild();
}

void Body::SetUseGravity(bool useGravity) {
    useGravity_ = useGravity;
    int flags = rigid_->getFlags();
    if (useGravity) {
        // The flag keeps the world from assigning its gravity to this body; the body's own value
        // has to be set as well.
        rigid_->setFlags(flags & ~BT_DISABLE_WORLD_GRAVITY);
        rigid_->setGravity(simulation_.gravity());
    } else {
        rigid_->setFlags(flags | BT_DISABLE_WORLD_GRAVITY);
        rigid_->setGravity(btVector3(0, 0, 0));
    }
}

void Body::SetDrag(float linear, float angular) {
    rigid_->setDamping(BulletDamping(linear), BulletDamping(angular));
}

// An energy of 0.005 gives sqrt(2 * 0.005) = 0.1, used for both linear and angular speed. Zero or
// less keeps the body awake for good.
void Body::SetSleepThreshold(float energyPerKg) {
    sleepThreshold_ = energyPerKg;
    if (energyPerKg > 0) {
        // Energy per kilogram ½v² to a speed.
        btScalar speed = std::sqrt(2 * energyPerKg);
        rigid_->setSleepingThresholds(speed, speed);
    }
    ApplyActivation();
}

// The state must be forced, because Bullet ignores a plain change away from DISABLE_DEACTIVATION.
// A body that is merely asleep is left asleep.
void Body::ApplyActivation() {
    if (isKinematic_ || sleepThreshold_ <= 0) {
        rigid_->forceActivationState(DISABLE_DEACTIVATION);
    } else if (rigid_->getActivationState() == DISABLE_DEACTIVATION) {
        rigid_->forceActivationState(ACTIVE_TAG);
    }
}

// Bullet masks a force by the locks when it is added, not when the step
// runs; forces already added this step are masked again, so a lock set after
// them (the countdown's brakes) still holds in the same step.
void Body::SetLinearFactor(const btVector3& factor) {
    if (factor == rigid_->getLinearFactor()) return;
    // clearForces drops the torque too, so both are saved. The torque passes through its own
    // unchanged factor again, which alters nothing while factors are 0 or 1.
    btVector3 force = rigid_->getTotalForce(), torque = rigid_->getTotalTorque();
    rigid_->clearForces();
    rigid_->setLinearFactor(factor);
    rigid_->applyCentralForce(force);
    rigid_->applyTorque(torque);
    // Stops motion along a locked axis at once: factor (1,0,1) turns velocity (3,2,1) into
    // (3,0,1).
    rigid_->setLinearVelocity(rigid_->getLinearVelocity() * factor);
}

// The same procedure as SetLinearFactor, for turning about the world axes.
void Body::SetAngularFactor(const btVector3& factor) {
    if (factor == rigid_->getAngularFactor()) return;
    btVector3 force = rigid_->getTotalForce(), torque = rigid_->getTotalTorque();
    rigid_->clearForces();
    rigid_->setAngularFactor(factor);
    rigid_->applyCentralForce(force);
    rigid_->applyTorque(torque);
    rigid_->setAngularVelocity(rigid_->getAngularVelocity() * factor);
}

// Undoes the pose * principal_ product with which the other methods place the rigid body.
btTransform Body::objectPose() const { return rigid_->getWorldTransform() * principal_.inverse(); }

// Sets the interpolation pose as well, so the jump does not count as motion. The velocities are
// kept.
void Body::Teleport(const btTransform& objectPose) {
    btTransform com = objectPose * principal_;
    rigid_->setWorldTransform(com);
    rigid_->setInterpolationWorldTransform(com);
    FollowWithTriggers();
    rigid_->activate(true);
}

void Body::MoveTo(const btTransform& objectPose) {
    if (!isKinematic_) {
        Teleport(objectPose);
        return;
    }
    // The interpolation pose stays behind on purpose: Bullet derives a kinematic body's velocity
    // from the difference between the two poses.
    rigid_->setWorldTransform(objectPose * principal_);
    FollowWithTriggers();
}

// Bullet does not move the trigger object with the body, so this must follow each change of the
// body's pose.
void Body::FollowWithTriggers() {
    if (triggers_) triggers_->setWorldTransform(rigid_->getWorldTransform());
}

btVector3 Body::linearVelocity() const { return rigid_->getLinearVelocity(); }

void Body::SetLinearVelocity(const btVector3& v) {
    // Bullet's setter does not apply the locks, so they are applied here.
    rigid_->setLinearVelocity(v * rigid_->getLinearFactor());
    rigid_->activate();
}

btVector3 Body::angularVelocity() const { return rigid_->getAngularVelocity(); }

void Body::SetAngularVelocity(const btVector3& w) {
    rigid_->setAngularVelocity(w * rigid_->getAngularFactor());
    rigid_->activate();
}

// Force and Acceleration add up until the step applies them over its duration; Impulse and
// VelocityChange alter the velocity at once. At mass 2, an Acceleration of 10 adds a force of 20,
// while a VelocityChange of 3 adds 3 whatever the mass.
void Body::AddForce(const btVector3& force, ForceMode mode) {
    if (isKinematic_) return;
    switch (mode) {
        case ForceMode::Force:
            rigid_->applyCentralForce(force);
            break;
        case ForceMode::Acceleration:
            rigid_->applyCentralForce(force * mass_);
            break;
        case ForceMode::Impulse:
            rigid_->applyCentralImpulse(force);
            break;
        case ForceMode::VelocityChange:
            rigid_->setLinearVelocity(rigid_->getLinearVelocity() +
                                      force * rigid_->getLinearFactor());
            break;
    }
    rigid_->activate();
}

void Body::AddTorque(const btVector3& torque, ForceMode mode) {
    if (isKinematic_) return;
    switch (mode) {
        case ForceMode::Force:
            rigid_->applyTorque(torque);
            break;
        case ForceMode::Acceleration:
            // Inverting the inverse world inertia gives the inertia itself, and inertia times
            // angular acceleration is the torque needed.
            rigid_->applyTorque(rigid_->getInvInertiaTensorWorld().inverse() * torque);
            break;
        case ForceMode::Impulse:
            rigid_->applyTorqueImpulse(torque);
            break;
        case ForceMode::VelocityChange:
            rigid_->setAngularVelocity(rigid_->getAngularVelocity() +
                                       torque * rigid_->getAngularFactor());
            break;
    }
    rigid_->activate();
}

void Body::AddForceAtPosition(const btVector3& force, const btVector3& worldPoint, ForceMode mode) {
    if (isKinematic_) return;
    // Bullet wants the offset from the centre of mass in world axes, not a world point. A force
    // (0,10,0) at arm (2,0,0) also adds a torque of (0,0,20).
    btVector3 arm = worldPoint - rigid_->getCenterOfMassPosition();
    switch (mode) {
        case ForceMode::Force:
            rigid_->applyForce(force, arm);
            break;
        // Scaling by mass makes only the centre's acceleration independent of mass; the turning
        // still depends on the inertia.
        case ForceMode::Acceleration:
            rigid_->applyForce(force * mass_, arm);
            break;
        case ForceMode::Impulse:
            rigid_->applyImpulse(force, arm);
            break;
        case ForceMode::VelocityChange:
            rigid_->applyImpulse(force * mass_, arm);
            break;
    }
    rigid_->activate();
}

// The wheel set is created with the first wheel, so bodies without wheels carry only a null
// pointer.
void Body::AddWheel(Wheel& wheel) {
    if (!wheels_) wheels_ = std::make_unique<WheelSet>(*this);
    wheels_->Add(wheel);
}

void Body::RemoveWheel(Wheel& wheel) {
    if (wheels_) wheels_->Remove(wheel);
}

void Body::ForgetGround(const btCollisionObject& object) {
    if (wheels_) wheels_->ForgetGround(object);
}

// Skipped for kinematic bodies, which forces do not move, and for bodies outside the world.
void Body::RunWheels(btCollisionWorld& world, btScalar dt) {
    if (wheels_ && inWorld_ && !isKinematic_ && !wheels_->empty()) wheels_->Update(world, dt);
}

}  // namespace engine::physics
