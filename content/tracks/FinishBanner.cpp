#include "content/tracks/FinishBanner.h"

#include <memory>
#include <vector>

#include "engine/render/MeshRenderer.h"

namespace content::tracks {

namespace {
using engine::Vector3;

constexpr float kBannerLength = 7.2f;  // m along z, centred on the line
constexpr float kBannerHeight = 1.8f;  // m
constexpr float kBannerLift = 6.3f;    // m from the ground to the banner's middle
constexpr float kBannerRows = 2;       // squares across the banner's height
constexpr float kStripLength = 1.6f;   // m along z that the ground strip covers
constexpr float kStripSquare = 0.8f;   // m, a square of the ground strip
constexpr float kFrameThickness = 0.12f;

struct Box {
    Vector3 centre, size;
};

// Boxes joined into one mesh, so that a chequer is one draw.
std::shared_ptr<const engine::Mesh> Joined(const std::vector<Box>& boxes) {
    auto joined = std::make_shared<engine::Mesh>();
    for (const Box& b : boxes) {
        const auto box = engine::Mesh::Box(b.size);
        const auto first = static_cast<uint32_t>(joined->positions.size());
        for (const Vector3& p : box->positions) joined->positions.push_back(p + b.centre);
        joined->normals.insert(joined->normals.end(), box->normals.begin(), box->normals.end());
        for (uint32_t i : box->indices) joined->indices.push_back(first + i);
    }
    return joined;
}

void AddPart(engine::GameObject& parent, std::string name, const std::vector<Box>& boxes,
             engine::Color color) {
    engine::GameObject& part = parent.AddChild(std::move(name));
    auto& renderer = part.AddComponent<engine::MeshRenderer>();
    renderer.mesh = Joined(boxes);
    auto material = std::make_shared<engine::Material>();
    material->name = "Finish" + part.name();
    material->color = color;
    renderer.material = std::move(material);
}

// The squares of a chequer, split by colour.
struct Chequer {
    std::vector<Box> light, dark;
};
}  // namespace

void AddFinishBanner(engine::GameObject& line, float groundY, float finishZ, float xMin,
                     float xMax) {
    // Just in front of the near pole, facing the camera. The parts are
    // placed in the world, as the poles are, whatever the line's own pose.
    engine::GameObject& banner = line.AddChild("FinishBanner");
    banner.transform().SetPosition({xMax + 0.15f, groundY + kBannerLift, finishZ});
    const float square = kBannerHeight / kBannerRows;
    const int columns = static_cast<int>(kBannerLength / square);
    Chequer board;
    for (int row = 0; row < static_cast<int>(kBannerRows); ++row) {
        for (int column = 0; column < columns; ++column) {
            Box b{{0, -0.5f * kBannerHeight + (row + 0.5f) * square,
                   -0.5f * kBannerLength + (column + 0.5f) * square},
                  {0.1f, square, square}};
            ((row + column) % 2 ? board.dark : board.light).push_back(b);
        }
    }
    AddPart(banner, "Light", board.light, {0.96f, 0.96f, 0.96f, 1});
    AddPart(banner, "Dark", board.dark, {0.06f, 0.06f, 0.08f, 1});
    const float frameLength = kBannerLength + 2 * kFrameThickness;
    AddPart(
        banner, "Frame",
        {{{0, 0.5f * (kBannerHeight + kFrameThickness), 0}, {0.16f, kFrameThickness, frameLength}},
         {{0, -0.5f * (kBannerHeight + kFrameThickness), 0},
          {0.16f, kFrameThickness, frameLength}}},
        {0.85f, 0.15f, 0.12f, 1});

    engine::GameObject& strip = line.AddChild("FinishStrip");
    strip.transform().SetPosition({xMin, groundY + 0.03f, finishZ});
    Chequer ground;
    const int across = static_cast<int>((xMax - xMin) / kStripSquare);
    const int along = static_cast<int>(kStripLength / kStripSquare);
    for (int i = 0; i < across; ++i) {
        for (int j = 0; j < along; ++j) {
            Box b{{(i + 0.5f) * kStripSquare, 0, -0.5f * kStripLength + (j + 0.5f) * kStripSquare},
                  {kStripSquare, 0.06f, kStripSquare}};
            ((i + j) % 2 ? ground.dark : ground.light).push_back(b);
        }
    }
    AddPart(strip, "Light", ground.light, {0.96f, 0.96f, 0.96f, 1});
    AddPart(strip, "Dark", ground.dark, {0.06f, 0.06f, 0.08f, 1});
}

}  // namespace content::tracks
