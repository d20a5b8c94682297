/*
 * Fits a cart's root object with its colliders and its particle effects, placed and sized from the
 * build settings. An effect starts as a silent child object and is then given its look; the
 * one-shot effects are also turned into bursts. The smoke is the exception, as it emits from the
 * start and is returned to the caller.
 */
#include "content/cart/CartBody.h"

#include <string>

#include "engine/physics/Colliders.h"

namespace content::cart {

namespace {
using engine::Vector3;

constexpr float kGroundY = 0.05f;  // m above the cart's root, where dust and jump puffs start

// A particle effect that waits for the cart to start it.
engine::ParticleSystem& AddEffect(engine::GameObject& parent, std::string name, std::string tag,
                                  Vector3 at) {
    engine::GameObject& o = parent.AddChild(std::move(name));
    o.SetTag(std::move(tag));
    o.transform().SetLocalPosition(at);
    auto& p = o.AddComponent<engine::ParticleSystem>();
    p.playOnAwake = false;
    p.emission.enabled = false;
    return p;
}

// A burst that plays once per start.
void MakeBurst(engine::ParticleSystem& p, float duration, int count) {
    p.loop = false;
    p.duration = duration;
    // With no steady rate the burst at time zero is the sole source, so a start gives exactly
    // count particles.
    p.emission.rateOverTime = 0;
    p.emission.bursts = {{0, count}};
}
}  // namespace

void AddCartColliders(engine::GameObject& root, const CartBuildSettings& s) {
    auto& box = root.AddComponent<engine::BoxCollider>(s.bodySize);
    box.SetCenter({0, s.bodyCentreY, 0});
    for (float x : {-0.45f, 0.45f}) {
        auto& capsule = root.AddComponent<engine::CapsuleCollider>(0.3f, s.bodySize.z,
                                                                   engine::CapsuleDirection::Z);
        capsule.SetCenter({x, s.bodyCentreY - 0.2f, 0});
        // The capsules are created now but disabled, so that until they are switched on the box
        // alone collides.
        capsule.SetEnabled(false);
    }
}

engine::ParticleSystem& AddCartEffects(engine::GameObject& root, const CartBuildSettings& s,
                                       const CartEffectTags& tags) {
    auto& smoke =
        AddEffect(root, "DurabilitySmoke", tags.durabilitySmoke, {0, s.bodyCentreY + 0.4f, 0.6f});
    smoke.startColor = {0.25f, 0.25f, 0.25f, 0};
    // Undoes the silence set by AddEffect. The start colour has zero alpha, so the particles stay
    // unseen until that is raised.
    smoke.emission.enabled = true;
    smoke.startSize = {0.6f, 1.4f};
    smoke.startLifetime = {1.0f, 2.0f};

    auto& explosion = AddEffect(root, "Explosion", tags.explosion, {0, s.bodyCentreY, 0});
    explosion.startColor = {1.0f, 0.55f, 0.15f, 1};
    explosion.startSize = {1.0f, 3.0f};
    explosion.startSpeed = {4, 10};
    explosion.coneAngle = 80;
    MakeBurst(explosion, 1.5f, 60);

    const struct {
        const char* name;
        const char* tag;
        float z;
    } dusts[] = {{"FrontTireParticles", tags.frontTireDust, s.wheelZ},
                 {"BackTireParticles", tags.backTireDust, -s.wheelZ}};
    for (const auto& d : dusts) {
        // One emitter on the centre line serves both wheels of an axle, 0.45 behind it.
        // Subtracting works for both, since backwards is -z at either end.
        auto& dust = AddEffect(root, d.name, d.tag, {0, kGroundY, d.z - 0.45f});
        dust.startSize = {0.3f, 0.8f};
        dust.startLifetime = {0.4f, 0.9f};
        dust.direction = {0, 0.6f, -1};
        // Sets the rate for later; emission itself is still off.
        dust.emission.rateOverTime = 40;
    }

    auto& jump = AddEffect(root, "JumpParticles", tags.jump, {0, kGroundY, 0});
    jump.startColor = {0.9f, 0.9f, 1.0f, 0.8f};
    jump.coneAngle = 70;
    MakeBurst(jump, 0.5f, 25);
    return smoke;
}

}  // namespace content::cart
