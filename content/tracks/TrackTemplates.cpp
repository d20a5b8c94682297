#include "content/tracks/TrackTemplates.h"

#include <algorithm>
#include <map>
#include <memory>

#include "content/tracks/FinishBanner.h"
#include "content/tracks/ForegroundBank.h"
#include "content/tracks/FuelCan.h"
#include "content/tracks/GroundProfile.h"
#include "content/tracks/PlanetBackdrop.h"
#include "content/tracks/PlanetScenery.h"
#include "content/tracks/TrackDefinition.h"
#include "content/tracks/TrackGeometry.h"
#include "engine/physics/Colliders.h"
#include "engine/render/MeshRenderer.h"
#include "race/TrackGround.h"

namespace content::tracks {

namespace {
using engine::Vector3;

constexpr float kPickupSize = 1.6f;  // m, edge of a fuel pick-up's trigger cube
constexpr float kPickupLift = 1.0f;  // m above the ground, the height of the cart's body
constexpr float kSmallCan = 1.0f, kLargeCan = 1.4f;  // m, the heights of the cans drawn
constexpr float kCanGlow = 0.35f;                    // 0..1, the share of their colour unlit
constexpr float kFinishHeight =
    400.0f;  // m: a cart flying over the line still crosses it, even on the moon
constexpr float kLaneWidth = 4.0f;      // m across x that a trap covers around the player's lane
constexpr float kWallHeight = 14.0f;    // m: no cart jumps the walls at the ends
constexpr float kWallThickness = 2.0f;  // m along z
constexpr float kWallFootDepth = 2.0f;  // m the walls reach below the ground they stand on
constexpr float kGroundHeightSpacing = 1.0f;  // m along z between the heights the race checks
constexpr float kDrawnStretch = 60.0f;        // m along z of ground drawn as one mesh
constexpr float kWallUnderBank = 0.5f;        // m the near cut reaches below the bank in front

std::shared_ptr<engine::Material> MaterialOf(std::string name, engine::Color color) {
    auto m = std::make_shared<engine::Material>();
    m->name = std::move(name);
    m->color = color;
    return m;
}

void AddMesh(engine::GameObject& object, std::shared_ptr<const engine::Mesh> mesh,
             std::shared_ptr<engine::Material> material) {
    auto& renderer = object.AddComponent<engine::MeshRenderer>();
    renderer.mesh = std::move(mesh);
    renderer.material = std::move(material);
}

engine::GameObject& AddTrigger(engine::GameObject& parent, std::string name, std::string tag,
                               Vector3 position, Vector3 size) {
    engine::GameObject& o = parent.AddChild(std::move(name));
    o.SetTag(std::move(tag));
    o.transform().SetLocalPosition(position);
    auto& box = o.AddComponent<engine::BoxCollider>(size);
    box.SetTrigger(true);
    return o;
}

void AddGround(engine::GameObject& root, const TrackDefinition& track, const PlanetLook& look,
               const ForegroundBank& bank) {
    const GroundMeshSettings settings;
    // White: the ground's corners carry the planet's colours.
    auto material = MaterialOf("Ground" + track.trackId, {1, 1, 1, 1});
    material->grain = look.grain;
    material->grainSize = 2.5f;
    // The near cut ends a little under the bank in front of it, which hides the rest.
    auto wallFoot = [&](float z) { return bank.HeightAt(settings.xMax, z) - kWallUnderBank; };
    for (size_t i = 0; i < track.pieces.size(); ++i) {
        const GroundProfile ground(track.pieces[i]);
        engine::GameObject& piece = root.AddChild("Ground" + std::to_string(i));
        piece.SetTag("Track");
        engine::Mesh collision = BuildGroundCollision(ground, settings);
        std::vector<int> indices(collision.indices.begin(), collision.indices.end());
        piece.AddComponent<engine::TrackMeshCollider>(std::move(collision.positions),
                                                      std::move(indices));
        // Drawn in stretches, so that the renderer leaves out those out of view.
        int n = 0;
        for (engine::Mesh& stretch : BuildGroundVisual(ground, settings, look.ground, wallFoot)
                                         .SplitAlongZ(kDrawnStretch)) {
            AddMesh(piece.AddChild("Stretch" + std::to_string(n++)),
                    std::make_shared<const engine::Mesh>(std::move(stretch)), material);
        }
    }
}

void AddFinishLine(engine::GameObject& root, const TrackDefinition& track, float groundY) {
    const GroundMeshSettings settings;
    const float middleX = 0.5f * (settings.xMin + settings.xMax);
    engine::GameObject& line =
        AddTrigger(root, "FinishLine", "FinishLine",
                   {middleX, groundY + 0.5f * kFinishHeight - 5, track.finishZ},
                   {settings.xMax - settings.xMin, kFinishHeight, 1.0f});
    auto poleMesh = engine::Mesh::Box({0.4f, 6, 0.4f});
    auto flagMesh = engine::Mesh::Box({0.1f, 1.2f, 1.8f});
    auto poleMaterial = MaterialOf("FinishPole", {0.95f, 0.95f, 0.95f, 1});
    auto flagMaterial = MaterialOf("FinishFlag", {0.1f, 0.1f, 0.1f, 1});
    int n = 1;
    for (float x : {settings.xMax - 0.3f, settings.xMin + 0.3f}) {
        engine::GameObject& pole = line.AddChild("Pole" + std::to_string(n++));
        // Poles stand on the ground, not in the middle of the slab.
        pole.transform().SetPosition({x, groundY + 3, track.finishZ});
        AddMesh(pole, poleMesh, poleMaterial);
        engine::GameObject& flag = pole.AddChild("Flag");
        flag.transform().SetLocalPosition({0, 2.4f, 0.9f});
        AddMesh(flag, flagMesh, flagMaterial);
    }
    AddFinishBanner(line, groundY, track.finishZ, settings.xMin, settings.xMax);
}

void AddFuel(engine::GameObject& root, const TrackDefinition& track) {
    engine::GameObject& boosts = root.AddChild("PlayerBoosts");
    auto small = FuelCanMesh(kSmallCan);
    auto large = FuelCanMesh(kLargeCan);
    auto smallMaterial = MaterialOf("FuelSmall", {1.0f, 0.75f, 0.1f, 1});
    auto largeMaterial = MaterialOf("FuelLarge", {1.0f, 0.35f, 0.1f, 1});
    // A little glow of their own: they catch the eye on any ground.
    smallMaterial->emission = largeMaterial->emission = kCanGlow;
    for (size_t i = 0; i < track.fuel.size(); ++i) {
        const FuelPickup& f = track.fuel[i];
        const float y = GroundHeightAt(track, f.z).value_or(0) + kPickupLift;
        engine::GameObject& pickup =
            AddTrigger(boosts, "Fuel" + std::to_string(i), f.isLarge ? "FuelLarge" : "FuelSmall",
                       {0, y, f.z}, {kPickupSize, kPickupSize, kPickupSize});
        AddMesh(pickup, f.isLarge ? large : small, f.isLarge ? largeMaterial : smallMaterial);
    }
}

void AddTraps(engine::GameObject& root, const TrackDefinition& track) {
    engine::GameObject& traps = root.AddChild("PlayerTraps");
    for (size_t i = 0; i < track.traps.size(); ++i) {
        const TrapZone& t = track.traps[i];
        const float bottom =
            GroundHeightAt(track, 0.5f * (t.zStart + t.zEnd)).value_or(t.yTop) - 10;
        AddTrigger(traps, "Trap" + std::to_string(i), "PlayerTrap",
                   {0, 0.5f * (bottom + t.yTop), 0.5f * (t.zStart + t.zEnd)},
                   {kLaneWidth, t.yTop - bottom, t.zEnd - t.zStart});
    }
}

// A wall across both lanes standing on the ground at `foot`.
engine::GameObject& AddWall(engine::GameObject& root, const std::string& name, ProfilePoint foot,
                            const PlanetLook& look) {
    const GroundMeshSettings settings;
    engine::GameObject& wall = root.AddChild(name);
    const Vector3 size{settings.xMax - settings.xMin, kWallHeight, kWallThickness};
    wall.transform().SetLocalPosition({0.5f * (settings.xMin + settings.xMax),
                                       foot.y + 0.5f * kWallHeight - kWallFootDepth, foot.z});
    wall.AddComponent<engine::BoxCollider>(size);
    AddMesh(wall, engine::Mesh::Box(size), MaterialOf(name, look.ground.body));
    return wall;
}

void AddWallsAtTheEnds(engine::GameObject& root, const TrackDefinition& track,
                       const PlanetLook& look) {
    const ProfilePoint start = track.pieces.front().points.front();
    const ProfilePoint end = track.pieces.back().points.back();
    // A barrier, not the track: a reversing cart stops against it unhurt
    // instead of falling off the start.
    AddWall(root, "StartBarrier", {start.z + 0.5f * kWallThickness, start.y}, look);
    AddWall(root, "EndWall", {end.z - 0.5f * kWallThickness, end.y}, look).SetTag("Track");
}

// The ground's height every metre, for the race to tell when a cart has
// left the track. Where no piece covers z (a gap), the ground it fell from.
void AddGroundHeights(engine::GameObject& root, const TrackDefinition& track) {
    float zStart = track.pieces.front().points.front().z, zEnd = zStart;
    for (const TrackPiece& piece : track.pieces) {
        zStart = std::min(zStart, piece.points.front().z);
        zEnd = std::max(zEnd, piece.points.back().z);
    }
    std::vector<float> heights;
    float last = 0;
    for (float z = zStart; z <= zEnd + kGroundHeightSpacing; z += kGroundHeightSpacing) {
        last = GroundHeightAt(track, std::min(z, zEnd)).value_or(last);
        heights.push_back(last);
    }
    root.AddComponent<Controller::TrackGround>(zStart, kGroundHeightSpacing, std::move(heights));
}
}  // namespace

void BuildTrack(engine::GameObject& root, const std::string& trackId) {
    const TrackDefinition* track = FindBuiltInTrack(trackId);
    if (!track) throw TrackDataError("no track data for " + trackId);
    const PlanetLook& look = PlanetLookOf(trackId);
    root.SetTag("Track");
    const ForegroundBank bank(*track);
    AddGround(root, *track, look, bank);
    AddFinishLine(root, *track, GroundHeightAt(*track, track->finishZ).value_or(0));
    AddFuel(root, *track);
    AddTraps(root, *track);
    AddWallsAtTheEnds(root, *track, look);
    AddGroundHeights(root, *track);
    AddPlanetBackdrop(root, look);
    AddPlanetScenery(root, *track, look, bank);
}

void RegisterTrackTemplates(engine::Engine& engine, const Controller::Catalogue& catalogue) {
    for (const auto& track : catalogue.tracks) {
        if (!FindBuiltInTrack(track->TrackID))
            throw TrackDataError("no track data for " + track->TrackID);
        engine.RegisterTemplate(track->Template, [id = track->TrackID](engine::GameObject& root) {
            BuildTrack(root, id);
        });
    }
}

}  // namespace content::tracks
