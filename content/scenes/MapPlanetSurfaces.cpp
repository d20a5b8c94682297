// The planet map's globes, painted in their corners' colours: patches and
// craters need no texture, and unlike the ground's grain, which runs along
// steep faces as strata, they show no stripes on a rocky world's sides.
#include "content/scenes/MapPlanetSurfaces.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <tuple>
#include <vector>

#include "engine/render/MeshBuilder.h"

namespace content {

namespace {
using engine::Color;
using engine::Vector3;

// Builds a latitude-longitude sphere whose surface pattern lives entirely in its corner colours.
// MapPlanetMesh walks the grid and asks Shade for a brightness at each corner's unit direction;
// Shade draws on SpaceNoise and the crater list, both fed by the one seed. Brightness depends on
// direction, not grid cell, so neighbouring cells agree where they meet. A cell spans 7.5 degrees,
// about 0.13 radians, which limits the finest detail that can show.
constexpr int kSegments = 48, kRings = 24;

// Smooth value noise in space, 0 to 1, one blotch per unit.
class SpaceNoise {
  public:
    explicit SpaceNoise(unsigned seed) : seed_(seed) {}

    float At(Vector3 p) const {
        // Floor, not a cast, because half the globe has negative coordinates: -0.3 must fall in
        // cell -1 at fraction 0.7.
        const float fx = std::floor(p.x), fy = std::floor(p.y), fz = std::floor(p.z);
        const auto ix = static_cast<int>(fx), iy = static_cast<int>(fy), iz = static_cast<int>(fz);
        // Its slope is zero at 0 and 1, so cells join without visible creases.
        auto smooth = [](float t) { return t * t * (3 - 2 * t); };
        const float tx = smooth(p.x - fx), ty = smooth(p.y - fy), tz = smooth(p.z - fz);
        auto lerp = [](float a, float b, float t) { return a + (b - a) * t; };
        auto plane = [&](int z) {
            return lerp(lerp(Corner(ix, iy, z), Corner(ix + 1, iy, z), tx),
                        lerp(Corner(ix, iy + 1, z), Corner(ix + 1, iy + 1, z), tx), ty);
        };
        return lerp(plane(iz), plane(iz + 1), tz);
    }

  private:
    float Corner(int x, int y, int z) const {
        // Unsigned arithmetic wraps, so negative cells and large products are well defined.
        auto h = static_cast<unsigned>(x) * 73856093u ^ static_cast<unsigned>(y) * 19349663u ^
                 static_cast<unsigned>(z) * 83492791u ^ seed_ * 2654435761u;
        h ^= h >> 13;
        h *= 1274126177u;
        h ^= h >> 16;
        return static_cast<float>(h & 0xffffu) / 65535.0f;
    }
    unsigned seed_;
};

struct Crater {
    Vector3 centre;  // on the unit sphere
    float radius;    // radians
};

// The brightness of the ground at the unit direction `n`, about 1.
float Shade(Vector3 n, MapSurface surface, const SpaceNoise& noise,
            const std::vector<Crater>& craters) {
    if (surface == MapSurface::Bands) {
        // Rounding can push a unit vector's y just past 1, where asin gives NaN.
        const float latitude = std::asin(std::clamp(n.y, -1.0f, 1.0f));
        const float longitude = std::atan2(n.z, n.x);
        // The whole-number factor on longitude hides atan2's jump from pi to -pi.
        const float waver = 0.25f * std::sin(2 * longitude + 3 * latitude);
        return 1 + 0.12f * std::sin(11 * latitude + waver) + 0.05f * std::sin(27 * latitude);
    }
    // Two octaves of patches.
    const float patches =
        0.65f * noise.At(n * 2.2f) + 0.35f * noise.At(n * 5.0f + Vector3{7, 3, 1});
    // The weights sum to 1, so patches span 0 to 1 and shade 0.75 to 1.25.
    float shade = 1 + 0.5f * (patches - 0.5f);
    for (const Crater& c : craters) {
        const float away = std::acos(std::clamp(Vector3::Dot(n, c.centre), -1.0f, 1.0f));
        if (away < c.radius) {
            // Factors multiply where craters overlap: two floors give 0.64.
            shade *= 0.8f;  // its floor, in shadow
        } else if (away < 1.3f * c.radius) {
            shade *= 1.12f;  // its rim, thrown up
        }
    }
    return shade;
}
}  // namespace

std::shared_ptr<const engine::Mesh> MapPlanetMesh(float radius, MapSurface surface, unsigned seed) {
    const SpaceNoise noise(seed);
    std::vector<Crater> craters;
    if (surface == MapSurface::Craters) {
        std::mt19937 random(seed);
        std::normal_distribution<float> axis(0, 1);
        // Even the smallest crater is wider than the gap between corners, so none vanishes.
        std::uniform_real_distribution<float> size(0.14f, 0.34f);
        for (int i = 0; i < 9; ++i) {
            // Normalizing three normal draws spreads centres evenly, without crowding at the
            // poles.
            const Vector3 centre = Vector3{axis(random), axis(random), axis(random)}.Normalized();
            craters.push_back({centre, size(random)});
        }
    }
    auto direction = [](int segment, int ring) {
        // Measured from the north pole, 0 to pi, unlike Shade's latitude from the equator.
        const float lat = std::numbers::pi_v<float> * static_cast<float>(ring) / kRings;
        const float lon = 2 * std::numbers::pi_v<float> * static_cast<float>(segment) / kSegments;
        return Vector3{std::sin(lat) * std::cos(lon), std::cos(lat), std::sin(lat) * std::sin(lon)};
    };
    auto colour = [&](Vector3 n) {
        const float s = Shade(n, surface, noise, craters);
        return Color{s, s, s, 1};
    };
    engine::MeshBuilder b;
    for (int ring = 0; ring < kRings; ++ring) {
        for (int s = 0; s < kSegments; ++s) {
            const Vector3 n[4] = {direction(s, ring), direction(s + 1, ring),
                                  direction(s + 1, ring + 1), direction(s, ring + 1)};
            const Color c[4] = {colour(n[0]), colour(n[1]), colour(n[2]), colour(n[3])};
            // At each pole two corners coincide, so one of the cell's two triangles collapses to a
            // sliver.
            for (const auto& [i, j, k] : {std::tuple{0, 1, 2}, std::tuple{0, 2, 3}})
                b.Triangle({n[i] * radius, n[j] * radius, n[k] * radius}, {n[i], n[j], n[k]},
                           {c[i], c[j], c[k]});
        }
    }
    return b.Finish();
}

}  // namespace content
