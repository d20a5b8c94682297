// The six planets' stages behind the garage's and the lobby's carts.
#include "content/scenes/PlanetBackdrops.h"

#include "engine/Scene.h"
#include "engine/render/MeshRenderer.h"

namespace content {

namespace {
using engine::Color;
using engine::Vector3;

struct Backdrop {
    const char* name;
    Color ground, rock, sky;
};
constexpr Backdrop kBackdrops[] = {
    {"IceScene", {0.82f, 0.9f, 0.96f, 1}, {0.55f, 0.7f, 0.85f, 1}, {0.7f, 0.84f, 0.96f, 1}},
    {"SandScene", {0.87f, 0.72f, 0.46f, 1}, {0.7f, 0.5f, 0.3f, 1}, {0.96f, 0.8f, 0.55f, 1}},
    {"MoonScene", {0.5f, 0.5f, 0.52f, 1}, {0.32f, 0.32f, 0.34f, 1}, {0.03f, 0.03f, 0.06f, 1}},
    {"PoisonScene", {0.35f, 0.5f, 0.18f, 1}, {0.25f, 0.3f, 0.12f, 1}, {0.55f, 0.7f, 0.25f, 1}},
    {"MarsScene", {0.7f, 0.35f, 0.2f, 1}, {0.5f, 0.22f, 0.14f, 1}, {0.78f, 0.48f, 0.35f, 1}},
    {"RingScene", {0.3f, 0.25f, 0.4f, 1}, {0.2f, 0.15f, 0.3f, 1}, {0.18f, 0.1f, 0.3f, 1}},
};

std::shared_ptr<engine::Material> Paint(Color color) {
    auto m = std::make_shared<engine::Material>();
    m->color = color;
    return m;
}

void AddBlock(engine::GameObject& parent, std::string name, Vector3 size, Vector3 at,
              std::shared_ptr<engine::Material> material) {
    engine::GameObject& o = parent.AddChild(std::move(name));
    o.transform().SetLocalPosition(at);
    auto& r = o.AddComponent<engine::MeshRenderer>();
    r.mesh = engine::Mesh::Box(size);
    r.material = std::move(material);
}

// A floor, a few boulders and the sky wall behind the cart.
void BuildBackdrop(engine::GameObject& parent, const Backdrop& b) {
    engine::GameObject& root = parent.AddChild(b.name);
    // The camera looks towards -x and -z: two far walls fill its sky.
    AddBlock(root, "Ground", {300, 1, 300}, {0, -0.5f, 0}, Paint(b.ground));
    AddBlock(root, "Sky", {400, 200, 1}, {0, 60, -120}, Paint(b.sky));
    AddBlock(root, "SkySide", {1, 200, 400}, {-120, 60, 0}, Paint(b.sky));
    const Vector3 rocks[] = {{-6, 0.6f, -7}, {-9, 1.2f, 2}, {-4, 0.4f, -12}, {3, 0.8f, -10}};
    int n = 0;
    for (Vector3 at : rocks) {
        const float size = 1.2f + 0.6f * static_cast<float>(n % 3);
        AddBlock(root, "Rock" + std::to_string(n++), {size, size, size}, at, Paint(b.rock));
    }
}

}  // namespace

void BuildPlanetBackdrops(engine::GameObject& parent) {
    for (const Backdrop& b : kBackdrops) BuildBackdrop(parent, b);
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
