#include "content/tracks/ForegroundBank.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "content/tracks/GroundProfile.h"
#include "content/tracks/TrackGeometry.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"

namespace content::tracks {

namespace {
using engine::Color;
using engine::Vector3;

constexpr float kSpacing = 2;      // m along z between the bank's cross-sections
constexpr float kBeyondEnds = 40;  // m the bank runs on past the track's ends
constexpr float kDrop = 4;         // m under the lowest ground near it
constexpr float kWindow = 8;       // m along z either side whose lowest ground it follows
constexpr float kFallAway = 14;    // m more where that stretch has no ground (a gap)
constexpr int kSmoothing = 3;      // cross-sections either side it is averaged over
// Rows across x, from the track's near edge to past the camera's feet.
constexpr float kRows[] = {0, 3, 8, 15, 26, 40};
constexpr float kDrawnStretch = 60;  // m along z drawn as one mesh
// The bank darkens toward the camera, as the props on it do.
constexpr float kFarShade = 0.78f, kNearShade = 0.5f;

float NearEdge() { return GroundMeshSettings{}.xMax; }

Color Shaded(Color c, float by) { return {c.r * by, c.g * by, c.b * by, 1}; }

// A gentle swell across the bank, none at the cut.
float Swell(float across, float z) {
    const float away = std::clamp(across / 10, 0.0f, 1.0f);
    return away * (0.7f * std::sin(z * 0.09f + across * 0.3f) + 0.4f * std::sin(z * 0.031f));
}
}  // namespace

ForegroundBank::ForegroundBank(const TrackDefinition& track) {
    const float first = track.pieces.front().points.front().z;
    const float last = track.pieces.back().points.back().z;
    zStart_ = first - kBeyondEnds;
    // The ground every metre, held at the ends.
    std::vector<std::optional<float>> ground;
    for (float z = zStart_ - kWindow; z <= last + kBeyondEnds + kWindow; z += 1)
        ground.push_back(GroundHeightAt(track, std::clamp(z, first, last)));
    const int window = static_cast<int>(kWindow);
    std::vector<float> line;
    float lowestBefore = ground[static_cast<size_t>(window)].value_or(0);
    for (float z = zStart_; z <= last + kBeyondEnds; z += kSpacing) {
        const int at = static_cast<int>(z - zStart_) + window;
        float lowest = 1e9f;
        int missing = 0;
        for (int i = at - window; i <= at + window; ++i) {
            const std::optional<float>& y = ground[static_cast<size_t>(i)];
            if (y)
                lowest = std::min(lowest, *y);
            else
                ++missing;
        }
        // In the middle of a long gap, the ground before it.
        if (missing == 2 * window + 1) lowest = lowestBefore;
        lowestBefore = lowest;
        line.push_back(lowest - kDrop -
                       kFallAway * std::min(1.0f, 2.0f * missing / (2.0f * window + 1)));
    }
    for (size_t i = 0; i < line.size(); ++i) {
        float sum = 0;
        int n = 0;
        for (int d = -kSmoothing; d <= kSmoothing; ++d) {
            const auto j = static_cast<long>(i) + d;
            if (j < 0 || j >= static_cast<long>(line.size())) continue;
            sum += line[static_cast<size_t>(j)];
            ++n;
        }
        // Never above the line it follows: it must not rise into a gap's view.
        heights_.push_back(std::min(line[i], sum / static_cast<float>(n)));
    }
}

float ForegroundBank::HeightAt(float x, float z) const {
    const float at =
        std::clamp((z - zStart_) / kSpacing, 0.0f, static_cast<float>(heights_.size() - 1));
    const auto i = std::min(static_cast<size_t>(at), heights_.size() - 2);
    const float t = at - static_cast<float>(i);
    const float line = heights_[i] + (heights_[i + 1] - heights_[i]) * t;
    return line + Swell(x - NearEdge(), z);
}

void ForegroundBank::Build(engine::GameObject& root, const PlanetLook& look) const {
    engine::MeshBuilder b;
    const int rows = static_cast<int>(std::size(kRows));
    auto point = [&](int row, size_t step) {
        const float x = NearEdge() + kRows[row];
        const float z = zStart_ + kSpacing * static_cast<float>(step);
        return Vector3{x, HeightAt(x, z), z};
    };
    auto color = [&](int row) {
        const float t = static_cast<float>(row) / static_cast<float>(rows - 1);
        return Shaded(look.ground.surface, kFarShade + (kNearShade - kFarShade) * t);
    };
    for (size_t step = 0; step + 1 < heights_.size(); ++step) {
        for (int row = 0; row + 1 < rows; ++row) {
            // Counter-clockwise seen from above: z forward, x toward the camera.
            Vector3 p[4] = {point(row, step), point(row, step + 1), point(row + 1, step + 1),
                            point(row + 1, step)};
            Vector3 n = Vector3::Cross(p[1] - p[0], p[3] - p[0]).Normalized();
            if (n.y < 0) n = -n;
            b.ShadedQuad(p, n, {color(row), color(row), color(row + 1), color(row + 1)});
        }
    }
    auto material = std::make_shared<engine::Material>();
    material->name = "ForegroundBank";
    material->grain = look.grain;
    material->grainSize = 2.5f;
    // First of all: what it hides of the track's cut below it is then never shaded.
    material->queue = -1;
    engine::GameObject& bank = root.AddChild("ForegroundBank");
    int n = 0;
    for (engine::Mesh& stretch : b.TakeMesh().SplitAlongZ(kDrawnStretch)) {
        auto& r =
            bank.AddChild("Stretch" + std::to_string(n++)).AddComponent<engine::MeshRenderer>();
        r.mesh = std::make_shared<const engine::Mesh>(std::move(stretch));
        r.material = material;
    }
}

}  // namespace content::tracks
