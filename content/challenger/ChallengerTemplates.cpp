#include "content/challenger/ChallengerTemplates.h"

#include <string>

#include "content/cart/CartBody.h"
#include "content/tracks/FuelCan.h"
#include "engine/effects/ParticleTrail.h"
#include "engine/physics/Colliders.h"
#include "engine/render/MeshRenderer.h"
#include "replay/playback/ChallengerBoost.h"
#include "replay/playback/ChallengerCollisionController.h"
#include "replay/playback/ChallengerTire.h"

namespace content::challenger {

namespace {
using engine::Vector3;

constexpr float kPickupSize = 1.6f;  // m, edge of the trigger cube, as in the player's lane
constexpr float kTireContactMargin =
    1.1f;  // trigger radius per wheel radius: steady contact on the ground

// The player's cart's effects under the challenger's tags, and its airstream.
void AddEffects(engine::GameObject& root, const cart::CartBuildSettings& s) {
    cart::AddCartEffects(root, s,
                         {.durabilitySmoke = "RacingChallengerDurabilitySmoke",
                          .explosion = "ChallengerExplosion",
                          .frontTireDust = "RacingChallengerFrontTireParticle",
                          .backTireDust = "RacingChallengerBackTireParticle",
                          .jump = "ChallengerJump"});

    // Streams off both sides of the body; the playback keeps them paused.
    engine::GameObject& airstream = root.AddChild("Airstream");
    airstream.SetTag("ChallengerAirstream");
    for (float x : {-s.bodySize.x / 2, s.bodySize.x / 2}) {
        engine::GameObject& side = airstream.AddChild(x < 0 ? "Left" : "Right");
        side.transform().SetLocalPosition({x, s.bodyCentreY, -s.bodySize.z / 2});
        const struct {
            const char* name;
            float width;  // m
        } trails[] = {{"Control", 0.12f}, {"ControlFast", 0.25f}};
        for (const auto& t : trails) {
            auto& trail = side.AddChild(t.name).AddComponent<engine::ParticleTrail>();
            trail.color = {1, 1, 1, 0.5f};
            trail.startWidth = t.width;
        }
    }
}

void BuildChallengerCart(engine::GameObject& root, const cart::CartBuildSettings& s) {
    root.SetTag("RacingChallengerCartRoot");
    // Placed every step rather than simulated; the explosion turns gravity on.
    engine::RigidbodySettings body = s.body;
    body.useGravity = false;
    body.sleepThreshold = 0;
    root.AddComponent<engine::Rigidbody>(body);
    cart::AddCartColliders(root, s);
    auto& contacts = root.AddComponent<Controller::ChallengerCollisionController>();
    contacts.collisionParticlesTemplate = cart::kImpactParticlesTemplate;
    contacts.slideParticlesTemplate = cart::kSlideParticlesTemplate;
    root.AddChild("TireMeshTransform");
    AddEffects(root, s);
}

std::shared_ptr<engine::Material> FuelMaterial(std::string name, engine::Color color) {
    auto m = std::make_shared<engine::Material>();
    m->name = std::move(name);
    m->color = color;
    m->emission = 0.35f;  // as the player's cans glow
    return m;
}

void BuildFuel(engine::GameObject& root, std::shared_ptr<const engine::Mesh> mesh,
               std::shared_ptr<engine::Material> material) {
    root.AddComponent<engine::BoxCollider>(Vector3{kPickupSize, kPickupSize, kPickupSize})
        .SetTrigger(true);
    root.AddComponent<Controller::ChallengerBoost>();
    auto& renderer = root.AddComponent<engine::MeshRenderer>();
    renderer.mesh = std::move(mesh);
    renderer.material = std::move(material);
}
}  // namespace

void RegisterChallengerTemplates(engine::Engine& engine, const cart::CartBuildSettings& settings) {
    engine.RegisterTemplate(kCartTemplate, [settings](engine::GameObject& root) {
        BuildChallengerCart(root, settings);
    });
    // The challenger's fuel is a paler twin of the player's.
    auto small = tracks::FuelCanMesh(1.0f);
    auto large = tracks::FuelCanMesh(1.4f);
    auto smallMaterial = FuelMaterial(kFuelSmallTemplate, {1.0f, 0.85f, 0.55f, 1});
    auto largeMaterial = FuelMaterial(kFuelLargeTemplate, {1.0f, 0.65f, 0.5f, 1});
    engine.RegisterTemplate(kFuelSmallTemplate, [small, smallMaterial](engine::GameObject& root) {
        BuildFuel(root, small, smallMaterial);
    });
    engine.RegisterTemplate(kFuelLargeTemplate, [large, largeMaterial](engine::GameObject& root) {
        BuildFuel(root, large, largeMaterial);
    });
}

void AddChallengerTireContact(engine::GameObject& tire, float radius) {
    // Only the ground counts for a tire: its trigger leaves other bodies alone.
    tire.AddComponent<engine::Rigidbody>(engine::RigidbodySettings{
        .mass = 400, .useGravity = false, .sleepThreshold = 0, .triggersSenseOnlyStatic = true});
    tire.AddComponent<engine::SphereCollider>(radius * kTireContactMargin).SetTrigger(true);
    tire.AddComponent<Controller::ChallengerTire>();
}

}  // namespace content::challenger
