// The planet hub's places: for each planet, the curve of its globe under a
// sky of its own, the ground's features, and what hangs in the sky; the
// chat scenes the characters speak in; the drifting asteroid.
#include "content/scenes/HubPlaces.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

#include "content/tracks/PlanetLook.h"
#include "content/tracks/SceneryProps.h"
#include "engine/Engine.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"

namespace content {

namespace {
using engine::Color;
using engine::Vector3;

// The globe underfoot: its top stands this far below the eye, so the
// horizon crosses the screen a little under the middle.
constexpr float kGlobeRadius = 300;  // m
constexpr float kGlobeTop = -4;      // m, relative to the place's root
constexpr float kSkyDistance = 360;  // m behind the root
// m, the stretch of deep space the stars are scattered over, behind a place.
constexpr float kStarsWidth = 1100, kStarsHeight = 600;
// Where a place's root stands from the camera looking at it.
constexpr Vector3 kPlaceFromCamera{0, 0, 152};

// A feature standing on the ground: where on the globe (x across, z towards
// the horizon, both from the root) and its shape.
enum class Shape { Spike, Dune, Pool, Mesa, Crater, Slab };
struct Feature {
    Shape shape;
    float x, z, size;
};

// What hangs in the sky: a moon, a sun or a neighbour planet.
struct SkyBody {
    Vector3 at;  // from the root
    float radius;
    Color color;
    float glow = 0.3f;  // 0..1, the share of its colour shown unlit: 1 for a sun
};

struct Place {
    const char* scene;  // the scenery's name under "PlanetHubSceneObjects"
    const char* id;
    Color sky, ground, feature;
    bool hasSky;  // an atmosphere; without one the stars show through
    std::vector<Feature> features;
    std::vector<SkyBody> skyBodies;
    float outpostX, outpostZ;  // m from the root, where the racers' outpost stands
};

const std::vector<Place>& Places() {
    static const std::vector<Place> places = {
        {"IcePlanet",
         "ICE",
         {0.62f, 0.8f, 0.95f, 1},
         {0.86f, 0.93f, 1, 1},
         {0.6f, 0.78f, 0.95f, 1},
         true,
         {{Shape::Spike, -38, -60, 6},
          {Shape::Spike, -30, -48, 4},
          {Shape::Spike, 34, -55, 7},
          {Shape::Spike, 44, -40, 5},
          {Shape::Spike, -8, -10, 9},
          {Shape::Spike, 22, -66, 4}},
         {{{170, 60, 260}, 22, {0.95f, 0.97f, 1, 1}}},
         -16,
         -40},
        {"SandPlanet",
         "SAND",
         {0.98f, 0.78f, 0.5f, 1},
         {0.9f, 0.74f, 0.46f, 1},
         {0.78f, 0.58f, 0.34f, 1},
         true,
         {{Shape::Dune, -40, -55, 14},
          {Shape::Dune, 30, -45, 18},
          {Shape::Dune, 0, -5, 22},
          {Shape::Mesa, -22, -70, 4},
          {Shape::Mesa, 48, -66, 3}},
         {{{-170, 50, 280}, 30, {1, 0.96f, 0.8f, 1}, 1}},
         10,
         -64},
        {"MoonPlanet",
         "MOON",
         {0.01f, 0.01f, 0.03f, 1},
         {0.6f, 0.6f, 0.62f, 1},
         {0.4f, 0.4f, 0.43f, 1},
         false,
         {{Shape::Crater, -30, -60, 9},
          {Shape::Crater, 28, -50, 12},
          {Shape::Crater, 2, -20, 16},
          {Shape::Crater, 60, -20, 10}},
         {{{-150, 60, 280}, 40, {0.3f, 0.55f, 0.95f, 1}}},
         -4,
         -50},
        {"PoisonPlanet",
         "POISON",
         {0.68f, 0.78f, 0.3f, 1},
         {0.3f, 0.45f, 0.16f, 1},
         {0.22f, 0.28f, 0.12f, 1},
         true,
         {{Shape::Pool, -26, -62, 9},
          {Shape::Pool, 22, -50, 12},
          {Shape::Mesa, -46, -44, 6},
          {Shape::Mesa, 40, -68, 8},
          {Shape::Mesa, 4, -20, 5}},
         {{{-160, 55, 260}, 18, {0.55f, 0.95f, 0.35f, 1}}},
         2,
         -62},
        {"MarsPlanet",
         "MARS",
         {0.86f, 0.55f, 0.42f, 1},
         {0.72f, 0.34f, 0.2f, 1},
         {0.45f, 0.18f, 0.12f, 1},
         true,
         {{Shape::Mesa, -42, -60, 9},
          {Shape::Mesa, -26, -70, 6},
          {Shape::Mesa, 36, -56, 10},
          {Shape::Slab, 10, -30, 12},
          {Shape::Crater, -6, -64, 8}},
         {{{150, 70, 270}, 10, {0.8f, 0.72f, 0.62f, 1}},
          {{190, 40, 270}, 6, {0.6f, 0.5f, 0.45f, 1}}},
         16,
         -64},
        {"RingPlanet",
         "RING",
         {0.03f, 0.01f, 0.06f, 1},
         {0.32f, 0.27f, 0.42f, 1},
         {0.45f, 0.38f, 0.58f, 1},
         false,
         {{Shape::Slab, -40, -60, 10},
          {Shape::Slab, 30, -50, 14},
          {Shape::Slab, 0, -15, 16},
          {Shape::Slab, 55, -25, 8}},
         {},
         -8,
         -56},
    };
    return places;
}

std::shared_ptr<engine::Material> Paint(Color color, float smoothness = 0.1f) {
    auto m = std::make_shared<engine::Material>();
    m->color = color;
    m->smoothness = smoothness;
    return m;
}

engine::GameObject& AddMesh(engine::GameObject& parent, std::string name,
                            std::shared_ptr<const engine::Mesh> mesh, Vector3 at, Color color) {
    engine::GameObject& o = parent.AddChild(std::move(name));
    o.transform().SetLocalPosition(at);
    auto& r = o.AddComponent<engine::MeshRenderer>();
    r.mesh = std::move(mesh);
    r.material = Paint(color);
    return o;
}

// The height of the globe's surface at (x, z) from its centre: features
// stand on the curve.
float GroundHeight(float x, float z) {
    return std::sqrt(kGlobeRadius * kGlobeRadius - x * x - z * z);
}

Color Darker(Color c, float by) { return {c.r * by, c.g * by, c.b * by, c.a}; }
Color Lighter(Color c, float by) {
    return {c.r + (1 - c.r) * by, c.g + (1 - c.g) * by, c.b + (1 - c.b) * by, c.a};
}

// A flat round patch lying on the ground (a wheel shape turned upright).
engine::GameObject& AddDisc(engine::GameObject& parent, std::string name, float radius, Vector3 at,
                            Color color) {
    engine::GameObject& o =
        AddMesh(parent, std::move(name), engine::Mesh::Cylinder(radius, 0.3f, 32), at, color);
    o.transform().SetLocalEulerAngles({0, 0, 90});
    return o;
}

void AddFeature(engine::GameObject& ground, Feature f, Color color, int n, FeatureSide side) {
    const std::string name = "Feature" + std::to_string(n);
    if (side == FeatureSide::BeyondRoot) f.z = -f.z;
    const float y = GroundHeight(f.x, f.z);
    switch (f.shape) {
        case Shape::Spike: {  // a leaning shard of ice: a six-sided crystal with a point
            engine::MeshBuilder b;
            b.Frustum({0, -f.size, 0}, {0, 2.2f * f.size, 0}, 0.2f * f.size, 0.14f * f.size, 6,
                      false);
            b.Frustum({0, 1.2f * f.size, 0}, {0, 0.6f * f.size, 0}, 0.14f * f.size, 0, 6, false);
            engine::GameObject& o =
                AddMesh(ground, name, b.Finish(), {f.x, y + f.size * 0.8f, f.z}, color);
            o.transform().SetLocalEulerAngles(
                {0, 25.f * static_cast<float>(n), 8.f * static_cast<float>(n % 3 - 1)});
            break;
        }
        case Shape::Dune:  // a low, wide swell
            AddMesh(ground, name, engine::Mesh::Sphere(f.size, 16, 8),
                    {f.x, y - f.size * 0.8f, f.z}, color);
            break;
        case Shape::Pool:  // a glowing round pool
            AddDisc(ground, name, f.size, {f.x, y + 0.1f, f.z}, color)
                .GetComponent<engine::MeshRenderer>()
                ->material = Paint({0.6f, 1, 0.2f, 1}, 0.9f);
            break;
        case Shape::Mesa: {  // a flat-topped rock: steep faceted cliffs under a cap
            engine::MeshBuilder b;
            b.Frustum({0, -0.6f * f.size, 0}, {0, 1.3f * f.size, 0}, 0.95f * f.size, 0.7f * f.size,
                      7, false);
            b.SetColor({1.1f, 1.1f, 1.1f, 1});
            b.Frustum({0, 0.7f * f.size, 0}, {0, 0.12f * f.size, 0}, 0.72f * f.size, 0.6f * f.size,
                      7, false);
            AddMesh(ground, name, b.Finish(), {f.x, y + f.size * 0.1f, f.z}, color)
                .transform()
                .SetLocalEulerAngles({0, 37.f * static_cast<float>(n), 0});
            break;
        }
        case Shape::Crater:  // a dark bowl inside a pale rim
            AddDisc(ground, name, f.size * 1.25f, {f.x, y + 0.05f, f.z}, Lighter(color, 0.4f));
            AddDisc(ground, name + "Bowl", f.size, {f.x, y + 0.15f, f.z}, Darker(color, 0.55f));
            break;
        case Shape::Slab: {  // a tilted plate of rock, its edge broken into facets
            engine::MeshBuilder b;
            b.Frustum({0, -0.2f * f.size, 0}, {0, 0.4f * f.size, 0}, 0.8f * f.size, 0.6f * f.size,
                      5, false);
            engine::GameObject& o =
                AddMesh(ground, name, b.Finish(), {f.x, y + f.size * 0.1f, f.z}, color);
            o.transform().SetLocalEulerAngles({6, 20.f * static_cast<float>(n), 10});
            break;
        }
    }
}

engine::GameObject& AddGlow(engine::GameObject& parent, std::string name,
                            std::shared_ptr<const engine::Mesh> mesh, Vector3 at, Color color) {
    engine::GameObject& o = AddMesh(parent, std::move(name), std::move(mesh), at, color);
    o.GetComponent<engine::MeshRenderer>()->material->emission = 1;
    return o;
}

// A row of windows around a dome of that radius centred at `centre`, just
// above the ground: each a steel frame with two lit panes in it, parted by
// its mullion, set into the dome's curve.
void AddOutpostWindows(engine::GameObject& ground, Vector3 centre, float radius, Color frameColor) {
    constexpr int kWindows = 14;
    constexpr float kLatitude = 0.56f;  // radians above the dome's middle
    constexpr float kPaneWidth = 0.085f, kPaneHeight = 0.1f, kMullion = 0.018f,
                    kFrame = 0.025f;  // shares of the radius
    engine::MeshBuilder frames, panes;
    auto window = [&](engine::MeshBuilder& b, float angle, float lift, float halfWidth,
                      float halfHeight, float offset) {
        const Vector3 out{std::cos(kLatitude) * std::cos(angle), std::sin(kLatitude),
                          std::cos(kLatitude) * std::sin(angle)};
        const Vector3 side{-std::sin(angle), 0, std::cos(angle)};
        const Vector3 up = Vector3::Cross(side, out);
        const Vector3 middle = out * (radius * lift) + side * (radius * offset);
        auto corner = [&](float s, float u) {
            return middle + side * (s * halfWidth * radius) + up * (u * halfHeight * radius);
        };
        b.FlatQuad(corner(-1, -1), corner(1, -1), corner(1, 1), corner(-1, 1), out);
    };
    for (int i = 0; i < kWindows; ++i) {
        const float angle = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / kWindows;
        window(frames, angle, 1.01f, kPaneWidth + 0.5f * kMullion + kFrame,
               0.5f * kPaneHeight + kFrame, 0);
        for (float s : {-1.0f, 1.0f})
            window(panes, angle, 1.02f, 0.5f * kPaneWidth, 0.5f * kPaneHeight,
                   s * 0.5f * (kPaneWidth + kMullion));
    }
    AddMesh(ground, "OutpostWindowFrames", frames.Finish(), centre, frameColor);
    AddGlow(ground, "OutpostWindows", panes.Finish(), centre, {1, 0.84f, 0.45f, 1});
}

// The racers' outpost, where the garage and the races start from: a dome
// with a row of lit windows, a mast with a red beacon (over the hub's view
// only), and a landing pad marked with a yellow ring beside it. Its parts
// stand on the ground as the features do, each placed from the outpost's
// foot: a stage scales only the offsets of the ground's own children.
void AddOutpost(engine::GameObject& ground, float x, float z, FeatureSide side) {
    constexpr float kDome = 7;  // m, the dome's radius
    const Color hull{0.86f, 0.88f, 0.92f, 1}, steel{0.42f, 0.45f, 0.5f, 1};
    if (side == FeatureSide::BeyondRoot) z = -z;
    const float y = GroundHeight(x, z);
    auto at = [&](float dx, float dy, float dz) { return Vector3{x + dx, y + dy, z + dz}; };
    // Sunk by two fifths of its radius, its windows just above the ground.
    AddMesh(ground, "OutpostDome", engine::Mesh::Sphere(kDome, 20, 10), at(0, -0.4f * kDome, 0),
            hull)
        .GetComponent<engine::MeshRenderer>()
        ->material->smoothness = 0.7f;
    AddOutpostWindows(ground, at(0, -0.4f * kDome, 0), kDome, steel);
    // Seen over a place, not behind a stage's carts, where it would seem to rise out of them.
    if (side == FeatureSide::TowardViewer) {
        engine::MeshBuilder mast;
        mast.Frustum({0, 0, 0}, {0, 2.4f * kDome, 0}, 0.07f * kDome, 0.03f * kDome, 6, false);
        AddMesh(ground, "OutpostMast", mast.Finish(), at(-1.3f * kDome, 0, 0.4f * kDome), steel);
        AddGlow(ground, "OutpostBeacon", engine::Mesh::Sphere(0.13f * kDome, 10, 6),
                at(-1.3f * kDome, 2.45f * kDome, 0.4f * kDome), {1, 0.25f, 0.2f, 1});
    }
    const float padX = 2.3f * kDome;
    const float padY = GroundHeight(x + padX, z) - y;
    const std::pair<const char*, Color> pad[] = {{"OutpostPad", {0.24f, 0.26f, 0.3f, 1}},
                                                 {"OutpostPadRing", {0.95f, 0.76f, 0.2f, 1}},
                                                 {"OutpostPadMiddle", {0.24f, 0.26f, 0.3f, 1}}};
    for (int i = 0; i < 3; ++i) {
        const float radius = kDome * (1.1f - 0.15f * static_cast<float>(i));
        AddDisc(ground, pad[i].first, radius, at(padX, padY + 0.1f + 0.05f * i, 0), pad[i].second);
    }
}

// A scatter of the props the planet's races pass (its crystals, cacti,
// mushrooms, rocks), grown to the globe's scale, kept clear of the features.
void AddRaceProps(engine::GameObject& ground, const Place& p, FeatureSide side) {
    constexpr int kCount = 9;
    constexpr float kGrowth = 2.4f;
    const tracks::PlanetLook& look = tracks::PlanetLookOf(std::string(p.id) + "1");
    std::mt19937 random(static_cast<unsigned>(std::hash<std::string_view>{}(p.id)));
    std::uniform_real_distribution<float> across(-62, 62), toward(-78, -12), turn(0, 360);
    auto isClear = [&](float x, float z) {
        if (std::hypot(x - p.outpostX, z - p.outpostZ) < 26) return false;
        for (const Feature& f : p.features)
            if (std::hypot(x - f.x, z - f.z) < 1.3f * f.size + 6) return false;
        return true;
    };
    int placed = 0;
    for (int tries = 0; placed < kCount && tries < 200; ++tries) {
        float x = across(random), z = toward(random);
        if (!isClear(x, z)) continue;
        const int kind = placed % 3 == 2 ? 1 : 0;
        tracks::PropShape shape =
            tracks::MakePropShape(look.props[kind], look.propColors[kind], random);
        if (side == FeatureSide::BeyondRoot) z = -z;
        engine::GameObject& o = ground.AddChild("Prop" + std::to_string(placed++));
        o.transform().SetLocalPosition({x, GroundHeight(x, z) - 0.3f, z});
        o.transform().SetLocalEulerAngles({0, turn(random), 0});
        o.transform().SetLocalScale({kGrowth, kGrowth, kGrowth});
        auto& r = o.AddComponent<engine::MeshRenderer>();
        r.mesh = shape.mesh;
        r.material = tracks::MakePropMaterial(look.props[kind]);
    }
}

// A place's sky wall, its globe with features, and its sky bodies, under `root`.
void BuildPlace(engine::GameObject& root, const Place& p, engine::GameObject& globe,
                FeatureSide side = FeatureSide::TowardViewer) {
    if (p.hasSky) {
        // Paler bands of air over the horizon, in steps towards the sky's own colour.
        AddMesh(root, "Sky", engine::Mesh::Box({1200, 700, 1}), {0, 150, kSkyDistance}, p.sky);
        for (int band = 0; band < 3; ++band)
            AddMesh(root, "Haze" + std::to_string(band),
                    engine::Mesh::Box({1200, 12.f + 14.f * band, 1}),
                    {0, -8 + 7.f * band, kSkyDistance - 1.f - band},
                    Lighter(p.sky, 0.3f - 0.09f * band));
    }
    static const auto globeMesh = engine::Mesh::Sphere(kGlobeRadius, 96, 48);
    auto& r = globe.AddComponent<engine::MeshRenderer>();
    r.mesh = globeMesh;
    r.material = Paint(p.ground);
    // A fine grit, for a stage seen from close by.
    r.material->grain = 0.12f;
    r.material->grainSize = 1.5f;
    int n = 0;
    for (const Feature& f : p.features) AddFeature(globe, f, p.feature, n++, side);
    AddRaceProps(globe, p, side);
    AddOutpost(globe, p.outpostX, p.outpostZ, side);
    n = 0;
    for (const SkyBody& b : p.skyBodies)
        AddMesh(root, "SkyBody" + std::to_string(n++), engine::Mesh::Sphere(b.radius), b.at,
                b.color)
            .GetComponent<engine::MeshRenderer>()
            ->material->emission = b.glow;
}

// The ring's giant: a banded planet in a flat ring of debris, turning on
// its own; the player stands on a shard of the ring.
void BuildRingSky(engine::GameObject& root) {
    engine::GameObject& planet = AddMesh(root, "Planet", engine::Mesh::Sphere(70, 32, 16),
                                         {-190, 60, 300}, {0.62f, 0.48f, 0.85f, 1});
    planet.transform().SetLocalEulerAngles({0, 0, 18});
    AddMesh(planet, "Band", engine::Mesh::Cylinder(71, 12, 32), {0, 10, 0}, {0.45f, 0.32f, 0.7f, 1})
        .transform()
        .SetLocalEulerAngles({0, 0, 90});
    AddMesh(root, "Ring", engine::Mesh::Cylinder(130, 2, 48), {-190, 60, 300},
            {0.78f, 0.7f, 0.9f, 1})
        .transform()
        .SetLocalEulerAngles({0, 0, 108});
}

}  // namespace

Vector3 HubPlaceOrigin() { return kPlaceFromCamera; }

void BuildHubPlaces(engine::GameObject& objects) {
    for (const Place& p : Places()) {
        engine::GameObject& root = objects.AddChild(p.scene);
        root.transform().SetLocalPosition(kPlaceFromCamera);
        // The spinning bodies: the globe itself, except on the moon (its
        // "Sphere") and the ring (the giant "Planet" in its sky).
        const std::string id = p.id;
        engine::GameObject& globe = id == "MOON"   ? root.AddChild("Sphere")
                                    : id == "RING" ? root.AddChild("Shard")
                                                   : root;
        globe.AddChild("Core").transform().SetLocalPosition({0, kGlobeTop - kGlobeRadius, 0});
        BuildPlace(root, p, globe.RequireChild("Core"));
        if (id == "RING") BuildRingSky(root);
        root.SetActive(false);
    }
    // Deep space behind the airless skies, one wall for each screen shape.
    for (const char* name : {"Background", "16x9Background"}) {
        engine::GameObject& wall = objects.AddChild(name);
        wall.transform().SetLocalPosition({0, 150, kPlaceFromCamera.z + kSkyDistance + 20});
        AddMesh(wall, "Space", engine::Mesh::Box({1300, 800, 1}), {0, 0, 0},
                {0.01f, 0.01f, 0.04f, 1});
        AddStarField(wall, 140, name[0] == 'B' ? 7u : 11u, kStarsWidth, kStarsHeight);
    }
}

void BuildPlanetPlace(engine::GameObject& root, std::string_view planetId, FeatureSide side) {
    for (const Place& p : Places()) {
        if (p.id != planetId) continue;
        engine::GameObject& core = root.AddChild("Core");
        core.transform().SetLocalPosition({0, kGlobeTop - kGlobeRadius, 0});
        BuildPlace(root, p, core, side);
        if (planetId == "RING") BuildRingSky(root);
        if (!p.hasSky)
            AddStarField(AddMesh(root, "Space", engine::Mesh::Box({1300, 800, 1}),
                                 {0, 150, kSkyDistance + 20}, {0.01f, 0.01f, 0.04f, 1}),
                         140, 5u, kStarsWidth, kStarsHeight);
    }
}

float PlaceGlobeTop() { return kGlobeTop; }

void AddStarField(engine::GameObject& wall, int count, unsigned seed, float width, float height) {
    // A fixed pattern: the same sky at every start.
    unsigned state = seed;
    auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
    };
    const float size = width / 690;  // a star 1.6 m across on a wall 1100 m wide
    const auto star = engine::Mesh::Box({size, size, 0.5f});
    for (int i = 0; i < count; ++i)
        AddMesh(wall, "Star" + std::to_string(i), star,
                {(next() - 0.5f) * width, (next() - 0.3f) * height, -1}, {0.9f, 0.9f, 1, 1});
}

void BuildChatScenes(engine::GameObject& chats, float x) {
    for (const Place& p : Places()) {
        engine::GameObject& chat = chats.AddChild(std::string(p.id) + "ChatScene");
        chat.transform().SetPosition(Vector3{x, 0, 0} + kPlaceFromCamera);
        BuildPlanetPlace(chat, p.id, FeatureSide::TowardViewer);
        chat.SetActive(false);
    }
}

void DressAsAsteroid(engine::GameObject& rock, size_t which) {
    // A few lumpy rocks made once and shared: the belt's rocks take them in
    // turn, each in a tone of its own, lit on the side toward the sun.
    struct Rock {
        std::shared_ptr<const engine::Mesh> mesh;
        std::shared_ptr<engine::Material> material;
    };
    static const std::vector<Rock> rocks = [] {
        constexpr Color kTones[] = {{0.42f, 0.37f, 0.33f, 1},
                                    {0.33f, 0.31f, 0.3f, 1},
                                    {0.47f, 0.4f, 0.32f, 1},
                                    {0.36f, 0.33f, 0.36f, 1}};
        std::mt19937 random(17);
        std::vector<Rock> made;
        for (Color tone : kTones) {
            engine::Mesh mesh = *tracks::MakePropShape(tracks::Prop::Rock, tone, random).mesh;
            // About its middle, so that it tumbles in place, and about
            // two metres across.
            Vector3 low = mesh.positions.front(), high = low;
            for (const Vector3& p : mesh.positions) {
                low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
                high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
            }
            const Vector3 middle = (low + high) * 0.5f;
            const float scale = 2.0f / std::max(high.x - low.x, high.z - low.z);
            for (Vector3& p : mesh.positions) p = (p - middle) * scale;
            made.push_back({std::make_shared<const engine::Mesh>(std::move(mesh)),
                            tracks::MakePropMaterial(tracks::Prop::Rock)});
        }
        return made;
    }();
    const Rock& shape = rocks[which % rocks.size()];
    auto& r = rock.AddComponent<engine::MeshRenderer>();
    r.mesh = shape.mesh;
    r.material = shape.material;
}

void RegisterHubAsteroidTemplate(engine::Engine& engine) {
    engine.RegisterTemplate("HubAsteroid", [next = size_t{0}](engine::GameObject& root) mutable {
        DressAsAsteroid(root, next++);
    });
}

}  // namespace content
