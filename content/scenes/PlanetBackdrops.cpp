// The six planets' stages under the garage's and the lobby's carts: each
// planet's place from the hub, small enough to stand a cart on.
#include "content/scenes/PlanetBackdrops.h"

#include <cmath>
#include <string_view>

#include "content/scenes/HubPlaces.h"
#include "engine/Scene.h"
#include "engine/render/MeshRenderer.h"

namespace content {

namespace {
using engine::Vector3;

constexpr std::pair<const char*, const char*> kStages[] = {
    {"IceScene", "ICE"},       {"SandScene", "SAND"}, {"MoonScene", "MOON"},
    {"PoisonScene", "POISON"}, {"MarsScene", "MARS"}, {"RingScene", "RING"},
};
// The hub's place, drawn smaller: its globe about 90 m across under the
// carts, its rocks and ice close behind them, its sky a hundred metres off.
constexpr float kPlaceScale = 0.3f;
constexpr float kSkyBodyLowering = 0.12f;  // share of their height over the globe kept
// The stage's sun lights the carts from the camera's side, so the moons and
// giants behind them would show their night side: they glow, as the bright
// bodies of the sky they are, and keep some of the sun's shading.
constexpr float kSkyBodyGlow = 0.6f;

bool IsSkyBody(std::string_view name) {
    return name.starts_with("SkyBody") || name == "Planet" || name == "Ring";
}
void Glow(engine::GameObject& body) {
    if (auto* r = body.GetComponent<engine::MeshRenderer>(); r && r->material)
        r->material->emission = kSkyBodyGlow;
    for (const auto& part : body.children()) Glow(*part);
}
}  // namespace

void BuildPlanetBackdrops(engine::GameObject& parent, Vector3 stageCentre, float facingYaw) {
    for (const auto& [name, planetId] : kStages) {
        engine::GameObject& stage = parent.AddChild(name);
        // The globe's top under the carts; the place looks away from the camera.
        stage.transform().SetLocalPosition(stageCentre +
                                           Vector3{0, -PlaceGlobeTop() * kPlaceScale, 0});
        stage.transform().SetLocalEulerAngles({0, facingYaw, 0});
        BuildPlanetPlace(stage, planetId, FeatureSide::BeyondRoot);
        // A transform scales its children's offsets but not its
        // grandchildren's, so the place shrinks one level down: each of its
        // parts, whose own pieces then follow.
        for (const auto& part : stage.children()) {
            engine::Transform& t = part->transform();
            Vector3 at = t.localPosition() * kPlaceScale;
            // The stage's camera looks down at the carts: the moons and
            // giants hang lower, where it sees them whole.
            if (IsSkyBody(part->name())) {
                at.y *= kSkyBodyLowering;
                // On the right, the side the garage's panels leave open.
                at.x = std::abs(at.x);
                Glow(*part);
            }
            t.SetLocalPosition(at);
            t.SetLocalScale(t.localScale() * kPlaceScale);
        }
    }
}

engine::GameObject& BuildDisplayCart(engine::Scene& scene, std::string name) {
    engine::GameObject& cart = scene.CreateRoot(std::move(name));
    engine::GameObject& wheels = cart.AddChild("TireColliderTransform");
    const std::pair<const char*, Vector3> corners[] = {{"TCFrontLeft", {-0.8f, 0.4f, 1.05f}},
                                                       {"TCFrontRight", {0.8f, 0.4f, 1.05f}},
                                                       {"TCBackLeft", {-0.8f, 0.4f, -1.05f}},
                                                       {"TCBackRight", {0.8f, 0.4f, -1.05f}}};
    for (const auto& [wheel, at] : corners) wheels.AddChild(wheel).transform().SetLocalPosition(at);
    cart.AddChild("TireMeshTransform");
    return cart;
}

}  // namespace content
