// The visible parts of the cart, one template per catalogue level. The
// race set-up scales bodies, engines and afterburners by (1.15, 1.15, 1.4)
// and tires by (1.5, 1.25, 1.25), so the shapes here are drawn that much
// smaller. Each part kind grows a little and gains pieces every three
// levels, so that a player reads a cart's levels off its look.
#include <cmath>
#include <numbers>
#include <utility>

#include "cart/Flame.h"
#include "cart/FlameLight.h"
#include "content/cart/CartTemplates.h"
#include "content/cart/FlameFlicker.h"
#include "content/cart/SuspensionLook.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshBuilder.h"

namespace content::cart {

namespace {
using engine::Color;
using engine::Vector3;

// These two must equal the scales the race set-up applies. If they differ, the drawn sizes in this
// file no longer match what appears on the cart.
constexpr Vector3 kPartScale{1.15f, 1.15f, 1.4f};
constexpr Vector3 kTireScale{1.5f, 1.25f, 1.25f};

std::shared_ptr<engine::Material> MakeMaterial(std::string name, engine::Color color,
                                               float metallic = 0, float smoothness = 0.3f) {
    auto m = std::make_shared<engine::Material>();
    m->name = std::move(name);
    m->color = color;
    m->metallic = metallic;
    m->smoothness = smoothness;
    return m;
}

// A mesh drawn in cart units, shrunk by the scale the set-up will apply.
std::shared_ptr<const engine::Mesh> Unscaled(engine::MeshBuilder& b, Vector3 scale) {
    // A point at z = 1.4 is stored at 1.0 and returns to 1.4 once the cart is scaled.
    engine::Mesh mesh = b.TakeMesh();
    for (Vector3& p : mesh.positions) p = {p.x / scale.x, p.y / scale.y, p.z / scale.z};
    // Normals take the opposite factor to positions, or they would tilt away from the squeezed
    // surface; the set-up's scaling later turns them back to the direction drawn.
    for (Vector3& n : mesh.normals)
        n = Vector3{n.x * scale.x, n.y * scale.y, n.z * scale.z}.Normalized();
    return std::make_shared<const engine::Mesh>(std::move(mesh));
}

// The child stays at the parent's origin because the mesh already carries its position in cart
// units. Parts under a tire must pass kTireScale, as the default suits the other kinds.
engine::GameObject& AddShape(engine::GameObject& parent, std::string name, engine::MeshBuilder& b,
                             std::shared_ptr<engine::Material> material,
                             Vector3 scale = kPartScale) {
    engine::GameObject& o = parent.AddChild(std::move(name));
    auto& r = o.AddComponent<engine::MeshRenderer>();
    r.mesh = Unscaled(b, scale);
    r.material = std::move(material);
    return o;
}

// Three tiers of three levels each.
int Tier(int levelInt) { return levelInt / 3; }

// The hull: a tub whose nose slopes down to the front bumper line.
void Hull(engine::MeshBuilder& b, float length, float width, float bottom, float top) {
    const float hx = width / 2, rear = -length / 2, front = length / 2, nose = front - 0.55f;
    // The nose ends at 40% of the hull's height: with bottom 0.58 and top 1.08 that is 0.78.
    const float noseTop = bottom + 0.4f * (top - bottom);
    // Corners: rear and front of the flat deck, the nose tip at its foot.
    const Vector3 p[] = {{-hx, bottom, rear},  {hx, bottom, rear},    {hx, top, rear},
                         {-hx, top, rear},     {-hx, bottom, front},  {hx, bottom, front},
                         {hx, noseTop, front}, {-hx, noseTop, front}, {hx, top, nose},
                         {-hx, top, nose}};
    b.FlatQuad(p[0], p[1], p[2], p[3], {0, 0, -1});                        // back
    b.FlatQuad(p[4], p[5], p[6], p[7], {0, 0, 1});                         // nose face
    b.FlatQuad(p[3], p[2], p[8], p[9], {0, 1, 0});                         // deck
    b.FlatQuad(p[9], p[8], p[6], p[7], Vector3{0, 1, 0.8f}.Normalized());  // sloped nose
    b.FlatQuad(p[0], p[1], p[5], p[4], {0, -1, 0});                        // floor
    for (float side : {-1.0f, 1.0f}) {
        // Picks the five corners of this side: rear bottom, rear top, front bottom, nose tip and
        // the front end of the deck. The side is a pentagon, cut below into three triangles that
        // share the rear bottom corner.
        const int a = side < 0 ? 0 : 1, c = side < 0 ? 3 : 2, f = side < 0 ? 4 : 5,
                  g = side < 0 ? 7 : 6, n = side < 0 ? 9 : 8;
        b.Triangle({p[a], p[c], p[n]}, {{side, 0, 0}, {side, 0, 0}, {side, 0, 0}});
        b.Triangle({p[a], p[n], p[g]}, {{side, 0, 0}, {side, 0, 0}, {side, 0, 0}});
        b.Triangle({p[a], p[g], p[f]}, {{side, 0, 0}, {side, 0, 0}, {side, 0, 0}});
    }
}

void BuildBody(engine::GameObject& root, int level, const CartLook& look) {
    const float t = static_cast<float>(Tier(level));
    // For levels 0 to 8 the tier is 0 to 2, so the length is 2.5, 2.6 or 2.7 and the deck height
    // 1.08, 1.11 or 1.14. Later pieces are placed from these two values and so move with the hull.
    const float length = 2.5f + 0.1f * t, top = 1.08f + 0.03f * t;
    engine::MeshBuilder hull;
    Hull(hull, length, 1.3f, 0.58f, top);
    // Fenders over the wheels, where the struts hang from.
    for (float side : {-1.0f, 1.0f}) {
        for (float end : {-1.0f, 1.0f})
            hull.Box({side * 0.8f, 1.1f, end * 1.05f}, {0.36f, 0.1f, 0.75f});
    }
    AddShape(root, "Chassis", hull, look.mainBody);

    // Side pods in the second colour, a roll cage over the seat, the driver.
    engine::MeshBuilder trim;
    for (float side : {-1.0f, 1.0f}) {
        trim.Box({side * 0.67f, 0.74f, -0.1f}, {0.04f, 0.07f, length * 0.7f});
        trim.Box({side * 0.38f, top + 0.28f, -0.45f}, {0.07f, 0.56f, 0.07f});
        trim.Box({side * 0.38f, top + 0.2f, -0.05f}, Vector3{0.07f, 0.45f, 0.07f});
    }
    trim.Box({0, top + 0.55f, -0.45f}, {0.83f, 0.07f, 0.07f});

    // Appears from level 3. Half its 0.16 depth is added to the hull's front, so its back face
    // touches the nose.
    if (t >= 1) trim.Box({0, 0.7f, length / 2 + 0.08f}, {1.36f, 0.2f, 0.16f});  // bumper
    if (t >= 2) {
        // A rear wing on two fins.
        trim.Box({0, top + 0.52f, -length / 2 + 0.12f}, {1.4f, 0.07f, 0.42f});
        for (float side : {-1.0f, 1.0f})
            trim.Box({side * 0.5f, top + 0.25f, -length / 2 + 0.15f}, {0.05f, 0.5f, 0.25f});
    }
    AddShape(root, "Trim", trim, look.secondaryBody);

    // The driver in a suit, a dark windshield before the seat.
    engine::MeshBuilder plain;
    plain.SetColor({0.92f, 0.92f, 0.92f, 1});
    plain.Frustum({0, top, -0.4f}, {0, 0.32f, 0}, 0.22f, 0.17f, 10);
    plain.SetColor({0.12f, 0.16f, 0.22f, 1});
    plain.Box({0, top + 0.18f, 0.22f}, {0.9f, 0.3f, 0.05f});
    plain.Box({0, top + 0.45f, -0.24f}, {0.28f, 0.11f, 0.08f});  // the helmet's visor
    AddShape(root, "Driver", plain, look.plain);
    engine::GameObject& helmet = root.AddChild("Helmet");
    // The helmet does not go through AddShape, so the set-up's scale has to be divided out of its
    // position by hand.
    helmet.transform().SetLocalPosition({0, (top + 0.47f) / kPartScale.y, -0.38f / kPartScale.z});
    auto& helmetShape = helmet.AddComponent<engine::MeshRenderer>();
    // A sphere has one radius, so only the x factor can be cancelled: after scaling the helmet has
    // radius 0.16 across and in height, and about 0.195 lengthwise.
    helmetShape.mesh = engine::Mesh::Sphere(0.16f / kPartScale.x, 12, 8);
    helmetShape.material = look.secondaryBody;

    // The struts from the hull down to the wheels follow the suspension.
    engine::MeshBuilder strut;
    strut.Frustum({0, -0.5f, 0}, {0, 1, 0}, 0.07f, 0.07f, 8);
    strut.Frustum({0, -0.15f, 0}, {0, 0.45f, 0}, 0.11f, 0.11f, 8);  // the spring's coil
    // A scale of one leaves the strut as drawn, one unit long and centred on its origin. The mesh
    // is built once and shared by the struts.
    auto strutMesh = Unscaled(strut, {1, 1, 1});
    // The names come from SuspensionLook itself, so the children and the component that goes with
    // them cannot drift apart.
    for (const char* corner : SuspensionLook::kStrutNames) {
        auto& r = root.AddChild(corner).AddComponent<engine::MeshRenderer>();
        r.mesh = strutMesh;
        r.material = look.engine;
    }
    root.AddComponent<SuspensionLook>();
}

void BuildEngine(engine::GameObject& root, int level, const CartLook& look) {
    const float t = static_cast<float>(Tier(level));
    const float z = -0.8f, y = 1.05f;
    engine::MeshBuilder block;
    // Half of the added height goes into the centre, so the block grows upwards and its underside
    // stays at 1.05. Its top rises from 1.39 to 1.51 by the third tier.
    block.Box({0, y + 0.17f + 0.03f * t, z}, {0.62f + 0.1f * t, 0.34f + 0.06f * t, 0.62f});
    // Cooling fins across the head.
    for (int i = 0; i < 4; ++i)
        block.Box({0, y + 0.38f + 0.06f * t, z - 0.22f + 0.15f * static_cast<float>(i)},
                  {0.5f + 0.1f * t, 0.06f, 0.04f});
    // Exhausts out of the back, one more pair a tier.
    for (int pair = 0; pair <= Tier(level); ++pair) {
        for (float side : {-1.0f, 1.0f}) {
            const float x = side * (0.2f + 0.12f * static_cast<float>(pair));
            block.Frustum({x, y + 0.12f, z - 0.3f}, {0, 0.22f, -0.45f}, 0.05f, 0.06f, 8);
        }
    }
    AddShape(root, "Block", block, look.engine);
    engine::MeshBuilder intakes;
    // The count shows the place within the tier: level 4 is in tier 1 and has two intakes, at
    // -0.18 and 0.
    for (int i = 0; i <= level % 3; ++i) {
        intakes.Frustum({-0.18f + 0.18f * static_cast<float>(i), y + 0.4f + 0.06f * t, z + 0.05f},
                        {0, 0.22f, 0.05f}, 0.07f, 0.09f, 8);
    }
    if (t >= 1) intakes.Box({0, y + 0.5f + 0.06f * t, z - 0.05f}, {0.34f, 0.14f, 0.3f});
    AddShape(root, "Intakes", intakes, look.secondaryBody);
}

// A cone pointing back along -z from the nozzle, `base` at its root fading
// to `tip` at its point: see-through flame layers that thin out to nothing.
std::shared_ptr<const engine::Mesh> FlameCone(float radius, float length, Color base, Color tip) {
    constexpr int kSides = 12;
    engine::MeshBuilder b;
    const Vector3 point{0, 0, -length};
    // The last segment ends at a full turn and so closes the ring. No cap is built, which leaves
    // the cone open at its root.
    for (int i = 0; i < kSides; ++i) {
        const float a0 = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / kSides;
        const float a1 = 2 * std::numbers::pi_v<float> * static_cast<float>(i + 1) / kSides;
        const Vector3 p0{radius * std::cos(a0), radius * std::sin(a0), 0};
        const Vector3 p1{radius * std::cos(a1), radius * std::sin(a1), 0};
        auto out = [&](float a) {
            return Vector3{std::cos(a), std::sin(a), radius / length}.Normalized();
        };
        // The point belongs to all the sides and has no single normal, so each triangle gives it
        // the one halfway between its two edges. The colours follow the same order as the corners,
        // which puts the fading colour at the point.
        b.Triangle({p0, point, p1}, {out(a0), out((a0 + a1) / 2), out(a1)}, {base, tip, base});
    }
    // Finished without Unscaled, so a flame, unlike its nozzle, does take on the set-up's scale.
    return b.Finish();
}

// The flame's layers, shared by every afterburner: the orange body (on the
// flame object, which the boost grows), the white-hot core inside it and the
// red glow around it, which flicker on their own.
struct FlameMeshes {
    std::shared_ptr<const engine::Mesh> body, core, glow;
};
const FlameMeshes& Flames() {
    // Built on the first call and kept; later calls hand out the same meshes, so editing the
    // colours here changes the flames of both carts.
    static const FlameMeshes meshes{
        FlameCone(0.17f, 1.0f, {1, 0.55f, 0.12f, 0.85f}, {1, 0.35f, 0.06f, 0}),
        FlameCone(0.1f, 0.7f, {1, 1, 0.92f, 1}, {1, 0.9f, 0.5f, 0.4f}),
        FlameCone(0.34f, 1.7f, {1, 0.3f, 0.08f, 0.45f}, {0.9f, 0.12f, 0.04f, 0}),
    };
    return meshes;
}

void BuildAfterburner(engine::GameObject& root, int level, const CartLook& look) {
    const int nozzles = Tier(level) + 1;
    // The radius shows the level within a tier, 0.12, 0.135 or 0.15, while the tier itself sets
    // the number of nozzles.
    const float radius = 0.12f + 0.015f * static_cast<float>(level % 3);
    for (int i = 0; i < nozzles; ++i) {
        // Centres the row: two nozzles sit at -0.18 and 0.18, three at -0.36, 0 and 0.36.
        const float x = (static_cast<float>(i) - 0.5f * static_cast<float>(nozzles - 1)) * 0.36f;
        engine::MeshBuilder nozzle;
        nozzle.Frustum({x, 0.85f, -1.15f}, {0, 0, -0.3f}, radius * 0.8f, radius * 1.2f, 12);
        AddShape(root, "Nozzle" + std::to_string(i), nozzle, look.engine);

        // Unlike the nozzle, whose position is baked into its mesh, the flame is placed by its
        // transform. Its scale changes, and this way it grows from its own root, just inside the
        // nozzle's end at -1.45, instead of sliding away from it.
        engine::GameObject& flameObject = root.AddChild("Flame" + std::to_string(i));
        flameObject.transform().SetLocalPosition(
            {x / kPartScale.x, 0.85f / kPartScale.y, -1.42f / kPartScale.z});
        // A pilot flame at rest; the boost grows it.
        flameObject.transform().SetLocalScale({0.45f, 0.45f, 0.2f});
        auto& flameMesh = flameObject.AddComponent<engine::MeshRenderer>();
        flameMesh.mesh = Flames().body;
        flameMesh.material = look.flame;
        // The layers are children of the flame object, so they inherit its growth, and their names
        // are taken from FlameFlicker so that both sides agree.
        for (const auto& [name, mesh] : {std::pair{FlameFlicker::kCoreName, Flames().core},
                                         std::pair{FlameFlicker::kGlowName, Flames().glow}}) {
            auto& layer = flameObject.AddChild(name).AddComponent<engine::MeshRenderer>();
            layer.mesh = mesh;
            layer.material = look.flame;
        }
        // Higher tiers get a longer flame at full boost, not a wider one: the z scale is 1, 1.25
        // or 1.5, against 0.2 at rest.
        flameObject.AddComponent<Controller::Flame>().ActiveScale = {
            1, 1, 1 + 0.25f * static_cast<float>(Tier(level))};
        flameObject.AddComponent<FlameFlicker>();
        auto& light = flameObject.AddComponent<engine::Light>();
        light.type = engine::LightType::Point;
        light.color = {1, 0.55f, 0.2f, 1};
        // Dark to begin with; the value given to FlameLight, 2.2, 2.6 or 3.0 by tier, is the
        // brightness for an active flame.
        light.intensity = 0;
        light.range = 9;
        flameObject.AddComponent<FlameLight>().ActiveIntensity =
            2.2f + 0.4f * static_cast<float>(Tier(level));
    }
}

void BuildTire(engine::GameObject& root, bool isLeft, int level, const CartLook& look,
               float wheelRadius, const TireExtras& extras) {
    const float t = static_cast<float>(Tier(level));
    const float radius = wheelRadius, width = 0.3f + 0.03f * t;
    // The wheel's outer side is -x on the left and +x on the right. Multiplying the rim's x values
    // by this mirrors it without a second set of shapes.
    const float outside = isLeft ? -1.0f : 1.0f;
    // The tire with tread blocks, so that its roll shows.
    engine::MeshBuilder tire;
    // Centred on the axle and drawn at 90% of the radius, which leaves room for the tread blocks
    // to stand out.
    tire.Frustum({-width / 2, 0, 0}, {width, 0, 0}, radius * 0.9f, radius * 0.9f, 20);
    const int blocks = 14;
    for (int i = 0; i < blocks; ++i) {
        float a = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / blocks;
        Vector3 at{0, std::cos(a) * radius * 0.93f, std::sin(a) * radius * 0.93f};
        tire.Box(at, {width * 0.96f, 0.09f, 0.09f});
    }
    auto& tireRenderer = root.AddComponent<engine::MeshRenderer>();
    tireRenderer.mesh = Unscaled(tire, kTireScale);
    tireRenderer.material = look.tire;
    // The rim on the outer side, with spokes: more and wider each tier.
    engine::MeshBuilder rim;
    const float rimRadius = radius * (0.55f + 0.06f * t);
    // Runs from 0.4 to 0.54 of the width, while the tire's side is at 0.5, so the rim shows
    // slightly proud of it.
    rim.Frustum({outside * width * 0.4f, 0, 0}, {outside * width * 0.14f, 0, 0}, rimRadius,
                rimRadius, 16);
    const int spokes = 4 + 2 * Tier(level);
    for (int i = 0; i < spokes; ++i) {
        float a =
            2 * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(spokes);
        rim.Box({outside * width * 0.58f, std::cos(a) * rimRadius * 0.5f,
                 std::sin(a) * rimRadius * 0.5f},
                {0.04f, 0.06f + 0.5f * rimRadius * std::abs(std::sin(a)),
                 0.06f + 0.5f * rimRadius * std::abs(std::cos(a))});
    }
    rim.Frustum({outside * width * 0.55f, 0, 0}, {outside * 0.08f, 0, 0}, 0.08f, 0.05f, 10);
    AddShape(root, "Rim", rim, look.rim, kTireScale);
    // The callback is optional and may be empty. It receives the radius in the root's own units,
    // so anything it builds comes out right once the tire is scaled by 1.25.
    if (extras) extras(root, radius / kTireScale.y);
}

template <class List, class Build>
void RegisterLevels(engine::Engine& engine, const List& levels, Build build) {
    for (const auto& level : levels) {
        // The level number and the builder are copied into the callback, as the loop variable is
        // gone by the time a template is built. A later change to LevelInt has no effect.
        engine.RegisterTemplate(level->Template, [build, n = level->LevelInt](
                                                     engine::GameObject& root) { build(root, n); });
    }
}

void RegisterTires(engine::Engine& engine, const Controller::TireLevelList& levels,
                   const CartLook& look, float wheelRadius, const TireExtras& extras) {
    // Tires need their own loop because a level names two templates, left and right, and the
    // builder must know which side it is drawing.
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
    // Copying the look copies shared pointers, so parts built from it use the same materials and a
    // change to one material shows on all of them.
    RegisterLevels(engine, bodies, [look](engine::GameObject& r, int n) { BuildBody(r, n, look); });
    RegisterLevels(engine, engines,
                   [look](engine::GameObject& r, int n) { BuildEngine(r, n, look); });
    RegisterLevels(engine, burners,
                   [look](engine::GameObject& r, int n) { BuildAfterburner(r, n, look); });
    // Takes the radius from default build settings, so tires are drawn to that size even if a cart
    // is built with other settings.
    RegisterTires(engine, tires, look, CartBuildSettings{}.wheel.radius, tireExtras);
}
}  // namespace

CartLook MakeCartLook(engine::Color mainBody, engine::Color secondaryBody) {
    // White leaves the hue and the fading to the colours stored in the flame cones.
    auto flame = MakeMaterial("Flame", {1, 1, 1, 0.999f});
    flame->emission = 1;
    // Filled in by position, so this order must follow the fields of CartLook. They are all
    // materials, and the compiler would not notice two being swapped.
    return {MakeMaterial("MainBody", mainBody, 0.3f, 0.55f),
            MakeMaterial("SecondaryBody", secondaryBody, 0.2f, 0.45f),
            MakeMaterial("Rim", {0.8f, 0.8f, 0.82f, 1}, 0.8f, 0.7f),
            MakeMaterial("Tire", {0.09f, 0.09f, 0.1f, 1}),
            MakeMaterial("Engine", {0.38f, 0.38f, 0.42f, 1}, 0.6f, 0.6f),
            std::move(flame),
            MakeMaterial("Plain", {1, 1, 1, 1}, 0, 0.5f)};
}

// Both catalogues' level lists are walked here and now, so they must be filled before this call;
// levels added later get no template. The player's tires are given an empty callback and so carry
// no extras.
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
