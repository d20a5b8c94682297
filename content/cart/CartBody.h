#pragma once

#include "content/cart/CartTemplates.h"
#include "engine/GameObject.h"
#include "engine/effects/ParticleSystem.h"

// What the player's cart template and the challenger's build alike.
namespace content::cart {

// The box collider of the body and the two long capsules the wreck lies
// on, switched off until the explosion.
void AddCartColliders(engine::GameObject& root, const CartBuildSettings& s);

// The tags by which the race finds each cart's effects.
struct CartEffectTags {
    const char* durabilitySmoke;
    const char* explosion;
    const char* frontTireDust;
    const char* backTireDust;
    const char* jump;
};

// The children "DurabilitySmoke" (emitting but transparent: the damage sets
// its alpha), "Explosion", "FrontTireParticles", "BackTireParticles" and
// "JumpParticles", each waiting for the cart to play it. Returns the smoke.
engine::ParticleSystem& AddCartEffects(engine::GameObject& root, const CartBuildSettings& s,
                                       const CartEffectTags& tags);

}  // namespace content::cart
