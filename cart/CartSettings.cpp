/*
 * Builds a cart's settings by copying figures from its four levels over a default-constructed
 * object, so gear length, brake force, tank size and the other shared values keep the defaults
 * from the header.
 */
#include "cart/CartSettings.h"

#include "core/CatalogueLevels.h"

namespace Controller {

CartSettings CartSettings::ForLevels(const BodyLevel& body, const EngineLevel& engine,
                                     const TireLevel& tire, const AfterBurnerLevel& afterBurner) {
    CartSettings settings;
    settings.maxDurability = static_cast<float>(body.Durability);
    settings.maxSpeed = engine.MaxSpeed;
    settings.maxMotorTorque = engine.MaxTorque;
    settings.maxJumpForce = tire.JumpForce;
    settings.startingFuel = static_cast<float>(afterBurner.StartingFuel);
    settings.maxSpeedIncrease = afterBurner.MaxSpeedIncrease;
    return settings;
}

}  // namespace Controller
