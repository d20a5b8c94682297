#pragma once

#include "cart/CartSettings.h"
#include "engine/math/Vector3.h"

// The cart's rules as plain arithmetic, so that the numbers the game is
// tuned by can be checked without a physics world. CartController applies
// them to its rigid body, wheels, particles and sounds.
namespace Controller::CartRules {

// World gravity along y from a planet's gravity in tenths: the whole part
// only, truncated toward zero (37 gives -3, 98 gives -9).
float GravityFromTenths(int planetGravityTimesTenInt);

// 0.25 for each of the four wheels on the ground.
float GroundedShare(int wheelsTouching);

enum class DriveState { Driving, Braking, Reversing, Coasting };

struct DriveInput {
    bool isDriving = false;
    bool stopButtonPressed = false;
    bool isBoosting = false;
    float velocityZ = 0;  // m/s, world
    int wheelsTouching = 0;
    // The countdown runs or the race awaits its start: the cart is braked
    // and pushed by nothing until "GO".
    bool isHeldAtStart = false;
};

struct DriveOutput {
    DriveState state = DriveState::Coasting;
    float motorTorque = 0;  // for the wheels of motor axles, next step
    // Brake torque for all four wheels; a coasting cart only releases brakes
    // that are on (the cart checks the front-left wheel).
    float brakeTorque = 0;
    bool isBraking = false;
    bool isReversing = false;
    float forceZ = 0;  // N, world z, added this step
};

// Which of driving, braking, reversing or coasting is in force, and what it
// pushes (`maxMotorTorque` scaled) and brakes (`brakeForce`); a cart held at
// the start keeps the push but is braked and loses its motor.
DriveOutput ChooseDrive(const CartSettings& settings, const DriveInput& input);

// The tilt torque about the cart's x axis: halved while any wheel is down.
float TiltTorque(float bodyTorque, int wheelsTouching);

// Eases each velocity component whose display speed is above `limit`
// toward limit / gearLength (negated while reversing), by
// min(1, 1.5 × frameTime); the forward component is left alone while
// braking. Components below the limit, backward ones included, are kept.
engine::Vector3 LimitVelocity(engine::Vector3 velocity, float limit, float gearLength,
                              bool isReversing, bool isBraking, float frameTime);

// What one physics step of a held boost burns and pushes. During the
// countdown it revs: a third of the burn and no push, since nothing may
// move the cart before "GO".
struct BoostBurn {
    float fuel = 0;  // fuel used this step
    float push = 0;  // N along the cart's forward axis
};
BoostBurn BurnBoost(float boostForce, bool isCountingDown);

struct FuelPickup {
    bool relightsAfterburner = false;  // the tank was empty: boost-on sound, afterburner shown
    bool isConsumed = false;           // the pick-up is taken (and destroyed)
    float fuelLevel = 0;               // the tank afterwards, never above the tank size
};
FuelPickup PickUpFuel(float fuelLevel, float amount, float maxFuelLevel);

// A jump needs two wheels on the ground.
bool CanJump(int wheelsTouching);

// Strength of a hit: impulse (N·s) / step time / 1000. Only strengths
// above 500 cost durability.
float ImpactStrength(float impulseMagnitude, float stepTime);
bool IsImpactFelt(float strength);
// Crash sound volume and impact-particle share: strength / 3000, at most 1.
float ImpactShare(float strength);

// Durability warning: d = 1 - durability / warning level.
struct DamageLook {
    float damagedLoopVolume = 0;  // 0.4 × d
    float smokeAlpha = 0;         // min(d, 1) × the smoke's opacity at zero durability
};
DamageLook LookOfDamage(float currentDurability, float durabilityStartWarning,
                        float durabilityMaxSmokeAlpha);

// The landing sound's volume after `secondsInAir` with no wheel down.
float LandingVolume(float secondsInAir);

// Engine loop easing per physics step: toward 0.15 / 1.25 with the
// accelerator held, else 0.05 / 0.75, by the step time.
struct EngineSound {
    float volume = 0;
    float pitch = 0;
};
EngineSound EaseEngineSound(EngineSound current, bool isDriving, float stepTime);

// The tire loop follows the speed while any wheel is down.
float TireLoopVolume(float displaySpeed, float maxSpeed, int wheelsTouching);

// How hard the engine works, 0..1.3: 0.15 coasting, 1 on the accelerator,
// 1.3 with the afterburner firing too.
float EngineLoad(bool isDriving, bool isBoosting);
// Moves `current` toward `target` at `rate` of the difference a second.
float Ease(float current, float target, float rate, float stepTime);
// The engine's tone beside the loop above: its pitch climbs with the speed
// (share of the top speed, 0..1) and the load, and as both rise the bright
// layer, rich in high harmonics, takes over from the dark one. Volumes 0..1,
// pitch a factor of the clips' own.
struct EngineTone {
    float pitch = 1;
    float darkVolume = 0, brightVolume = 0;
};
EngineTone EngineToneFor(float speedShare, float load);

// The planet's surface under the rolling tires (its own loop per planet):
// louder and higher with the speed share while any wheel is down, silent in
// the air.
struct SurfaceSound {
    float volume = 0;
    float pitch = 1;
};
SurfaceSound SurfaceSoundFor(float speedShare, int wheelsTouching);
// The tires' squeal as they lose grip: `slip` is the largest grip asked of a
// grounded wheel as a share of what its load gives (beyond 1 it slides).
// Silent below 0.3 (rolling and driving ask about 0.2), at 0.5 from 0.6
// (braking hard at speed asks about 0.45), and in the air.
float SkidVolume(float slip, int wheelsTouching);

// Dust from an axle: both its wheels down, and the wheel turning fast or
// the cart skidding (braking forward at display speed 20 or more).
bool IsSkidding(float displaySpeed, bool isBraking, float velocityZ);
bool AxleDusts(bool leftDown, bool rightDown, float leftWheelRpm, bool isSkidding);

}  // namespace Controller::CartRules
