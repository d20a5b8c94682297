/*
 * Joins an object to its simulated body and keeps the two poses in agreement. The body is made at
 * the first OnEnable and only leaves the world on OnDisable, so it is reused later. Settings are
 * kept here as well as passed on, which lets setters work before the body exists. writtenVersion_
 * holds the transform version that the body last agreed with; a different version at the start of
 * a step means game code moved the object, and the body is teleported after it.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/physics/Body.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/ScenePose.h"
#include "engine/physics/Shapes.h"
#include "engine/physics/Wheel.h"
#include "engine/physics/WheelCollider.h"
#include "engine/physics/WorldInternals.h"

namespace engine {

using physics::ToBullet;
using physics::ToEngine;
using physics::WorldPose;

Rigidbody::Rigidbody(RigidbodySettings settings) : settings_(settings) {}

Rigidbody::~Rigidbody() {
    // Only at teardown do components die without OnDisable; the shapes of
    // the colliders go with the body.
    for (Collider* c : colliders_) {
        // Clears the back pointers, so a collider that outlives this component does not follow a
        // dangling one.
        c->body_ = nullptr;
        c->isAttached_ = false;
    }
    for (WheelCollider* w : wheels_) w->body_ = nullptr;
    // world_ is null if the component was never enabled.
    if (world_) world_->Remove(*this);
}

void Rigidbody::OnEnable() {
    world_ = &physics::WorldAccess::Of(engine().GetSubsystem<PhysicsWorld>());
    if (!body_) {
        CreateBody();
    } else {
        // The object may have moved while disabled, so the body is placed before it enters the
        // world again.
        body_->Teleport(WorldPose(transform()));
        body_->SetInWorld(true);
    }
    // Marks the poses as agreed; otherwise the next ApplySceneMove would teleport the body once
    // more.
    writtenVersion_ = transform().Version();
    world_->Add(*this);
    // Comes last, when the body exists and can take over colliders below it that now belong to a
    // body further up or to none.
    RehomeChildren();
}

void Rigidbody::OnDisable() {
    // Leaves the world first, so isLive is already false when the colliders and wheels below look
    // for another body.
    body_->SetInWorld(false);
    world_->Remove(*this);
    // Colliders still switched on fall back to a body further up, or stand.
    auto colliders = colliders_;
    // Walks a copy, because reattaching may end in Detach, which erases from colliders_.
    for (Collider* c : colliders) c->Reattach();
    auto wheels = wheels_;
    for (WheelCollider* w : wheels) w->Reattach();
}

bool Rigidbody::isLive() const { return body_ && body_->isInWorld(); }

void Rigidbody::CreateBody() {
    body_ = std::make_unique<physics::Body>(world_->simulation(), WorldPose(transform()));
    body_->SetMass(settings_.mass);
    body_->SetKinematic(settings_.isKinematic);
    body_->SetUseGravity(settings_.useGravity);
    body_->SetDrag(settings_.drag, settings_.angularDrag);
    body_->SetSleepThreshold(settings_.sleepThreshold);
    body_->SetMaxAngularVelocity(settings_.maxAngularVelocity);
    body_->SetContinuousCollision(settings_.continuousCollision);
    body_->SetTriggersSenseOnlyStatic(settings_.triggersSenseOnlyStatic);
    ApplyFactors();
    // Without a centre set by game code the body keeps its automatic one.
    if (centerOfMass_) body_->SetCenterOfMass(ToBullet(*centerOfMass_));
    body_->SetInertiaTensorRotation(ToBullet(inertiaTensorRotation_));
}

void Rigidbody::RehomeChildren() {
    for (Collider* c : gameObject().GetComponentsInChildren<Collider>()) {
        // Only attached colliders whose nearest body has changed are moved; the others keep their
        // shape untouched.
        if (c->isAttached_ && c->FindBody() != c->body_) c->Reattach();
    }
    for (WheelCollider* w : gameObject().GetComponentsInChildren<WheelCollider>()) {
        if (w->isActiveAndEnabled() && w->FindBody() != w->body_) w->Reattach();
    }
}

void Rigidbody::Attach(Collider& collider) {
    Vector3 scale = physics::LossyScale(collider.transform());
    // Pose of the shape relative to the body. World poses carry no scale, so the centre offset is
    // scaled by hand: body at x = 10, collider at x = 12 with scale 2 and centre x = 1, all
    // unturned, gives 2 + 2 = 4.
    btTransform local = WorldPose(transform()).inverse() * WorldPose(collider.transform()) *
                        btTransform(btQuaternion::getIdentity(),
                                    ToBullet(Vector3::Scale(collider.center(), scale)));
    // The tag is the key under which Detach later removes this shape.
    body_->SetShape(collider.tag_, collider.Shape().bullet, local, collider.isTrigger());
    colliders_.push_back(&collider);
}

void Rigidbody::Detach(Collider& collider) {
    body_->RemoveShape(collider.tag_);
    std::erase(colliders_, &collider);
}

void Rigidbody::Attach(WheelCollider& wheel) {
    btTransform mount = WorldPose(transform()).inverse() * WorldPose(wheel.transform());
    // Turns and shifts the centre by the mount pose before it becomes the new origin: a wheel at
    // (1, 0, 2) from an unturned body with centre (0, 0.5, 0) is mounted at (1, 0.5, 2). Unlike a
    // collider's centre, it is not scaled.
    mount.setOrigin(mount * ToBullet(wheel.center()));
    wheel.wheel_->mount = mount;
    body_->AddWheel(*wheel.wheel_);
    wheels_.push_back(&wheel);
}

void Rigidbody::Detach(WheelCollider& wheel) {
    body_->RemoveWheel(*wheel.wheel_);
    std::erase(wheels_, &wheel);
}

// Runs before each simulation step. The body follows its own transform first, then the parts that
// moved are attached anew, because Attach measures them against that transform.
void Rigidbody::ApplySceneMove() {
    uint64_t version = transform().Version();
    if (version != writtenVersion_) {
        body_->Teleport(WorldPose(transform()));
        writtenVersion_ = version;
    }
    // Looks before copying, so a step in which no part moved allocates no lists.
    bool anyMoved = false;
    for (Collider* c : colliders_) anyMoved |= c->HasMoved(version);
    for (WheelCollider* w : wheels_) anyMoved |= w->HasMoved(version);
    if (!anyMoved) return;
    auto colliders = colliders_;
    for (Collider* c : colliders) {
        if (c->HasMoved(version)) c->Reattach();
    }
    auto wheels = wheels_;
    for (WheelCollider* w : wheels) {
        if (w->HasMoved(version)) w->Reattach();
    }
}

void Rigidbody::WriteBackPose() {
    // A sleeping body has not moved, so its transform and version are left alone.
    if (!body_->isInWorld() || !body_->rigidBody().isActive()) return;
    btTransform pose = body_->objectPose();
    transform().SetPosition(ToEngine(pose.getOrigin()));
    transform().SetRotation(ToEngine(pose.getRotation()));
    // Read after both writes, so that the simulation's own change is not taken for a move by game
    // code.
    writtenVersion_ = transform().Version();
}

void Rigidbody::SetMass(float kg) {
    settings_.mass = kg;
    if (body_) body_->SetMass(kg);
}

void Rigidbody::SetDrag(float drag) {
    settings_.drag = drag;
    // The body takes both drags in one call, so the unchanged one is passed along.
    if (body_) body_->SetDrag(settings_.drag, settings_.angularDrag);
}

void Rigidbody::SetAngularDrag(float drag) {
    settings_.angularDrag = drag;
    if (body_) body_->SetDrag(settings_.drag, settings_.angularDrag);
}

void Rigidbody::SetUseGravity(bool useGravity) {
    settings_.useGravity = useGravity;
    if (body_) body_->SetUseGravity(useGravity);
}

void Rigidbody::SetKinematic(bool isKinematic) {
    settings_.isKinematic = isKinematic;
    if (body_) body_->SetKinematic(isKinematic);
}

void Rigidbody::SetMaxAngularVelocity(float radiansPerSecond) {
    settings_.maxAngularVelocity = radiansPerSecond;
    if (body_) body_->SetMaxAngularVelocity(radiansPerSecond);
}

void Rigidbody::SetSleepThreshold(float energyPerKg) {
    settings_.sleepThreshold = energyPerKg;
    if (body_) body_->SetSleepThreshold(energyPerKg);
}

void Rigidbody::SetContinuousCollision(bool on) {
    settings_.continuousCollision = on;
    if (body_) body_->SetContinuousCollision(on);
}

void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
    if (constraints == settings_.constraints) return;
    settings_.constraints = constraints;
    if (body_) ApplyFactors();
}

void Rigidbody::ApplyFactors() {
    using RC = RigidbodyConstraints;
    // A factor of 0 blocks an axis and 1 leaves it free: FreezePositionY with FreezeRotationX
    // gives linear (1, 0, 1) and angular (0, 1, 1).
    auto freeOf = [&](RC flag) { return HasAny(settings_.constraints, flag) ? 0.0f : 1.0f; };
    body_->SetLinearFactor(
        {freeOf(RC::FreezePositionX), freeOf(RC::FreezePositionY), freeOf(RC::FreezePositionZ)});
    body_->SetAngularFactor(
        {freeOf(RC::FreezeRotationX), freeOf(RC::FreezeRotationY), freeOf(RC::FreezeRotationZ)});
}

Vector3 Rigidbody::centerOfMass() const {
    return body_ ? ToEngine(body_->centerOfMass()) : centerOfMass_.value_or(Vector3::Zero());
}

void Rigidbody::SetCenterOfMass(Vector3 local) {
    // Kept even when a body exists, since an empty value stands for the automatic centre.
    centerOfMass_ = local;
    if (body_) body_->SetCenterOfMass(ToBullet(local));
}

void Rigidbody::ResetCenterOfMass() {
    centerOfMass_.reset();
    if (body_) body_->ResetCenterOfMass();
}

Vector3 Rigidbody::worldCenterOfMass() const {
    return body_ ? ToEngine(body_->rigidBody().getCenterOfMassPosition())
                 : transform().TransformPoint(centerOfMass());
}

Quaternion Rigidbody::inertiaTensorRotation() const {
    return body_ ? ToEngine(body_->inertiaTensorRotation()) : inertiaTensorRotation_;
}

void Rigidbody::SetInertiaTensorRotation(Quaternion rotation) {
    inertiaTensorRotation_ = rotation;
    if (body_) body_->SetInertiaTensorRotation(ToBullet(rotation));
}

Vector3 Rigidbody::inertiaTensor() const {
    return body_ ? ToEngine(body_->inertiaTensor()) : Vector3::Zero();
}

Vector3 Rigidbody::velocity() const {
    return body_ ? ToEngine(body_->linearVelocity()) : Vector3::Zero();
}

// Unlike the settings, a velocity is not stored: before the first enable the call does nothing.
void Rigidbody::SetVelocity(Vector3 v) {
    if (body_) body_->SetLinearVelocity(ToBullet(v));
}

Vector3 Rigidbody::angularVelocity() const {
    return body_ ? ToEngine(body_->angularVelocity()) : Vector3::Zero();
}

void Rigidbody::SetAngularVelocity(Vector3 w) {
    if (body_) body_->SetAngularVelocity(ToBullet(w));
}

Vector3 Rigidbody::position() const {
    return body_ ? ToEngine(body_->objectPose().getOrigin()) : transform().position();
}

Quaternion Rigidbody::rotation() const {
    return body_ ? ToEngine(body_->objectPose().getRotation()) : transform().rotation();
}

void Rigidbody::SetPosition(Vector3 world) {
    transform().SetPosition(world);
    if (!body_) return;
    // Takes the whole pose, not just the position, because recording the version below also marks
    // any earlier turn of the transform as handled.
    body_->Teleport(WorldPose(transform()));
    writtenVersion_ = transform().Version();
}

void Rigidbody::SetRotation(Quaternion world) {
    transform().SetRotation(world);
    if (!body_) return;
    body_->Teleport(WorldPose(transform()));
    writtenVersion_ = transform().Version();
}

void Rigidbody::MovePosition(Vector3 world) {
    if (!body_ || !settings_.isKinematic) {
        SetPosition(world);
        return;
    }
    // MoveTo needs a full pose, so the part not being set comes from the body's present one.
    btTransform target = body_->objectPose();
    target.setOrigin(ToBullet(world));
    body_->MoveTo(target);
}

void Rigidbody::MoveRotation(Quaternion world) {
    if (!body_ || !settings_.isKinematic) {
        SetRotation(world);
        return;
    }
    btTransform target = body_->objectPose();
    target.setRotation(ToBullet(world));
    body_->MoveTo(target);
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    // Forces given while the body is out of the world are dropped, not saved for later.
    if (body_ && body_->isInWorld()) body_->AddForce(ToBullet(force), mode);
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
    if (body_ && body_->isInWorld()) body_->AddTorque(ToBullet(torque), mode);
}

void Rigidbody::AddRelativeForce(Vector3 force, ForceMode mode) {
    if (body_ && body_->isInWorld())
        body_->AddForce(body_->objectPose().getBasis() * ToBullet(force), mode);
}

void Rigidbody::AddRelativeTorque(Vector3 torque, ForceMode mode) {
    if (body_ && body_->isInWorld())
        body_->AddTorque(body_->objectPose().getBasis() * ToBullet(torque), mode);
}

void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 worldPoint, ForceMode mode) {
    if (body_ && body_->isInWorld())
        body_->AddForceAtPosition(ToBullet(force), ToBullet(worldPoint), mode);
}

// An object whose body was not made yet counts as awake.
bool Rigidbody::IsSleeping() const { return body_ && !body_->rigidBody().isActive(); }

void Rigidbody::WakeUp() {
    // The true forces activation, which Bullet otherwise refuses for static and kinematic objects.
    if (body_) body_->rigidBody().activate(true);
}

}  // namespace engine
