#pragma once

namespace Controller {

struct BodyLevel;
struct EngineLevel;
struct TireLevel;
struct AfterBurnerLevel;

// The tuning of one racing cart: what every cart shares, and what the four
// levels it is built with give it. Made once, when the cart is made, and
// fixed for its life; what changes during a race (durability left, fuel,
// the controls held) is the cart's state in CartController.
struct CartSettings {
    // Shared by every cart.
    float gearLength = 3;          // display speed per m/s; > 0
    float maxBodyTorque = 23000;   // N·m about the cart's x axis at full tilt; >= 0
    float brakeForce = 400;        // N·m on each wheel while braking or held at the start; >= 0
    float boostForce = 35000;      // N along the cart's forward axis while boosting; >= 0
    float maxFuelLevel = 1000;     // fuel units, the tank; > 0
    float maxAngularVelocity = 6;  // rad/s, the body's spin limit; > 0

    // From the levels.
    float maxDurability = 0;   // durability points, the body's `Durability`; > 0
    float maxSpeed = 0;        // display speed without afterburner, the engine's `MaxSpeed`; > 0
    float maxMotorTorque = 0;  // N, the drive force on full grip, the engine's `MaxTorque`; >= 0
    float maxJumpForce = 0;    // m/s added upward by a jump, the tire's `JumpForce`; >= 0
    float startingFuel = 0;    // fuel units, the afterburner's `StartingFuel`; 0 to `maxFuelLevel`
    // Display speed added to `maxSpeed` while the boost fires, the
    // afterburner's `MaxSpeedIncrease`; >= 0.
    float maxSpeedIncrease = 0;

    // The settings of a cart built with these four levels.
    static CartSettings ForLevels(const BodyLevel& body, const EngineLevel& engine,
                                  const TireLevel& tire, const AfterBurnerLevel& afterBurner);
};

}  // namespace Controller
