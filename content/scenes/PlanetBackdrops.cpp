// The six planets' stages under the garage's and the lobby's carts: each
// planet's place from the hub, small enough to stand a cart on.
#include "content/scenes/PlanetBackdrops.h"

#include <string_view>

#include "content/scenes/HubPlaces.h"
#include "engine/Scene.h"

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
constexpr float kSkyBodyLowering = 0.45f;  // share of their height over the globe kept

bool IsSkyBody(std::string_view name) {
    return name.starts_with("SkyBody") || name == "Planet" || name == "Ring";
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
            if (IsSkyBody(part->name())) at.y *= kSkyBodyLowering;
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
