// The racing cart template "cart_root" and the particles it makes.
#include <tuple>

#include "cart/CartController.h"
#include "content/cart/CartTemplates.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/WheelCollider.h"

namespace content::cart {

namespace {
using engine::Vector3;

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

void AddWheels(engine::GameObject& root, Controller::CartController& cart,
               const CartBuildSettings& s) {
    engine::GameObject& colliders = root.AddChild("TireColliderTransform");
    struct Corner {
        const char* name;
        float x, z;
    } corners[] = {{"TCFrontLeft", -s.wheelX, s.wheelZ},
                   {"TCFrontRight", s.wheelX, s.wheelZ},
                   {"TCBackLeft", -s.wheelX, -s.wheelZ},
                   {"TCBackRight", s.wheelX, -s.wheelZ}};
    engine::WheelCollider* made[4];
    for (int i = 0; i < 4; ++i) {
        engine::GameObject& o = colliders.AddChild(corners[i].name);
        o.transform().SetLocalPosition({corners[i].x, s.wheelMountY, corners[i].z});
        made[i] = &o.AddComponent<engine::WheelCollider>(s.wheel);
    }
    cart.axleInfos = {{made[0], made[1], false, s.frontMotor},
                      {made[2], made[3], false, s.backMotor}};
    root.AddChild("TireMeshTransform");
}

void AddEffects(engine::GameObject& root, const CartBuildSettings& s) {
    auto& smoke = AddEffect(root, "DurabilitySmoke", "RacingDurabilitySmoke",
                            {0, s.bodyCentreY + 0.4f, 0.6f});
    smoke.startColor = {0.25f, 0.25f, 0.25f, 0};
    smoke.emission.enabled = true;
    smoke.startSize = {0.6f, 1.4f};
    smoke.startLifetime = {1.0f, 2.0f};
    smoke.emission.rateOverTime = 12;

    auto& explosion = AddEffect(root, "Explosion", "Explosion", {0, s.bodyCentreY, 0});
    explosion.startColor = {1.0f, 0.55f, 0.15f, 1};
    explosion.startSize = {1.0f, 3.0f};
    explosion.startSpeed = {4, 10};
    explosion.coneAngle = 80;
    explosion.loop = false;
    explosion.duration = 1.5f;
    explosion.emission.rateOverTime = 0;
    explosion.emission.bursts = {{0, 60}};

    const float groundY = 0.05f;
    for (auto [name, tag, z] :
         {std::tuple{"FrontTireParticles", "RacingFrontTireParticle", s.wheelZ},
          std::tuple{"BackTireParticles", "RacingBackTireParticle", -s.wheelZ}}) {
        auto& dust = AddEffect(root, name, tag, {0, groundY, z - 0.45f});
        dust.startSize = {0.3f, 0.8f};
        dust.startLifetime = {0.4f, 0.9f};
        dust.direction = {0, 0.6f, -1};
        dust.emission.rateOverTime = 40;
    }
    auto& jump = AddEffect(root, "JumpParticles", "Jump", {0, groundY, 0});
    jump.startColor = {0.9f, 0.9f, 1.0f, 0.8f};
    jump.loop = false;
    jump.duration = 0.5f;
    jump.emission.rateOverTime = 0;
    jump.emission.bursts = {{0, 25}};
    jump.coneAngle = 70;
}

void BuildCart(engine::GameObject& root, const CartBuildSettings& s) {
    root.AddComponent<engine::Rigidbody>(s.body);
    auto& box = root.AddComponent<engine::BoxCollider>(s.bodySize);
    box.SetCenter({0, s.bodyCentreY, 0});
    // The wreck lies on two long capsules, switched on by the explosion.
    for (float x : {-0.45f, 0.45f}) {
        auto& capsule = root.AddComponent<engine::CapsuleCollider>(0.3f, s.bodySize.z,
                                                                   engine::CapsuleDirection::Z);
        capsule.SetCenter({x, s.bodyCentreY - 0.2f, 0});
        capsule.SetEnabled(false);
    }
    auto& cart = root.AddComponent<Controller::CartController>();
    cart.collisionParticlesTemplate = kImpactParticlesTemplate;
    cart.slideParticlesTemplate = kSlideParticlesTemplate;
    root.AddChild("CenterOfMass").transform().SetLocalPosition(s.centerOfMass);
    AddWheels(root, cart, s);
    AddEffects(root, s);
}

void BuildImpactParticles(engine::GameObject& root) {
    auto& sparks = root.AddChild("Sparks").AddComponent<engine::ParticleSystem>();
    sparks.loop = false;
    sparks.duration = 0.6f;
    sparks.playOnAwake = false;
    sparks.startSpeed = {3, 8};
    sparks.startLifetime = {0.3f, 0.7f};
    sparks.coneAngle = 60;
    sparks.emission.rateOverTime = 0;
    sparks.emission.bursts = {{0, 20}};
}

void BuildSlideParticles(engine::GameObject& root) {
    auto& grit = root.AddChild("Grit").AddComponent<engine::ParticleSystem>();
    grit.gameObject().SetTag("SlideParticle");
    grit.playOnAwake = false;
    grit.startSpeed = {1, 3};
    grit.startLifetime = {0.3f, 0.6f};
    grit.direction = {0, 0.5f, -1};
    grit.emission.rateOverTime = 30;
}
}  // namespace

void RegisterCartTemplate(engine::Engine& engine, const CartBuildSettings& settings) {
    engine.RegisterTemplate("cart_root",
                            [settings](engine::GameObject& root) { BuildCart(root, settings); });
    engine.RegisterTemplate(kImpactParticlesTemplate, BuildImpactParticles);
    engine.RegisterTemplate(kSlideParticlesTemplate, BuildSlideParticles);
}

}  // namespace content::cart
