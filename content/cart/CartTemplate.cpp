// The racing cart template "cart_root" and the particles it makes.
#include "cart/CartController.h"
#include "content/cart/CartBody.h"
#include "content/cart/CartTemplates.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/WheelCollider.h"

namespace content::cart {

namespace {
// Hangs four wheel colliders under one child and hands their pointers to the controller, so the
// controller must already exist. With the default settings the back right wheel lands at (0.8,
// 0.65, -1.05).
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
    // Pairs the wheels by index, left before right and front axle first, so the order of `corners`
    // must not change without changing this too.
    cart.axleInfos = {{made[0], made[1], false, s.frontMotor},
                      {made[2], made[3], false, s.backMotor}};
    // Left without children here; SuspensionLook finds it by this exact name under the body's
    // parent.
    root.AddChild("TireMeshTransform");
}

void BuildCart(engine::GameObject& root, const CartBuildSettings& s) {
    root.AddComponent<engine::Rigidbody>(s.body);
    AddCartColliders(root, s);
    auto& cart = root.AddComponent<Controller::CartController>();
    cart.collisionParticlesTemplate = kImpactParticlesTemplate;
    cart.slideParticlesTemplate = kSlideParticlesTemplate;
    root.AddChild("CenterOfMass").transform().SetLocalPosition(s.centerOfMass);
    AddWheels(root, cart, s);
    auto& smoke = AddCartEffects(root, s,
                                 {.durabilitySmoke = "RacingDurabilitySmoke",
                                  .explosion = "Explosion",
                                  .frontTireDust = "RacingFrontTireParticle",
                                  .backTireDust = "RacingBackTireParticle",
                                  .jump = "Jump"});
    // Applies to this cart only: the challenger calls the same AddCartEffects but ignores the
    // returned smoke system.
    smoke.emission.rateOverTime = 12;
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
    // With the steady rate at zero, this burst entry is the only source of sparks.
    sparks.emission.bursts = {{0, 20}};
}

void BuildSlideParticles(engine::GameObject& root) {
    auto& grit = root.AddChild("Grit").AddComponent<engine::ParticleSystem>();
    // The tag sits on the child that holds the particle system, not on the template's root.
    grit.gameObject().SetTag("SlideParticle");
    grit.playOnAwake = false;
    grit.startSpeed = {1, 3};
    grit.startLifetime = {0.3f, 0.6f};
    // Half a unit up for each unit along -z, about 27 degrees above level; AddWheels puts the back
    // wheels on the -z side.
    grit.direction = {0, 0.5f, -1};
    grit.emission.rateOverTime = 30;
}
}  // namespace

// The cart's builder captures the settings by value because it can run after this call has
// returned, when a defaulted `settings` argument no longer exists.
void RegisterCartTemplate(engine::Engine& engine, const CartBuildSettings& settings) {
    engine.RegisterTemplate("cart_root",
                            [settings](engine::GameObject& root) { BuildCart(root, settings); });
    engine.RegisterTemplate(kImpactParticlesTemplate, BuildImpactParticles);
    engine.RegisterTemplate(kSlideParticlesTemplate, BuildSlideParticles);
}

}  // namespace content::cart
