#pragma once

#include <functional>
#include <memory>

#include "core/Catalogue.h"
#include "engine/Engine.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelColliderSettings.h"
#include "engine/render/MeshRenderer.h"

namespace content::cart {

// The physical cart: tuned so that the weakest engine climbs the ice hills,
// a boost runs the cart to about twice its top speed, and a hit above
// strength 500 (an impulse of 10 000 N·s in one 0.02 s step, a 10 m/s stop)
// costs durability.
struct CartBuildSettings {
    engine::RigidbodySettings body{
        .mass = 1000, .drag = 0.02f, .angularDrag = 0.5f, .continuousCollision = true};
    engine::WheelColliderSettings wheel{.radius = 0.4f,
                                        .suspensionDistance = 0.3f,
                                        .spring = 45000,
                                        .damper = 5500,
                                        .forwardFriction = 1.2f,
                                        .sidewaysFriction = 1.2f};
    engine::Vector3 bodySize{1.3f, 0.55f, 2.5f};  // m, the box collider
    float bodyCentreY = 0.8f;                     // m above the cart's root
    float wheelMountY = 0.65f;            // m: top of the suspension; the root sits on the ground
    float wheelX = 0.8f, wheelZ = 1.05f;  // m from the middle
    engine::Vector3 centerOfMass{0, 0.35f, 0.05f};
    bool frontMotor = true, backMotor = true;
};

// Shared looks: changing one recolours every part drawn with it. `plain`
// is white, for shapes that carry their own colours (the driver, glass).
struct CartLook {
    std::shared_ptr<engine::Material> mainBody, secondaryBody, rim, tire, engine, flame, plain;
};
CartLook MakeCartLook(engine::Color mainBody, engine::Color secondaryBody);

// Registers "cart_root" (the player's racing cart: rigid body, box and wreck
// capsules, CartController, "CenterOfMass", "TireColliderTransform" with the
// four "TC..." wheels, "TireMeshTransform", smoke, explosion, dust and jump
// particles) and the particle templates it makes during a race.
void RegisterCartTemplate(engine::Engine& engine, const CartBuildSettings& settings = {});

// What a tire template carries besides its look, given the wheel's radius
// in the tire's own units (before the race set-up scales it).
using TireExtras = std::function<void(engine::GameObject& tire, float radius)>;

// Registers the part templates every level of the catalogue names: bodies,
// engines, afterburners (children with flames) and left and right tires,
// in the player's look for the player's lists and the challenger's for the
// challenger's. The challenger's tires get `challengerTireExtras` too (the
// playback's ground contact).
void RegisterPartTemplates(engine::Engine& engine, const Controller::Catalogue& catalogue,
                           const CartLook& player, const CartLook& challenger,
                           const TireExtras& challengerTireExtras = {});

// Template names of the particles the cart makes on hits and scrapes.
inline constexpr const char* kImpactParticlesTemplate = "CartImpactParticles";
inline constexpr const char* kSlideParticlesTemplate = "CartSlideParticles";

}  // namespace content::cart
