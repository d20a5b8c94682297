#include "content/challenger/ChallengerTemplates.h"

#include <string>

#include "engine/effects/ParticleSystem.h"
#include "engine/effects/ParticleTrail.h"
#include "engine/physics/Colliders.h"
#include "engine/render/MeshRenderer.h"
#include "replay/playback/ChallengerBoost.h"
#include "replay/playback/ChallengerCollisionController.h"
#include "replay/playback/ChallengerTire.h"

namespace content::challenger {

namespace {
using engine::Vector3;

constexpr float kPickupSize = 1.6f;        // m, edge of the trigger cube, as in the player's lane
constexpr float kTireContactMargin = 1.1f;  // trigger radius per wheel radius: steady contact on the ground
constexpr float kGroundY = 0.05f;          // m above the cart's root, where dust and jump puffs start

// An effect that waits for the playback to start it.
engine::ParticleSystem& AddEffect(engine::GameObject& parent, std::string name, std::string tag, Vector3 at) {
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
    p.emission.rateOverTime = 0;
    p.emission.bursts = {{0, count}};
}

void AddEffects(engine::GameObject& root, const cart::CartBuildSettings& s) {
    // Starts transparent: the playback sets the alpha from the durability samples.
    auto& smoke = AddEffect(root, "DurabilitySmoke", "RacingChallengerDurabilitySmoke",
                            {0, s.bodyCentreY + 0.4f, 0.6f});
    smoke.startColor = {0.25f, 0.25f, 0.25f, 0};
    smoke.emission.enabled = true;
    smoke.startSize = {0.6f, 1.4f};
    smoke.startLifetime = {1.0f, 2.0f};

    auto& explosion = AddEffect(root, "Explosion", "ChallengerExplosion", {0, s.bodyCentreY, 0});
    explosion.startColor = {1.0f, 0.55f, 0.15f, 1};
    explosion.startSize = {1.0f, 3.0f};
    explosion.startSpeed = {4, 10};
    explosion.coneAngle = 80;
    MakeBurst(explosion, 1.5f, 60);

    auto& jump = AddEffect(root, "JumpParticles", "ChallengerJump", {0, kGroundY, 0});
    jump.startColor = {0.9f, 0.9f, 1.0f, 0.8f};
    jump.coneAngle = 70;
    MakeBurst(jump, 0.5f, 25);

    const struct {
        const char* name;
        const char* tag;
        float z;
    } dusts[] = {{"FrontTireParticles", "RacingChallengerFrontTireParticle", s.wheelZ},
                 {"BackTireParticles", "RacingChallengerBackTireParticle", -s.wheelZ}};
    for (const auto& d : dusts) {
        auto& dust = AddEffect(root, d.name, d.tag, {0, kGroundY, d.z - 0.45f});
        dust.startSize = {0.3f, 0.8f};
        dust.startLifetime = {0.4f, 0.9f};
        dust.direction = {0, 0.6f, -1};
        dust.emission.rateOverTime = 40;
    }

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
    auto& box = root.AddComponent<engine::BoxCollider>(s.bodySize);
    box.SetCenter({0, s.bodyCentreY, 0});
    // The wreck lies on two long capsules, switched on by the explosion.
    for (float x : {-0.45f, 0.45f}) {
        auto& capsule = root.AddComponent<engine::CapsuleCollider>(0.3f, s.bodySize.z, engine::CapsuleDirection::Z);
        capsule.SetCenter({x, s.bodyCentreY - 0.2f, 0});
        capsule.SetEnabled(false);
    }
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
    return m;
}

void BuildFuel(engine::GameObject& root, std::shared_ptr<const engine::Mesh> mesh,
               std::shared_ptr<engine::Material> material) {
    root.AddComponent<engine::BoxCollider>(Vector3{kPickupSize, kPickupSize, kPickupSize}).SetTrigger(true);
    root.AddComponent<Controller::ChallengerBoost>();
    auto& renderer = root.AddComponent<engine::MeshRenderer>();
    renderer.mesh = std::move(mesh);
    renderer.material = std::move(material);
}
}  // namespace

void RegisterChallengerTemplates(engine::Engine& engine, const cart::CartBuildSettings& settings) {
    engine.RegisterTemplate(kCartTemplate,
                            [settings](engine::GameObject& root) { BuildChallengerCart(root, settings); });
    // The challenger's fuel is a paler twin of the player's.
    auto small = engine::Mesh::Sphere(0.45f);
    auto large = engine::Mesh::Sphere(0.65f);
    auto smallMaterial = FuelMaterial(kFuelSmallTemplate, {1.0f, 0.85f, 0.55f, 1});
    auto largeMaterial = FuelMaterial(kFuelLargeTemplate, {1.0f, 0.65f, 0.5f, 1});
    engine.RegisterTemplate(kFuelSmallTemplate,
                            [small, smallMaterial](engine::GameObject& root) { BuildFuel(root, small, smallMaterial); });
    engine.RegisterTemplate(kFuelLargeTemplate,
                            [large, largeMaterial](engine::GameObject& root) { BuildFuel(root, large, largeMaterial); });
}

void AddChallengerTireContact(engine::GameObject& tire, float radius) {
    tire.AddComponent<engine::Rigidbody>(engine::RigidbodySettings{.mass = 400, .useGravity = false, .sleepThreshold = 0});
    tire.AddComponent<engine::SphereCollider>(radius * kTireContactMargin).SetTrigger(true);
    tire.AddComponent<Controller::ChallengerTire>();
}

}  // namespace content::challenger
