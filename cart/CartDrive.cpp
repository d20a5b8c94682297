// The drive of the cart: the physics step, the push, the brakes, the tilt,
// the movement locks, the speed limit and the tires following their wheels.
#include <numbers>

#include "cart/CartController.h"
#include "cart/CartRules.h"
#include "engine/Engine.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"

namespace Controller {

void CartController::FixedUpdate() {
    // Durability can run out where no hit is felt (a scrape's drain, then a
    // bounce that ends the contact before the scrape timer fires): a cart
    // with none left explodes while the race clock runs, once, since the
    // explosion marks it destroyed at once.
    if (!isDestroyed && currentDurability <= 0 && IsTiming()) StartRoutine(Explode());
    // Past the finish the cart only rolls out: held controls no longer push,
    // boost or reverse it, and the recording of the run-out shows no boost.
    if (IsRaceOver()) isDriving = isBoosting = stopButtonPressed = false;
    if (!AreTiresAndWheelsThere()) {
        FindTires();
        if (isDestroyed) {
            UpdateTireParticles();
            CalculateLandEffect();
            return;
        }
        FindWheelColliders();
    } else if (isDestroyed) {
        UpdateTireParticles();
        CalculateLandEffect();
        return;
    } else {
        ApplyLocalPositionToVisuals(*TCFrontLeft.get(), *TireFrontLeft.get());
        ApplyLocalPositionToVisuals(*TCFrontRight.get(), *TireFrontRight.get());
        ApplyLocalPositionToVisuals(*TCBackLeft.get(), *TireBackLeft.get());
        ApplyLocalPositionToVisuals(*TCBackRight.get(), *TireBackRight.get());
    }

    for (const AxleInfo& axle : axleInfos) {
        if (!axle.motor) continue;
        if (axle.leftWheel) axle.leftWheel->SetMotorTorque(motorTorque);
        if (axle.rightWheel) axle.rightWheel->SetMotorTorque(motorTorque);
    }
    if (!IsHeldAtStart()) {
        const float tilt = CartRules::TiltTorque(bodyTorque, GetAmountOfWheelsTouching());
        rigidBody_->AddRelativeTorque({tilt, 0, 0});
    }
    ApplyTorque();
    AlignVehicle();

    CalculateEngineSound();
    isCollecting = false;
    UpdateBoost();
    UpdateTireSounds();
    UpdateDurabilitySmoke();

    UpdateTireParticles();
    CalculateLandEffect();
}

void CartController::ApplyTorque() {
    const bool isHeldAtStart = IsHeldAtStart();
    const CartRules::DriveInput input{
        .isDriving = isDriving,
        .stopButtonPressed = stopButtonPressed,
        .isBoosting = isBoosting,
        .velocityZ = rigidBody_->velocity().z,
        .wheelsTouching = GetAmountOfWheelsTouching(),
        .isHeldAtStart = isHeldAtStart,
    };
    const CartRules::DriveOutput drive = CartRules::ChooseDrive(settings_, input);
    motorTorque = drive.motorTorque;
    isBraking = drive.isBraking;
    isReversing = drive.isReversing;
    if (drive.state == CartRules::DriveState::Coasting && !isHeldAtStart) {
        if (TCFrontLeft && TCFrontLeft->brakeTorque() != 0) SetBrakes(0);
    } else {
        SetBrakes(drive.brakeTorque);
    }
    if (drive.forceZ != 0) rigidBody_->AddForce({0, 0, drive.forceZ});
}

void CartController::AlignVehicle() {
    // Only the x part of the tensor's turn is kept; a turn of length 0
    // counts as none, so the tensor stays on the body's own axes.
    const engine::Quaternion turn = rigidBody_->inertiaTensorRotation();
    rigidBody_->SetInertiaTensorRotation({turn.x, 0, 0, 0});
    using C = engine::RigidbodyConstraints;
    rigidBody_->SetConstraints(IsHeldAtStart()
                                   ? C::FreezePositionX | C::FreezePositionZ | C::FreezeRotationY |
                                         C::FreezeRotationZ
                                   : C::FreezePositionX | C::FreezeRotationY | C::FreezeRotationZ);
}

void CartController::LimitVelocity() {
    if (!rigidBody_) return;
    const float limit = settings_.maxSpeed + (boostsAreEnabled ? settings_.maxSpeedIncrease : 0.0f);
    const engine::Vector3 v = rigidBody_->velocity();
    const engine::Vector3 eased = CartRules::LimitVelocity(
        v, limit, settings_.gearLength, isReversing, isBraking, engine().time().deltaTime);
    if (!(eased == v)) rigidBody_->SetVelocity(eased);
}

void CartController::ApplyLocalPositionToVisuals(engine::WheelCollider& wheel,
                                                 engine::GameObject& tire) {
    const engine::WheelPose pose = wheel.GetWorldPose();
    engine::Transform& t = tire.transform();
    t.SetPosition(pose.position);
    const float rpm = wheel.rpm();
    // The spin is shown, not simulated: a fixed turn per step (600 × step
    // time radians) once the wheel turns fast either way.
    static const float degrees =
        600 * engine::Time::fixedDeltaTime * 180 / std::numbers::pi_v<float>;
    static const engine::Quaternion aboutLeft =
        engine::Quaternion::AngleAxis(degrees, -engine::Vector3::Right());
    static const engine::Quaternion aboutRight =
        engine::Quaternion::AngleAxis(degrees, engine::Vector3::Right());
    if (rpm > 300) {
        t.SetRotation(t.rotation() * aboutLeft);
    } else if (rpm < -300) {
        t.SetRotation(t.rotation() * aboutRight);
    } else {
        t.SetRotation(pose.rotation);
    }
}

}  // namespace Controller
