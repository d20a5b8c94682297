/*
 * Turns the cart's state and settings into forces, torques, volumes, pitches and yes-or-no
 * decisions by plain arithmetic. The functions keep no state and touch no engine objects, so the
 * same arguments give the same result. Callers measure the cart, pass the numbers in and apply
 * what comes back; for eased values they also store the result and hand it in again on the next
 * step. Divisors such as step times, maximum speeds and the warning level are not checked here and
 * must not be 0.
 */
#include "cart/CartRules.h"

#include <algorithm>
#include <cmath>

namespace Controller::CartRules {

// The negative divisor also turns the value downwards: 98 gives -9, and anything from -9 to 9
// gives 0.
float GravityFromTenths(int planetGravityTimesTenInt) {
    // Whole-number division first: the tenths are dropped, not rounded.
    return static_cast<float>(planetGravityTimesTenInt / -10);
}

// Four wheels down give 1, two give 0.5 and none give 0, so an airborne cart gets no push from
// ChooseDrive.
float GroundedShare(int wheelsTouching) { return 0.25f * static_cast<float>(wheelsTouching); }

// The accelerator wins over the stop button. With maxMotorTorque 1000 and two wheels down, driving
// pushes with 500, or 250 while boosting; braking gives -750 and reversing -375.
DriveOutput ChooseDrive(const CartSettings& settings, const DriveInput& in) {
    const float share = GroundedShare(in.wheelsTouching);
    DriveOutput out;
    if (in.isDriving) {
        out.state = DriveState::Driving;
        out.motorTorque = 200;
        out.brakeTorque = 0;
        out.forceZ = settings.maxMotorTorque * (in.isBoosting ? 0.5f * share : share);
    } else if (in.stopButtonPressed && in.velocityZ > 0) {
        out.state = DriveState::Braking;
        out.motorTorque = 0;
        out.brakeTorque = settings.brakeForce;
        out.isBraking = true;
        out.forceZ = -1.5f * settings.maxMotorTorque * share;
    } else if (in.stopButtonPressed) {
        // Reached once the cart no longer moves forward, so holding the stop button first brakes
        // it and then backs it up.
        out.state = DriveState::Reversing;
        out.motorTorque = -200;
        out.brakeTorque = 0;
        out.isReversing = true;
        out.forceZ = -0.75f * settings.maxMotorTorque * share;
    } else {
        out.state = DriveState::Coasting;
        // A tiny torque keeps the wheels' motors engaged without pushing.
        out.motorTorque = 0.01f;
        out.brakeTorque = 0;
    }
    // Comes last so that it overrides any choice above. Only torque, brake and force change; the
    // state and the braking and reversing flags still reflect the controls.
    if (in.isHeldAtStart) {
        out.brakeTorque = settings.brakeForce;
        out.motorTorque = 0;
        out.forceZ = 0;
    }
    return out;
}

// The full tilt applies only in the air; a single touching wheel already halves it.
float TiltTorque(float bodyTorque, int wheelsTouching) {
    return wheelsTouching > 0 ? 0.5f * bodyTorque : bodyTorque;
}

// With limit 100 and gearLength 2, the target is 50. A z of 60 at a frame time of 0.02 s has a
// blend of 0.03 and eases to 59.7, so excess speed bleeds off gradually instead of being cut.
engine::Vector3 LimitVelocity(engine::Vector3 v, float limit, float gearLength, bool isReversing,
                              bool isBraking, float frameTime) {
    const float target = (isReversing ? -limit : limit) / gearLength;
    // The cap keeps a long frame from carrying the velocity past its target.
    const float blend = std::min(1.0f, 1.5f * frameTime);
    // Each component is tested against the velocity as first read, and each
    // blend starts from what the previous one left.
    const engine::Vector3 read = v;
    if (read.x * gearLength > limit) v = engine::Vector3::Lerp(v, {target, v.y, v.z}, blend);
    if (read.y * gearLength > limit) v = engine::Vector3::Lerp(v, {v.x, target, v.z}, blend);
    if (read.z * gearLength > limit && !isBraking)
        v = engine::Vector3::Lerp(v, {v.x, v.y, target}, blend);
    return v;
}

BoostBurn BurnBoost(float boostForce, bool isCountingDown) {
    return isCountingDown ? BoostBurn{0.33f, 0} : BoostBurn{2.5f, boostForce};
}

// Whether the afterburner relights is decided from the level before the pickup. With 90 in a tank
// of 100, a pickup of 20 is consumed and the level stops at 100. A tank at exactly the maximum
// still consumes it.
FuelPickup PickUpFuel(float fuelLevel, float amount, float maxFuelLevel) {
    FuelPickup result;
    result.relightsAfterburner = fuelLevel <= 0;
    if (fuelLevel <= maxFuelLevel) {
        fuelLevel += amount;
        result.isConsumed = true;
    }
    result.fuelLevel = std::min(fuelLevel, maxFuelLevel);
    return result;
}

bool CanJump(int wheelsTouching) { return wheelsTouching >= 2; }

// Impulse divided by time is the mean force over the step, here scaled down to thousands.
float ImpactStrength(float impulseMagnitude, float stepTime) {
    return impulseMagnitude / stepTime / 1000;
}

bool IsImpactFelt(float strength) { return strength > 500; }

// Full effect is reached at 3000. As felt hits are above 500, their share starts just over one
// sixth.
float ImpactShare(float strength) { return std::min(strength / 3000, 1.0f); }

DamageLook LookOfDamage(float currentDurability, float durabilityStartWarning,
                        float durabilityMaxSmokeAlpha) {
    // With a warning level of 1000 and 250 left, d is 0.75: volume 0.3 and three quarters of the
    // maximum alpha. Below zero durability d passes 1, which the alpha caps but the volume does
    // not.
    const float d = 1 - currentDurability / durabilityStartWarning;
    return {0.4f * d, std::min(d, 1.0f) * durabilityMaxSmokeAlpha};
}

// Ranges from 0.2 for a hop to 0.8 from seven seconds on; 3.5 seconds give 0.5.
float LandingVolume(float secondsInAir) { return 0.2f + 0.6f * std::min(secondsInAir / 7, 1.0f); }

EngineSound EaseEngineSound(EngineSound current, bool isDriving, float stepTime) {
    const EngineSound target = isDriving ? EngineSound{0.15f, 1.25f} : EngineSound{0.05f, 0.75f};
    // The step time itself is the fraction closed: a step of 0.02 s covers 2% of the gap, so a
    // volume of 0.05 moves to 0.052 when the accelerator goes down.
    return {current.volume + (target.volume - current.volume) * stepTime,
            current.pitch + (target.pitch - current.pitch) * stepTime};
}

float TireLoopVolume(float displaySpeed, float maxSpeed, int wheelsTouching) {
    return wheelsTouching > 0 ? 0.5f * displaySpeed / maxSpeed : 0.0f;
}

float EngineLoad(bool isDriving, bool isBoosting) {
    if (isBoosting) return 1.3f;
    return isDriving ? 1.0f : 0.15f;
}

// At rate 5, a step of 0.02 s closes a tenth of the gap. From 0.2 s on the cap applies and the
// result lands on the target without overshooting.
float Ease(float current, float target, float rate, float stepTime) {
    return current + (target - current) * std::min(1.0f, rate * stepTime);
}

// The two volumes always add up to the total, and brightness only shares it out. At full speed and
// load 1 the pitch is 2.2, the total 0.34 and the brightness 0.95, which leaves the dark loop
// about 0.017 and the bright one 0.323.
EngineTone EngineToneFor(float speedShare, float load) {
    const float speed = std::clamp(speedShare, 0.0f, 1.0f);
    const float work = std::clamp(load, 0.0f, 1.3f);
    EngineTone tone;
    // Idle near 0.6 of the clips' note; flat out and boosting about 2.3.
    tone.pitch = 0.6f + 1.3f * std::pow(speed, 0.8f) + 0.3f * work;
    const float volume = 0.12f + 0.16f * work + 0.06f * speed;
    const float brightness = std::clamp(0.1f + 0.45f * speed + 0.4f * work, 0.0f, 1.0f);
    tone.darkVolume = volume * (1 - brightness);
    tone.brightVolume = volume * brightness;
    return tone;
}

SurfaceSound SurfaceSoundFor(float speedShare, int wheelsTouching) {
    const float speed = std::clamp(speedShare, 0.0f, 1.0f);
    if (wheelsTouching <= 0) return {0, 1};
    // Two wheels down at full speed give volume 0.225 and pitch 1.35.
    return {0.45f * speed * static_cast<float>(std::min(wheelsTouching, 4)) / 4,
            0.75f + 0.6f * speed};
}

float SkidVolume(float slip, int wheelsTouching) {
    if (wheelsTouching <= 0) return 0;
    // Slip up to 0.3 is silent and 0.6 reaches the full 0.5; 0.45 lies midway and gives 0.25.
    return 0.5f * std::clamp((std::abs(slip) - 0.3f) / 0.3f, 0.0f, 1.0f);
}

bool IsSkidding(float displaySpeed, bool isBraking, float velocityZ) {
    return displaySpeed >= 20 && isBraking && velocityZ >= 0;
}

// One lifted wheel stops the dust of the whole axle, even in a skid.
bool AxleDusts(bool leftDown, bool rightDown, float leftWheelRpm, bool isSkidding) {
    return leftDown && rightDown && (leftWheelRpm >= 500 || leftWheelRpm <= -500 || isSkidding);
}

}  // namespace Controller::CartRules
