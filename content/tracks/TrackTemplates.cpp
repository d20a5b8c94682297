#include "content/tracks/TrackTemplates.h"

#include <map>
#include <memory>

#include "content/tracks/GroundProfile.h"
#include "content/tracks/TrackDefinition.h"
#include "content/tracks/TrackGeometry.h"
#include "engine/physics/Colliders.h"
#include "engine/render/MeshRenderer.h"

namespace content::tracks {

namespace {
using engine::Vector3;

constexpr float kPickupSize = 1.6f;     // m, edge of a fuel pick-up's trigger cube
constexpr float kPickupLift = 1.0f;     // m above the ground, the height of the cart's body
constexpr float kFinishHeight = 80.0f;  // m: a cart flying over the line still crosses it
constexpr float kLaneWidth = 4.0f;      // m across x that a trap covers around the player's lane

struct PlanetLook {
    engine::Color ground, side;
};

// Ground colours by planet; the side wall is the darker cut.
PlanetLook LookOf(const std::string& trackId) {
    static const std::map<std::string, PlanetLook> looks = {
        {"ICE", {{0.80f, 0.88f, 0.95f, 1}, {0.45f, 0.58f, 0.72f, 1}}},
        {"SAND", {{0.86f, 0.74f, 0.50f, 1}, {0.62f, 0.47f, 0.28f, 1}}},
        {"MOON", {{0.62f, 0.62f, 0.64f, 1}, {0.36f, 0.36f, 0.39f, 1}}},
        {"POISON", {{0.45f, 0.62f, 0.25f, 1}, {0.28f, 0.30f, 0.18f, 1}}},
        {"MARS", {{0.72f, 0.34f, 0.20f, 1}, {0.45f, 0.19f, 0.12f, 1}}},
        {"RING", {{0.55f, 0.50f, 0.75f, 1}, {0.30f, 0.27f, 0.45f, 1}}},
    };
    for (const auto& [planet, look] : looks) {
        if (trackId.starts_with(planet)) return look;
    }
    return {{0.6f, 0.6f, 0.6f, 1}, {0.4f, 0.4f, 0.4f, 1}};
}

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

void AddGround(engine::GameObject& root, const TrackDefinition& track, const PlanetLook& look) {
    const GroundMeshSettings settings;
    auto material = MaterialOf("Ground" + track.trackId, look.ground);
    for (size_t i = 0; i < track.pieces.size(); ++i) {
        const GroundProfile ground(track.pieces[i]);
        engine::GameObject& piece = root.AddChild("Ground" + std::to_string(i));
        piece.SetTag("Track");
        engine::Mesh collision = BuildGroundCollision(ground, settings);
        std::vector<int> indices(collision.indices.begin(), collision.indices.end());
        piece.AddComponent<engine::TrackMeshCollider>(std::move(collision.positions),
                                                      std::move(indices));
        AddMesh(piece, std::make_shared<const engine::Mesh>(BuildGroundVisual(ground, settings)),
                material);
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
}

void AddFuel(engine::GameObject& root, const TrackDefinition& track) {
    engine::GameObject& boosts = root.AddChild("PlayerBoosts");
    auto small = engine::Mesh::Sphere(0.45f);
    auto large = engine::Mesh::Sphere(0.65f);
    auto smallMaterial = MaterialOf("FuelSmall", {1.0f, 0.75f, 0.1f, 1});
    auto largeMaterial = MaterialOf("FuelLarge", {1.0f, 0.35f, 0.1f, 1});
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

void AddEndWall(engine::GameObject& root, const TrackDefinition& track, const PlanetLook& look) {
    const GroundMeshSettings settings;
    const TrackPiece& last = track.pieces.back();
    const ProfilePoint end = last.points.back();
    engine::GameObject& wall = root.AddChild("EndWall");
    wall.SetTag("Track");
    const Vector3 size{settings.xMax - settings.xMin, 14, 2};
    wall.transform().SetLocalPosition(
        {0.5f * (settings.xMin + settings.xMax), end.y + 5, end.z - 1});
    wall.AddComponent<engine::BoxCollider>(size);
    AddMesh(wall, engine::Mesh::Box(size), MaterialOf("EndWall", look.side));
}
}  // namespace

void BuildTrack(engine::GameObject& root, const std::string& trackId) {
    const TrackDefinition* track = FindBuiltInTrack(trackId);
    if (!track) throw TrackDataError("no track data for " + trackId);
    const PlanetLook look = LookOf(trackId);
    root.SetTag("Track");
    AddGround(root, *track, look);
    AddFinishLine(root, *track, GroundHeightAt(*track, track->finishZ).value_or(0));
    AddFuel(root, *track);
    AddTraps(root, *track);
    AddEndWall(root, *track, look);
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
