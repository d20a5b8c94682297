// The visible parts of the cart, one template per catalogue level. The
// race set-up scales bodies, engines and afterburners by (1.15, 1.15, 1.4)
// and tires by (1.5, 1.25, 1.25), so the shapes here are drawn that much
// smaller.
#include "cart/Flame.h"
#include "cart/FlameLight.h"
#include "content/cart/CartTemplates.h"
#include "engine/render/Camera.h"

namespace content::cart {

namespace {
using engine::Vector3;

constexpr Vector3 kPartScale{1.15f, 1.15f, 1.4f};
constexpr Vector3 kTireScale{1.5f, 1.25f, 1.25f};

// Size and place in cart units, divided by the scale the set-up applies.
Vector3 Unscaled(Vector3 v, Vector3 scale) { return {v.x / scale.x, v.y / scale.y, v.z / scale.z}; }

std::shared_ptr<engine::Material> MakeMaterial(std::string name, engine::Color color,
                                               float metallic = 0) {
    auto m = std::make_shared<engine::Material>();
    m->name = std::move(name);
    m->color = color;
    m->metallic = metallic;
    return m;
}

void AddBlock(engine::GameObject& parent, std::string name, Vector3 size, Vector3 at,
              std::shared_ptr<engine::Material> material) {
    engine::GameObject& o = parent.AddChild(std::move(name));
    o.transform().SetLocalPosition(Unscaled(at, kPartScale));
    auto& r = o.AddComponent<engine::MeshRenderer>();
    r.mesh = engine::Mesh::Box(Unscaled(size, kPartScale));
    r.material = std::move(material);
}

// Three tiers of three levels each; each tier looks a little bigger.
float Tier(int levelInt) { return static_cast<float>(levelInt / 3); }

void BuildBody(engine::GameObject& root, int level, const CartLook& look) {
    const float t = Tier(level);
    AddBlock(root, "Chassis", {1.3f, 0.45f + 0.05f * t, 2.5f + 0.1f * t}, {0, 0.8f, 0},
             look.mainBody);
    AddBlock(root, "Cabin", {1.0f, 0.35f, 1.0f}, {0, 1.2f + 0.03f * t, -0.2f}, look.secondaryBody);
    if (t >= 1)
        AddBlock(root, "Bumper", {1.35f, 0.2f, 0.25f}, {0, 0.65f, 1.3f + 0.05f * t},
                 look.secondaryBody);
    if (t >= 2)
        AddBlock(root, "Spoiler", {1.4f, 0.08f, 0.4f}, {0, 1.45f, -1.15f}, look.secondaryBody);
}

void BuildEngine(engine::GameObject& root, int level, const CartLook& look) {
    const float t = Tier(level);
    AddBlock(root, "Block", {0.6f + 0.1f * t, 0.3f + 0.05f * t, 0.6f}, {0, 1.15f, -0.95f},
             look.engine);
    for (int i = 0; i <= level % 3; ++i) {
        AddBlock(root, "Intake" + std::to_string(i), {0.12f, 0.2f, 0.12f},
                 {-0.2f + 0.2f * static_cast<float>(i), 1.4f + 0.03f * t, -0.95f},
                 look.secondaryBody);
    }
}

void BuildAfterburner(engine::GameObject& root, int level, const CartLook& look) {
    const int nozzles = level / 3 + 1;
    for (int i = 0; i < nozzles; ++i) {
        const float x = (static_cast<float>(i) - 0.5f * static_cast<float>(nozzles - 1)) * 0.35f;
        engine::GameObject& part = root.AddChild("Nozzle" + std::to_string(i));
        part.transform().SetLocalPosition(Unscaled({x, 0.85f, -1.35f}, kPartScale));
        auto& body = part.AddComponent<engine::MeshRenderer>();
        body.mesh = engine::Mesh::Cylinder(0.12f, 0.3f, 12);
        body.material = look.engine;
        part.transform().SetLocalEulerAngles({0, 90, 0});

        engine::GameObject& flameObject = root.AddChild("Flame" + std::to_string(i));
        flameObject.transform().SetLocalPosition(Unscaled({x, 0.85f, -1.55f}, kPartScale));
        flameObject.transform().SetLocalScale({0.5f, 0.5f, 0.3f});
        auto& flameMesh = flameObject.AddComponent<engine::MeshRenderer>();
        flameMesh.mesh = engine::Mesh::Box({0.2f, 0.2f, 0.5f});
        flameMesh.material = look.flame;
        flameObject.AddComponent<Controller::Flame>().ActiveScale = {1.0f, 1.0f,
                                                                     1.6f + 0.3f * Tier(level)};
        flameObject.AddComponent<engine::Light>().intensity = 0;
        flameObject.AddComponent<FlameLight>().ActiveIntensity = 1.5f + 0.25f * Tier(level);
    }
}

void BuildTire(engine::GameObject& root, bool isLeft, int level, const CartLook& look,
               float wheelRadius, const TireExtras& extras) {
    const float radius = wheelRadius / kTireScale.y;
    const float width = 0.3f / kTireScale.x;
    auto& tire = root.AddComponent<engine::MeshRenderer>();
    tire.mesh = engine::Mesh::Cylinder(radius, width, 20);
    tire.material = look.tire;
    // The rim shows on the outer side of the cart.
    engine::GameObject& rim = root.AddChild("Rim");
    rim.transform().SetLocalPosition({(isLeft ? -0.5f : 0.5f) * width, 0, 0});
    auto& r = rim.AddComponent<engine::MeshRenderer>();
    r.mesh = engine::Mesh::Cylinder(radius * (0.55f + 0.05f * Tier(level)), width * 0.3f, 12);
    r.material = look.rim;
    if (extras) extras(root, radius);
}

template <class List, class Build>
void RegisterLevels(engine::Engine& engine, const List& levels, Build build) {
    for (const auto& level : levels) {
        engine.RegisterTemplate(level->Template, [build, n = level->LevelInt](
                                                     engine::GameObject& root) { build(root, n); });
    }
}

void RegisterTires(engine::Engine& engine, const Controller::TireLevelList& levels,
                   const CartLook& look, float wheelRadius, const TireExtras& extras) {
    for (const auto& level : levels) {
        const int n = level->LevelInt;
        for (const bool isLeft : {true, false}) {
            engine.RegisterTemplate(
                isLeft ? level->LeftTemplate : level->RightTemplate,
                [look, n, wheelRadius, extras, isLeft](engine::GameObject& root) {
                    BuildTire(root, isLeft, n, look, wheelRadius, extras);
                });
        }
    }
}

void RegisterLook(engine::Engine& engine, const Controller::BodyLevelList& bodies,
                  const Controller::EngineLevelList& engines,
                  const Controller::AfterBurnerLevelList& burners,
                  const Controller::TireLevelList& tires, const CartLook& look,
                  const TireExtras& tireExtras) {
    RegisterLevels(engine, bodies, [look](engine::GameObject& r, int n) { BuildBody(r, n, look); });
    RegisterLevels(engine, engines,
                   [look](engine::GameObject& r, int n) { BuildEngine(r, n, look); });
    RegisterLevels(engine, burners,
                   [look](engine::GameObject& r, int n) { BuildAfterburner(r, n, look); });
    RegisterTires(engine, tires, look, CartBuildSettings{}.wheel.radius, tireExtras);
}
}  // namespace

CartLook MakeCartLook(engine::Color mainBody, engine::Color secondaryBody) {
    return {MakeMaterial("MainBody", mainBody, 0.3f),
            MakeMaterial("SecondaryBody", secondaryBody, 0.2f),
            MakeMaterial("Rim", {0.8f, 0.8f, 0.82f, 1}, 0.8f),
            MakeMaterial("Tire", {0.08f, 0.08f, 0.08f, 1}),
            MakeMaterial("Engine", {0.35f, 0.35f, 0.38f, 1}, 0.6f),
            MakeMaterial("Flame", {1.0f, 0.55f, 0.1f, 1})};
}

void RegisterPartTemplates(engine::Engine& engine, const Controller::Catalogue& catalogue,
                           const CartLook& player, const CartLook& challenger,
                           const TireExtras& challengerTireExtras) {
    RegisterLook(engine, catalogue.BodyLevels, catalogue.EngineLevels, catalogue.AfterBurnerLevels,
                 catalogue.TireLevels, player, {});
    RegisterLook(engine, catalogue.ChallengerBodyLevels, catalogue.ChallengerEngineLevels,
                 catalogue.ChallengerAfterBurnerLevels, catalogue.ChallengerTireLevels, challenger,
                 challengerTireExtras);
}

}  // namespace content::cart
