#include "engine/physics/Wheel.h"

#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/physics/Body.h"
#include "engine/physics/CollisionFilter.h"

namespace engine::physics {

namespace {
constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;

// Closest solid hit that is not the wheel's own body; triggers are not in
// the ray's mask at all, so a finish-line slab never lifts a wheel.
class WheelRay : public btCollisionWorld::ClosestRayResultCallback {
  public:
    WheelRay(const btVector3& from, const btVector3& to, const btCollisionObject* self)
        : ClosestRayResultCallback(from, to), self_(self) {
        m_collisionFilterGroup = filter::kWheelRay;
        m_collisionFilterMask = filter::MaskOf(filter::kWheelRay);
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return proxy->m_clientObject != self_ && ClosestRayResultCallback::needsCollision(proxy);
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result,
                             bool normalInWorldSpace) override {
        // Bullet only offers hits nearer than the best so far.
        childIndex = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
    }

    int childIndex = -1;

  private:
    const btCollisionObject* self_;
};
}  // namespace

float Wheel::rpm() const { return angularVelocity_ * 60.0f / kTwoPi; }

btTransform Wheel::PoseInObject() const {
    btTransform pose = mount;
    pose.setOrigin(mount.getOrigin() + mount.getBasis().getColumn(1) * -suspensionLength_);
    pose.setBasis(mount.getBasis() * btMatrix3x3(btQuaternion(btVector3(1, 0, 0), rotation_)));
    return pose;
}

void WheelSet::Add(Wheel& wheel) {
    if (std::find(wheels_.begin(), wheels_.end(), &wheel) != wheels_.end()) return;
    // Hanging free until its first ray says otherwise.
    wheel.suspensionLength_ = wheel.settings.suspensionDistance;
    wheels_.push_back(&wheel);
}

bool WheelSet::Remove(Wheel& wheel) {
    // A wheel taken off reports no ground until it is back and has cast.
    Unground(wheel);
    return std::erase(wheels_, &wheel) > 0;
}

void WheelSet::ForgetGround(const btCollisionObject& object) {
    for (Wheel* wheel : wheels_)
        if (wheel->hit_.object == &object) Unground(*wheel);
}

void WheelSet::Unground(Wheel& wheel) {
    wheel.isGrounded_ = false;
    wheel.hit_ = {};
}

void WheelSet::Update(btCollisionWorld& world, btScalar dt) {
    const btTransform objectPose = body_.objectPose();
    int grounded = 0;
    for (Wheel* wheel : wheels_) {
        CastRay(world, *wheel, objectPose);
        grounded += wheel->isGrounded_ ? 1 : 0;
    }
    // Every wheel's load is known before any pushes, so the order of the
    // wheels does not matter.
    btRigidBody& rb = body_.rigidBody();
    for (Wheel* wheel : wheels_) {
        if (wheel->isGrounded_)
            rb.applyImpulse(wheel->hit_.normal * (wheel->hit_.force * dt), wheel->arm_);
    }
    for (Wheel* wheel : wheels_) {
        if (wheel->isGrounded_) {
            ApplyGrip(*wheel, grounded, dt);
        } else {
            SpinFree(*wheel, dt);
        }
        wheel->rotation_ = std::fmod(wheel->rotation_ + wheel->angularVelocity_ * dt, kTwoPi);
    }
}

void WheelSet::CastRay(btCollisionWorld& world, Wheel& wheel, const btTransform& objectPose) {
    const WheelSettings& s = wheel.settings;
    btRigidBody& rb = body_.rigidBody();
    const btMatrix3x3 basis = objectPose.getBasis() * wheel.mount.getBasis();
    wheel.down_ = -basis.getColumn(1);
    wheel.axle_ = basis.getColumn(0);
    const btVector3 from = objectPose * wheel.mount.getOrigin();
    const btScalar reach = s.suspensionDistance + s.radius;
    const btVector3 to = from + wheel.down_ * reach;

    WheelRay ray(from, to, &rb);
    world.rayTest(from, to, ray);
    if (!ray.hasHit()) {
        wheel.isGrounded_ = false;
        wheel.hit_ = {};
        wheel.suspensionLength_ = s.suspensionDistance;
        return;
    }
    WheelGroundHit& hit = wheel.hit_;
    wheel.isGrounded_ = true;
    hit.point = ray.m_hitPointWorld;
    hit.normal = ray.m_hitNormalWorld.normalized();
    hit.object = ray.m_collisionObject;
    hit.childIndex = ray.childIndex;
    wheel.suspensionLength_ =
        std::clamp(ray.m_closestHitFraction * reach - s.radius, 0.0f, s.suspensionDistance);
    wheel.arm_ = hit.point - rb.getCenterOfMassPosition();

    // The spring pushes along the ground's normal, scaled so that its part
    // along the suspension is the spring's force; nearly side-on ground is
    // clipped like Bullet's own vehicle does.
    btScalar facing = hit.normal.dot(wheel.down_);
    btScalar inverseFacing = facing >= -0.1f ? 10.0f : -1.0f / facing;
    btScalar closing =
        facing >= -0.1f ? 0.0f
                        : -hit.normal.dot(rb.getVelocityInLocalPoint(wheel.arm_)) * inverseFacing;
    btScalar compression = s.suspensionDistance - wheel.suspensionLength_;
    hit.force = std::max(0.0f, s.spring * compression * inverseFacing + s.damper * closing);
}

void WheelSet::ApplyGrip(Wheel& wheel, int grounded, btScalar dt) {
    const WheelSettings& s = wheel.settings;
    btRigidBody& rb = body_.rigidBody();
    WheelGroundHit& hit = wheel.hit_;
    btVector3 side = wheel.axle_ - hit.normal * wheel.axle_.dot(hit.normal);
    if (side.length2() < 1e-8f) return;
    side.normalize();
    btVector3 forward = side.cross(hit.normal);

    btVector3 v = rb.getVelocityInLocalPoint(wheel.arm_);
    // Each grounded wheel takes its share of stopping the body at its contact.
    btScalar shareForward = 1.0f / (rb.computeImpulseDenominator(hit.point, forward) * grounded);
    btScalar shareSide = 1.0f / (rb.computeImpulseDenominator(hit.point, side) * grounded);
    btScalar drive = wheel.motorTorque / s.radius * dt;
    btScalar brakeLimit = std::max(0.0f, wheel.brakeTorque) / s.radius * dt;
    btScalar alongWheel =
        drive + std::clamp(-forward.dot(v) * shareForward - drive, -brakeLimit, brakeLimit);
    btScalar acrossWheel = -side.dot(v) * shareSide;

    btScalar gripForward = s.forwardFriction * hit.force * dt;
    btScalar gripSide = s.sidewaysFriction * hit.force * dt;
    hit.forwardSlip = gripForward > 0 ? alongWheel / gripForward : 0;
    hit.sidewaysSlip = gripSide > 0 ? acrossWheel / gripSide : 0;
    btScalar asked = std::hypot(hit.forwardSlip, hit.sidewaysSlip);
    if (asked > 1) {
        alongWheel = gripForward > 0 ? alongWheel / asked : 0;
        acrossWheel = gripSide > 0 ? acrossWheel / asked : 0;
    }
    rb.applyImpulse(forward * alongWheel + side * acrossWheel, wheel.arm_);

    // The wheel rolls with the ground unless its brake holds harder than the
    // ground can turn it.
    bool isLocked = wheel.brakeTorque / s.radius > s.forwardFriction * hit.force;
    wheel.angularVelocity_ =
        isLocked ? 0.0f : forward.dot(rb.getVelocityInLocalPoint(wheel.arm_)) / s.radius;
}

void WheelSet::SpinFree(Wheel& wheel, btScalar dt) {
    const WheelSettings& s = wheel.settings;
    float inertia = std::max(0.5f * s.mass * s.radius * s.radius, 1e-3f);
    float w = wheel.angularVelocity_ + wheel.motorTorque / inertia * dt;
    float slowing = (std::max(0.0f, wheel.brakeTorque) + s.wheelDampingRate) / inertia * dt;
    wheel.angularVelocity_ = std::fabs(w) <= slowing ? 0.0f : w - std::copysign(slowing, w);
}

}  // namespace engine::physics
