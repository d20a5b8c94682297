/*
 * Ties a wheel component to the nearest live Rigidbody at or above it, and passes settings,
 * torques and results between the engine's types and the physics wheel. Enabling looks for the
 * body and attaches; disabling or destruction detaches. Without a body the wheel keeps its
 * settings but reports no ground.
 */
#include "engine/physics/WheelCollider.h"

#include "engine/GameObject.h"
#include "engine/physics/Body.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/ScenePose.h"
#include "engine/physics/Wheel.h"
#include "engine/physics/WorldInternals.h"

namespace engine {

using physics::ToEngine;

WheelCollider::WheelCollider(WheelColliderSettings settings)
    : wheel_(std::make_unique<physics::Wheel>()) {
    wheel_->settings = settings;
}

WheelCollider::~WheelCollider() { Detach(); }

void WheelCollider::OnEnable() {
    world_ = &physics::WorldAccess::Of(engine().GetSubsystem<PhysicsWorld>());
    Attach();
}

void WheelCollider::OnDisable() { Detach(); }

const WheelColliderSettings& WheelCollider::settings() const { return wheel_->settings; }

void WheelCollider::SetSettings(const WheelColliderSettings& settings) {
    // No re-attach is needed, since the wheel's ray and grip read the settings afresh in each
    // step.
    wheel_->settings = settings;
}

void WheelCollider::SetCenter(Vector3 center) {
    center_ = center;
    if (body_) Reattach();
}

float WheelCollider::motorTorque() const { return wheel_->motorTorque; }

void WheelCollider::SetMotorTorque(float torque) { wheel_->motorTorque = torque; }

float WheelCollider::brakeTorque() const { return wheel_->brakeTorque; }

void WheelCollider::SetBrakeTorque(float torque) { wheel_->brakeTorque = torque; }

bool WheelCollider::isGrounded() const { return body_ && wheel_->isGrounded(); }

std::optional<WheelHit> WheelCollider::GetGroundHit() const {
    if (!isGrounded()) return std::nullopt;
    const physics::WheelGroundHit& h = wheel_->groundHit();
    return WheelHit{
        ToEngine(h.point), ToEngine(h.normal), world_->FindCollider(h.object, h.childIndex),
        h.force,           h.forwardSlip,      h.sidewaysSlip};
}

float WheelCollider::rpm() const { return wheel_->rpm(); }

WheelPose WheelCollider::GetWorldPose() const {
    // Without a body there is no suspension to follow, so the component's own transform stands in.
    if (!body_) return {transform().position(), transform().rotation()};
    btTransform pose = body_->body_->objectPose() * wheel_->PoseInObject();
    return {ToEngine(pose.getOrigin()), ToEngine(pose.getRotation())};
}

Rigidbody* WheelCollider::FindBody() const {
    for (const GameObject* o = &gameObject(); o; o = o->parent()) {
        if (Rigidbody* body = o->GetComponent<Rigidbody>(); body && body->isLive()) return body;
    }
    return nullptr;
}

void WheelCollider::Attach() {
    if (body_) return;
    body_ = FindBody();
    if (!body_) return;
    body_->Attach(*this);
    // Only the difference counts, so versions that advance together do not register as movement:
    // 12 and 9 store 3, 15 and 12 still match, but 16 and 12 make HasMoved true.
    placedVersion_ = transform().Version() - body_->transform().Version();
}

void WheelCollider::Detach() {
    // Makes a repeated call harmless, as when the destructor runs after OnDisable.
    if (!body_) return;
    body_->Detach(*this);
    body_ = nullptr;
}

void WheelCollider::Reattach() {
    Detach();
    if (isActiveAndEnabled()) Attach();
}

bool WheelCollider::HasMoved(uint64_t bodyVersion) const {
    return transform().Version() - bodyVersion != placedVersion_;
}

}  // namespace engine
