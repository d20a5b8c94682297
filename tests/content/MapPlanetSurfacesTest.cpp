// The planet map's globes: a gas giant's bands run round it, while a rocky
// or icy world's patches and craters vary as much north to south as east to
// west (the ground's grain had striped them all).
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numbers>
#include <utility>

#include "content/scenes/MapPlanetSurfaces.h"

namespace content {
namespace {

struct Variation {
    double eastWest = 0, northSouth = 0;  // mean change of brightness to the next corner
    double lowest = 10, highest = 0;
};

// The corners' brightness on a grid of latitude and longitude, and how much
// it changes from one corner to the next either way, away from the poles.
Variation Measure(const engine::Mesh& mesh) {
    constexpr double kPi = std::numbers::pi;
    std::map<std::pair<int, int>, double> shade;  // (ring, segment)
    for (size_t i = 0; i < mesh.positions.size(); ++i) {
        const engine::Vector3 p = mesh.positions[i].Normalized();
        const int ring = static_cast<int>(std::lround(std::acos(p.y) / kPi * 24));
        const int segment =
            static_cast<int>(std::lround((std::atan2(p.z, p.x) + kPi) / (2 * kPi) * 48)) % 48;
        shade[{ring, segment}] = mesh.colors[i].r;
    }
    Variation v;
    int count = 0;
    for (int ring = 3; ring <= 21; ++ring) {
        for (int segment = 0; segment < 48; ++segment) {
            const double here = shade.at({ring, segment});
            v.eastWest += std::abs(shade.at({ring, (segment + 1) % 48}) - here);
            v.northSouth += std::abs(shade.at({ring + 1, segment}) - here);
            v.lowest = std::min(v.lowest, here);
            v.highest = std::max(v.highest, here);
            ++count;
        }
    }
    v.eastWest /= count;
    v.northSouth /= count;
    return v;
}

TEST(MapPlanetSurfaces, GiantsAreBandedAndRockyWorldsBlotchedWithoutStripes) {
    const Variation bands = Measure(*MapPlanetMesh(3, MapSurface::Bands, 1));
    EXPECT_LT(bands.eastWest, 0.4 * bands.northSouth) << "bands run round the giant";
    EXPECT_GT(bands.highest - bands.lowest, 0.15);
    for (MapSurface surface : {MapSurface::Blotches, MapSurface::Craters}) {
        for (unsigned seed : {1u, 2u, 3u}) {
            SCOPED_TRACE(std::to_string(static_cast<int>(surface)) + ", seed " +
                         std::to_string(seed));
            const Variation v = Measure(*MapPlanetMesh(3, surface, seed));
            EXPECT_GT(v.highest - v.lowest, 0.2) << "not one flat colour";
            EXPECT_GT(v.eastWest, 0.5 * v.northSouth) << "striped north to south";
            EXPECT_GT(v.northSouth, 0.5 * v.eastWest) << "striped east to west";
        }
    }
}

TEST(MapPlanetSurfaces, TheSameSeedPaintsTheSameGlobe) {
    EXPECT_EQ(MapPlanetMesh(2, MapSurface::Craters, 7)->colors,
              MapPlanetMesh(2, MapSurface::Craters, 7)->colors);
}

}  // namespace
}  // namespace content
