#pragma once

#include "content/cart/CartTemplates.h"
#include "engine/Engine.h"

// The challenger's cart and fuel pick-ups: what the race builds in the
// lane x = -8 and the playback moves sample by sample.
namespace content::challenger {

// Fuel pick-up templates of the challenger's lane, twins of the track's
// "FuelSmall" and "FuelLarge" pick-ups.
inline constexpr const char* kFuelSmallTemplate = "ChallengerFuelSmall";
inline constexpr const char* kFuelLargeTemplate = "ChallengerFuelLarge";
inline constexpr const char* kCartTemplate = "challenger_cart_root";

// Registers "challenger_cart_root" and the two fuel templates. The cart is
// the player's cart's shape (the same settings) without its drive: a body
// without gravity tagged "RacingChallengerCartRoot" with the box and the
// wreck capsules, ChallengerCollisionController, "TireMeshTransform", and
// the effects the playback drives by tag: "RacingChallengerDurabilitySmoke",
// "ChallengerExplosion", "ChallengerJump", "RacingChallengerFrontTireParticle",
// "RacingChallengerBackTireParticle" and "ChallengerAirstream" (children with
// "Control" and "ControlFast" trails). Its impact and slide particles are the
// player's cart's templates.
void RegisterChallengerTemplates(engine::Engine& engine,
                                 const cart::CartBuildSettings& settings = {});

// What a challenger tire template carries besides its look: a body without
// gravity (the playback places it; the explosion throws it), a trigger
// sphere a little larger than the wheel (`radius` in the tire's own units,
// before the race set-up scales it), and ChallengerTire, which tells the
// playback when it touches the track.
void AddChallengerTireContact(engine::GameObject& tire, float radius);

}  // namespace content::challenger
