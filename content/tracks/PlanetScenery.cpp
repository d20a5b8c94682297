#include "content/tracks/PlanetScenery.h"

#include <cmath>
#include <random>
#include <utility>

#include "content/tracks/ForegroundBank.h"
#include "content/tracks/GroundProfile.h"
#include "content/tracks/SceneryProps.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshBuilder.h"
#include "race/MidgroundObject.h"

namespace content::tracks {

namespace {
using engine::Color;
using engine::Vector3;

// Rows of the hinterland across x, from the track's far edge back.
constexpr float kHinterlandRows[] = {-11, -20, -34, -52, -80};
constexpr float kHinterlandSpacing = 2;  // m along z between cross-sections
constexpr float kWallDepth = 45;         // m its walls reach down at a pit
// Where props stand across x: behind the challenger's lane, in front of
// the far hinterland.
constexpr float kPropNearX = -15, kPropFarX = -46;
constexpr float kPropGapMin = 6, kPropGapMax = 16;  // m along z between props
constexpr int kShapesPerProp = 4;
// Props in front of the track, between it and the camera, standing on the
// foreground bank near the camera, where they show at the bottom of the
// screen. Their tops stay under the lines from the race camera's eye, at
// rest and at top speed (m out from the cart and up over its ground), that
// run `slope` steeply down to the lowest HUD row: under the drive controls'
// and the fuel gauge's top edges on every screen shape, so a prop never
// rises behind a control or over the track.
struct FrontSightline {
    float out, up, slope;
};
constexpr FrontSightline kFrontSightlines[] = {{34, 6.7f, 0.34f}, {42, 8.5f, 0.35f}};
constexpr float kFrontNearX = 14, kFrontFarX = 22;
constexpr float kFrontLeastShown = 0.6f;               // m of a prop over the bank, or none
constexpr float kFrontGapMin = 14, kFrontGapMax = 32;  // m along z between them
constexpr float kFrontShade = 0.7f;                    // nearer the camera, they read darker
constexpr float kFrontFooting = 0.3f;                  // m a prop's foot sinks into the bank
constexpr float kFrontGapClearance = 12;  // m along z from any gap or drop in the track
constexpr float kFrontLevelSpan = 8;      // m, the most the ground rises or falls over that
constexpr float kDrawnStretch = 60;       // m along z of hinterland drawn as one mesh

// The hinterland's rise and fall over the track's ground at `groundY`:
// nothing at the track's edge, a few metres of swell further back.
float HinterlandY(float x, float z, float groundY) {
    const float away = std::clamp((-11 - x) / 60, 0.0f, 1.0f);
    const float swell = std::sin(z * 0.045f + x * 0.11f) + 0.6f * std::sin(z * 0.017f - x * 0.05f);
    return groundY + away * 2.2f * swell;
}

void AddHinterlandPiece(engine::MeshBuilder& b, const GroundProfile& ground,
                        const PlanetLook& look) {
    const Color near = look.ground.surface, far = look.layers[2].foot;
    const int rows = static_cast<int>(std::size(kHinterlandRows));
    const int steps =
        std::max(1, static_cast<int>((ground.zEnd() - ground.zStart()) / kHinterlandSpacing));
    auto point = [&](int row, int step) {
        float z =
            ground.zStart() + (ground.zEnd() - ground.zStart()) * static_cast<float>(step) / steps;
        float x = kHinterlandRows[row];
        return Vector3{x, HinterlandY(x, z, ground.HeightAt(z)), z};
    };
    auto color = [&](int row) {
        return engine::Color::Lerp(near, far,
                                   static_cast<float>(row) / static_cast<float>(rows - 1));
    };
    for (int step = 0; step < steps; ++step) {
        for (int row = 0; row + 1 < rows; ++row) {
            Vector3 p[4] = {point(row + 1, step), point(row + 1, step + 1), point(row, step + 1),
                            point(row, step)};
            Vector3 n = Vector3::Cross(p[1] - p[0], p[3] - p[0]).Normalized();
            if (n.y < 0) n = -n;
            b.ShadedQuad(p, n, {color(row + 1), color(row + 1), color(row), color(row)});
        }
    }
    // The walls where the piece ends, seen across a pit.
    for (int step : {0, steps}) {
        const Vector3 facing{0, 0, step == 0 ? -1.0f : 1.0f};
        for (int row = 0; row + 1 < rows; ++row) {
            Vector3 top0 = point(row, step), top1 = point(row + 1, step);
            Vector3 down{0, -kWallDepth, 0};
            b.ShadedQuad({top0, top1, top1 + down, top0 + down}, facing,
                         {look.ground.edge, look.ground.edge, look.ground.deep, look.ground.deep});
        }
    }
}

void AddHinterland(engine::GameObject& root, const TrackDefinition& track, const PlanetLook& look) {
    engine::MeshBuilder b;
    for (const TrackPiece& piece : track.pieces) AddHinterlandPiece(b, GroundProfile(piece), look);
    auto material = std::make_shared<engine::Material>();
    material->name = "Hinterland";
    material->grain = look.grain;
    material->grainSize = 3;
    // Drawn in stretches, so that the renderer leaves out those out of view.
    engine::GameObject& hinterland = root.AddChild("Hinterland");
    int n = 0;
    for (engine::Mesh& stretch : b.TakeMesh().SplitAlongZ(kDrawnStretch)) {
        auto& r = hinterland.AddChild("Stretch" + std::to_string(n++))
                      .AddComponent<engine::MeshRenderer>();
        r.mesh = std::make_shared<const engine::Mesh>(std::move(stretch));
        r.material = material;
    }
}

void AddProp(engine::GameObject& parent, int n, const PropShape& shape,
             std::shared_ptr<engine::Material> material, Vector3 at, float turn) {
    engine::GameObject& o = parent.AddChild("Prop" + std::to_string(n));
    o.transform().SetPosition(at);
    o.transform().SetEulerAngles({0, turn, 0});
    auto& r = o.AddComponent<engine::MeshRenderer>();
    r.mesh = shape.mesh;
    r.material = std::move(material);
    // Met by the terrain trigger that rides with the followed cart.
    o.AddComponent<engine::Rigidbody>().SetKinematic(true);
    auto& box = o.AddComponent<engine::BoxCollider>(shape.size);
    box.SetCenter({0, 0.5f * shape.size.y, 0});
    box.SetTrigger(true);
    o.AddComponent<Controller::MidgroundObject>();
}

void AddProps(engine::GameObject& root, const TrackDefinition& track, const PlanetLook& look,
              const ForegroundBank& bank) {
    std::mt19937 random(static_cast<unsigned>(std::hash<std::string>{}(track.trackId)));
    struct Kind {
        std::vector<PropShape> shapes;
        std::shared_ptr<engine::Material> material;
    };
    std::vector<Kind> kinds;
    for (int k = 0; k < 3; ++k) {
        Kind kind{{}, MakePropMaterial(look.props[k])};
        for (int s = 0; s < kShapesPerProp; ++s)
            kind.shapes.push_back(MakePropShape(look.props[k], look.propColors[k], random));
        kinds.push_back(std::move(kind));
    }
    engine::GameObject& scenery = root.AddChild("Scenery");
    std::uniform_real_distribution<float> gap(kPropGapMin, kPropGapMax),
        across(kPropFarX, kPropNearX), turn(0, 360);
    // Half of the props are of the planet's first kind, the rest split.
    std::discrete_distribution<int> which({5, 3, 2});
    const float zStart = track.pieces.front().points.front().z;
    const float zEnd = track.pieces.back().points.back().z;
    int n = 0;
    for (float z = zStart + gap(random); z < zEnd; z += gap(random)) {
        const std::optional<float> ground = GroundHeightAt(track, z);
        if (!ground) continue;
        const Kind& kind = kinds[static_cast<size_t>(which(random))];
        const PropShape& shape = kind.shapes[random() % kind.shapes.size()];
        const float x = across(random);
        AddProp(scenery, n++, shape, kind.material, {x, HinterlandY(x, z, *ground) - 0.1f, z},
                turn(random));
    }
    // In front, the planet's first kind in a darker tone, sunk so that only
    // their upper parts show at the bottom of the screen.
    auto frontTopLimit = [](float x, float ground) {
        float limit = 1e9f;
        for (const FrontSightline& eye : kFrontSightlines)
            limit = std::min(limit, ground + eye.up - eye.slope * (eye.out - x));
        return limit;
    };
    struct FrontShape {
        PropShape shape;
        float top;  // m, the mesh's own, which a cactus's arms may take past its box
    };
    std::vector<FrontShape> near;
    for (int s = 0; s < kShapesPerProp; ++s) {
        Color tone = look.propColors[0];
        tone = {tone.r * kFrontShade, tone.g * kFrontShade, tone.b * kFrontShade, 1};
        PropShape shape = MakePropShape(look.props[0], tone, random);
        float top = 0;
        for (const Vector3& p : shape.mesh->positions) top = std::max(top, p.y);
        near.push_back({std::move(shape), top});
    }
    std::uniform_real_distribution<float> frontGap(kFrontGapMin, kFrontGapMax),
        frontAcross(kFrontNearX, kFrontFarX);
    // None near a gap or a drop, whose edges the player must read: the
    // ground runs on all round, without a step. The lowest ground near is
    // where the camera's eye is lowest while the prop is on the screen.
    auto lowestGroundIfLevel = [&](float z) -> std::optional<float> {
        float low = 1e9f, high = -1e9f;
        for (float along = -kFrontGapClearance; along <= kFrontGapClearance; along += 2) {
            const std::optional<float> y = GroundHeightAt(track, z + along);
            if (!y) return std::nullopt;
            low = std::min(low, *y);
            high = std::max(high, *y);
        }
        if (high - low >= kFrontLevelSpan) return std::nullopt;
        return low;
    };
    for (float z = zStart + frontGap(random); z < zEnd; z += frontGap(random)) {
        const std::optional<float> low = lowestGroundIfLevel(z);
        if (!low) continue;
        const FrontShape& front = near[random() % near.size()];
        const float x = frontAcross(random);
        // On the bank, sunk deeper where a tall one would reach too high.
        const float limit = frontTopLimit(x, *low);
        if (limit - bank.HeightAt(x, z) < kFrontLeastShown) continue;
        const float foot = std::min(bank.HeightAt(x, z) - kFrontFooting, limit - front.top);
        AddProp(scenery, n++, front.shape, kinds[0].material, {x, foot, z}, turn(random));
    }
}
}  // namespace

void AddPlanetScenery(engine::GameObject& root, const TrackDefinition& track,
                      const PlanetLook& look, const ForegroundBank& bank) {
    AddHinterland(root, track, look);
    bank.Build(root, look);
    AddProps(root, track, look, bank);
}

}  // namespace content::tracks
