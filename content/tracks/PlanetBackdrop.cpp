#include "content/tracks/PlanetBackdrop.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <random>

#include "content/tracks/ParallaxLayer.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"

namespace content::tracks {

namespace {
using engine::Color;
using engine::Vector3;

constexpr float kTau = 2 * std::numbers::pi_v<float>;
constexpr float kSkyDistance = 930;  // m from the camera, inside its far clip plane
// The camera looks a little down through a lens shifted up, and its aim
// trails a fast cart: at a distance D its view spans about D × (-0.4 .. 0.2) up and, at the widest
// screen and the fastest boost, D × (-2.6 .. 0.8) along the track. Shapes
// cover that along and upward; downward they stop a little below where the
// hinterland meets them, for every pixel they cover is tested against the
// depth of each of its samples even where the ground hides it. Below them
// the camera's background shows the horizon's colour.
constexpr float kViewBottom = -0.2f, kViewTop = 0.25f;
constexpr float kViewBehind = -3.0f, kViewAhead = 1.1f;
// Faces toward the camera, which looks along -x.
constexpr Vector3 kFacing{1, 0, 0};

float Fract(float x) { return x - std::floor(x); }
// 0 at whole numbers, 1 half way between: a sawtooth's peaks made sharp.
float Triangle(float x) { return 1 - std::abs(2 * Fract(x) - 1); }
float Smooth(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

std::shared_ptr<engine::Material> Unlit(std::string name, int queue, float alpha = 1) {
    auto m = std::make_shared<engine::Material>();
    m->name = std::move(name);
    m->color = {1, 1, 1, alpha};
    m->emission = 1;
    m->queue = queue;
    return m;
}

engine::GameObject& AddLayerObject(engine::GameObject& root, std::string name, Vector3 offset,
                                   float follow, float period) {
    engine::GameObject& o = root.AddChild(std::move(name));
    auto& layer = o.AddComponent<ParallaxLayer>();
    layer.offset = offset;
    layer.follow = follow;
    layer.period = period;
    return o;
}

void AddRenderer(engine::GameObject& o, engine::MeshBuilder& b,
                 std::shared_ptr<engine::Material> material) {
    auto& r = o.AddComponent<engine::MeshRenderer>();
    r.mesh = b.Finish();
    r.material = std::move(material);
}

// The crest's height from 0 to 1 at `u`, the share of one period along.
using Crest = std::function<float(float u)>;

Crest CrestOf(Skyline skyline, std::mt19937& random) {
    std::uniform_real_distribution<float> phase(0, 1);
    const float p[4] = {phase(random), phase(random), phase(random), phase(random)};
    switch (skyline) {
        case Skyline::Ridges:
            return [=](float u) {
                return 0.55f * Triangle(3 * u + p[0]) + 0.3f * Triangle(7 * u + p[1]) +
                       0.15f * Triangle(17 * u + p[2]);
            };
        case Skyline::Dunes:
            return [=](float u) {
                float swell = 0.5f + 0.5f * std::sin(kTau * (4 * u + p[0]));
                return 0.7f * std::pow(swell, 1.8f) +
                       0.3f * (0.5f + 0.5f * std::sin(kTau * (9 * u + p[1])));
            };
        case Skyline::Craters:
            return [=](float u) {
                float ground = 0.55f + 0.12f * std::sin(kTau * (2 * u + p[0]));
                // A crater every sixth of the period: a bowl inside raised rims.
                float d = 2 * Fract(6 * u + p[1]) - 1;
                float bowl = std::abs(d) < 0.5f ? -0.35f * (1 - 4 * d * d) : 0.0f;
                float rim = 0.35f * std::exp(-60 * (std::abs(d) - 0.55f) * (std::abs(d) - 0.55f));
                return std::clamp(ground + bowl + rim, 0.0f, 1.0f);
            };
        case Skyline::Spires:
            return [=](float u) {
                float ground = 0.15f + 0.08f * std::sin(kTau * (3 * u + p[0]));
                float d = std::abs(2 * Fract(11 * u + p[1]) - 1);
                float tall = 0.5f + 0.5f * std::sin(kTau * (5 * u + p[2]));
                return ground + std::pow(std::max(0.0f, 1 - 4 * d), 2.0f) * (0.35f + 0.5f * tall);
            };
        case Skyline::Mesas:
            return [=](float u) {
                float v =
                    0.6f * std::sin(kTau * (3 * u + p[0])) + 0.4f * std::sin(kTau * (7 * u + p[1]));
                return std::clamp(0.5f + 1.6f * v, 0.0f, 1.0f) * 0.9f +
                       0.1f * Triangle(23 * u + p[2]);
            };
        case Skyline::Plateaus:
            return [=](float u) {
                float v = 0.5f + 0.3f * std::sin(kTau * (2 * u + p[0])) +
                          0.2f * std::sin(kTau * (5 * u + p[1]));
                float steps = 4 * std::clamp(v, 0.0f, 0.999f);
                return (std::floor(steps) + Smooth((Fract(steps) - 0.75f) / 0.25f)) / 4;
            };
    }
    return [](float) { return 0.5f; };
}

// One layer of the skyline: a cut-out facing the camera, its crest in the
// crest colour fading to the foot colour below the lowest crests. `inFront`
// is the nearer layer drawn before it, if any.
void AddSkylineLayer(engine::GameObject& root, int index, const BackdropLayer& layer,
                     const BackdropLayer* inFront, std::mt19937& random) {
    const float d = layer.distance;
    const float period = std::round(0.8f * d);
    const Crest crest = CrestOf(layer.skyline, random);
    const float zStart = kViewBehind * d - period, zEnd = kViewAhead * d;
    const float bottom = kViewBottom * d, footLine = layer.bottom - 0.04f * d;
    const int steps = static_cast<int>((zEnd - zStart) / (d / 45));
    engine::MeshBuilder b;
    auto crestAt = [&](float z) {
        float u = Fract(z / period);
        return layer.bottom + (layer.top - layer.bottom) * crest(u);
    };
    for (int i = 0; i < steps; ++i) {
        float z0 = zStart + (zEnd - zStart) * static_cast<float>(i) / static_cast<float>(steps);
        float z1 = zStart + (zEnd - zStart) * static_cast<float>(i + 1) / static_cast<float>(steps);
        float y0 = crestAt(z0), y1 = crestAt(z1);
        b.ShadedQuad({{0, footLine, z0}, {0, y0, z0}, {0, y1, z1}, {0, footLine, z1}}, kFacing,
                     {layer.foot, layer.crest, layer.crest, layer.foot});
    }
    // Below the lowest crests the layer is all one colour: one quad, down to
    // where the layer in front hides it for certain. Both stand at the
    // camera's height, so seen from it that layer covers everything below
    // its lowest crest, whatever the camera's aim; every pixel left out is
    // one less tested against the depth.
    float hiddenBelow = bottom;
    if (inFront) {
        constexpr float kMargin = 0.01f;  // of the distance, a few pixels
        hiddenBelow = std::max(bottom, (inFront->bottom / inFront->distance - kMargin) * d);
    }
    if (hiddenBelow < footLine) {
        b.ShadedQuad({{0, hiddenBelow, zStart},
                      {0, footLine, zStart},
                      {0, footLine, zEnd},
                      {0, hiddenBelow, zEnd}},
                     kFacing, {layer.foot, layer.foot, layer.foot, layer.foot});
    }
    engine::GameObject& o =
        AddLayerObject(root, "Backdrop" + std::to_string(index), {-d, 0, 0}, layer.follow, period);
    // Far layers draw last: the nearer ones hide most of them.
    AddRenderer(o, b, Unlit("Backdrop" + std::to_string(index), 3 - index));
}

// A disc shaded from its lit side (toward `light`, across the view) to its
// shaded side.
void AddShadedDisc(engine::MeshBuilder& b, Vector3 centre, float radius, Color lit, Color shaded,
                   Vector3 light) {
    constexpr int kSides = 40, kRings = 4;
    auto at = [&](int ring, int side) {
        float r = radius * static_cast<float>(ring) / kRings;
        float a = kTau * static_cast<float>(side) / kSides;
        return Vector3{0, r * std::sin(a), r * std::cos(a)};
    };
    auto colorAt = [&](Vector3 p) {
        float towardLight = Vector3::Dot(p / radius, light);
        return engine::Color::Lerp(shaded, lit, Smooth(0.5f + 0.8f * towardLight));
    };
    for (int ring = 0; ring < kRings; ++ring) {
        for (int side = 0; side < kSides; ++side) {
            Vector3 p[4] = {at(ring, side), at(ring, side + 1), at(ring + 1, side + 1),
                            at(ring + 1, side)};
            for (Vector3& q : p) q += centre;
            b.ShadedQuad(p, kFacing,
                         {colorAt(p[0] - centre), colorAt(p[1] - centre), colorAt(p[2] - centre),
                          colorAt(p[3] - centre)});
        }
    }
}

// A flat band along the ellipse through `centre` with half-axes `ry` up
// and `rz` along, from angle a0 to a1 (radians, 0 along +z), `width` thick.
void AddBand(engine::MeshBuilder& b, Vector3 centre, float ry, float rz, float a0, float a1,
             float width, Color color) {
    constexpr int kSteps = 64;
    Color clear = color;
    clear.a = 0;
    for (int i = 0; i < kSteps; ++i) {
        float t0 = a0 + (a1 - a0) * static_cast<float>(i) / kSteps;
        float t1 = a0 + (a1 - a0) * static_cast<float>(i + 1) / kSteps;
        auto point = [&](float t, float grow) {
            return centre + Vector3{0, (ry + grow) * std::sin(t), (rz + grow) * std::cos(t)};
        };
        // Soft at both edges, densest in the middle.
        b.ShadedQuad({point(t0, -width), point(t0, 0), point(t1, 0), point(t1, -width)}, kFacing,
                     {clear, color, color, clear});
        b.ShadedQuad({point(t0, 0), point(t0, width), point(t1, width), point(t1, 0)}, kFacing,
                     {color, clear, clear, color});
    }
}

void AddStars(engine::MeshBuilder& b, float x, std::mt19937& random) {
    const float d = kSkyDistance;
    std::uniform_real_distribution<float> along(kViewBehind * d, kViewAhead * d);
    std::uniform_real_distribution<float> up(-0.06f * d, kViewTop * d);
    std::uniform_real_distribution<float> unit(0, 1);
    for (int i = 0; i < 700; ++i) {
        float z = along(random), y = up(random), size = 0.6f + 1.6f * unit(random) * unit(random);
        float bright = 0.45f + 0.55f * unit(random);
        Color c{bright, bright, std::min(1.0f, bright * 1.1f), 1};
        b.ShadedQuad({{x, y - size, z - size},
                      {x, y + size, z - size},
                      {x, y + size, z + size},
                      {x, y - size, z + size}},
                     kFacing, {c, c, c, c});
    }
}

void AddSky(engine::GameObject& root, const PlanetLook& look, std::mt19937& random) {
    const float d = kSkyDistance;
    engine::MeshBuilder sky, glow;
    // The gradient, in rows from the horizon to the top. Below the horizon
    // the camera's background shows the same colour at no cost: every pixel
    // the sky covers is tested even where the ground hides it.
    const struct {
        float y;
        Color color;
    } rows[] = {{0, look.skyHorizon}, {0.07f * d, look.skyMiddle}, {kViewTop * d, look.skyTop}};
    const float z0 = kViewBehind * d, z1 = kViewAhead * d;
    for (size_t r = 0; r + 1 < std::size(rows); ++r) {
        const Color low = rows[r].color, high = rows[r + 1].color;
        sky.ShadedQuad({{0, rows[r].y, z0},
                        {0, rows[r + 1].y, z0},
                        {0, rows[r + 1].y, z1},
                        {0, rows[r].y, z1}},
                       kFacing, {low, high, high, low});
    }
    if (look.hasStars) AddStars(sky, 1, random);
    // Discs stand a little in front of the sky, nearer ones in front of further ones.
    const SkyBody& sun = look.sun;
    const Vector3 sunAt{2, sun.height, sun.along};
    sky.SetColor(sun.lit);
    sky.Disc(sunAt, kFacing, sun.radius, 40);
    if (sun.glow.a > 0) {
        AddBand(glow, sunAt + Vector3{1, 0, 0}, 1.5f * sun.radius, 1.5f * sun.radius, 0, kTau,
                1.4f * sun.radius, sun.glow);
    }
    const SkyBody& moon = look.moon;
    if (moon.radius > 0) {
        const Vector3 moonAt{4, moon.height, moon.along};
        const Vector3 towardSun = Vector3{0, sunAt.y - moonAt.y, sunAt.z - moonAt.z}.Normalized();
        AddShadedDisc(sky, moonAt, moon.radius, moon.lit, moon.shaded, towardSun);
        if (moon.hasRing) {
            // Tilted: the half behind the planet hides behind its disc.
            const float ry = 0.3f * moon.radius, rz = 2.1f * moon.radius;
            AddBand(glow, moonAt + Vector3{-1, 0, 0}, ry, rz, 0, kTau / 2, 0.35f * moon.radius,
                    moon.ring);
            AddBand(glow, moonAt + Vector3{1, 0, 0}, ry, rz, kTau / 2, kTau, 0.35f * moon.radius,
                    moon.ring);
        }
    }
    if (look.ringArc.a > 0) {
        AddBand(glow, {3, -0.42f * d, 0.25f * d}, 0.55f * d, 1.2f * d, 0, kTau / 2, 0.03f * d,
                look.ringArc);
    }
    engine::GameObject& o = AddLayerObject(root, "Sky", {-d, 0, 0}, 1, 0);
    o.AddComponent<SkyBackground>().color = look.skyHorizon;
    // Drawn after every other solid surface: only what is left uncovered.
    AddRenderer(o, sky, Unlit("Sky", 4));
    engine::GameObject& halo = o.AddChild("Glow");
    // Any alpha below 1 sends it to the blended pass; the corners carry the real one.
    AddRenderer(halo, glow, Unlit("SkyGlow", 4, 0.999f));
}

void AddSun(engine::GameObject& root, const PlanetLook& look) {
    engine::GameObject& sun = root.AddChild("Sun");
    sun.transform().SetEulerAngles(look.sunAngles);
    auto& light = sun.AddComponent<engine::Light>();
    light.color = look.sunLight;
    light.intensity = look.sunIntensity;
    light.ambientColor = look.ambient;
}
}  // namespace

void AddPlanetBackdrop(engine::GameObject& root, const PlanetLook& look) {
    std::mt19937 random(static_cast<unsigned>(std::hash<std::string_view>{}(look.planetId)));
    AddSun(root, look);
    AddSky(root, look, random);
    for (int i = 0; i < 3; ++i) {
        AddSkylineLayer(root, i, look.layers[i], i + 1 < 3 ? &look.layers[i + 1] : nullptr, random);
    }
}

}  // namespace content::tracks
