#include "content/tracks/TrackGeometry.h"

#include <algorithm>
#include <cmath>

namespace content::tracks {

namespace {
using engine::Vector3;

void AddQuad(engine::Mesh& mesh, Vector3 a, Vector3 b, Vector3 c, Vector3 d, bool withNormals) {
    // a-b-c-d counter-clockwise seen from the side the face shows.
    auto base = static_cast<uint32_t>(mesh.positions.size());
    mesh.positions.insert(mesh.positions.end(), {a, b, c, d});
    if (withNormals) {
        Vector3 n = Vector3::Cross(b - a, c - a).Normalized();
        mesh.normals.insert(mesh.normals.end(), {n, n, n, n});
    }
    mesh.indices.insert(mesh.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// The surface as a strip of shared vertices; its normals follow the slope.
void AddSurface(engine::Mesh& mesh, const GroundProfile& ground,
                const std::vector<ProfilePoint>& samples, const GroundMeshSettings& s,
                bool withNormals) {
    auto base = static_cast<uint32_t>(mesh.positions.size());
    for (const ProfilePoint& p : samples) {
        mesh.positions.push_back({s.xMin, p.y, p.z});
        mesh.positions.push_back({s.xMax, p.y, p.z});
        if (withNormals) {
            Vector3 n = Vector3{0, 1, -ground.SlopeAt(p.z)}.Normalized();
            mesh.normals.insert(mesh.normals.end(), {n, n});
        }
    }
    for (uint32_t i = 0; i + 1 < samples.size(); ++i) {
        uint32_t farNow = base + 2 * i, nearNow = farNow + 1, farNext = farNow + 2,
                 nearNext = farNow + 3;
        // Seen from above (+y), with z forward and x toward the camera.
        mesh.indices.insert(mesh.indices.end(),
                            {farNow, farNext, nearNext, farNow, nearNext, nearNow});
    }
}

void AddEndWalls(engine::Mesh& mesh, const std::vector<ProfilePoint>& samples,
                 const GroundMeshSettings& s, bool withNormals) {
    const ProfilePoint& first = samples.front();
    const ProfilePoint& last = samples.back();
    float firstBottom = first.y - s.skirtDepth, lastBottom = last.y - s.skirtDepth;
    // The start wall faces -z, the end wall +z.
    AddQuad(mesh, {s.xMax, firstBottom, first.z}, {s.xMin, firstBottom, first.z},
            {s.xMin, first.y, first.z}, {s.xMax, first.y, first.z}, withNormals);
    AddQuad(mesh, {s.xMin, lastBottom, last.z}, {s.xMax, lastBottom, last.z},
            {s.xMax, last.y, last.z}, {s.xMin, last.y, last.z}, withNormals);
}
}  // namespace

std::vector<ProfilePoint> SampleGround(const GroundProfile& ground,
                                       const GroundMeshSettings& settings) {
    float length = ground.zEnd() - ground.zStart();
    int steps = std::max(1, static_cast<int>(std::ceil(length / settings.sampleSpacing)));
    std::vector<ProfilePoint> samples;
    samples.reserve(steps + 1);
    for (int i = 0; i <= steps; ++i) {
        float z =
            i == steps ? ground.zEnd() : ground.zStart() + length * static_cast<float>(i) / steps;
        samples.push_back({z, ground.HeightAt(z)});
    }
    return samples;
}

engine::Mesh BuildGroundCollision(const GroundProfile& ground, const GroundMeshSettings& settings) {
    engine::Mesh mesh;
    auto samples = SampleGround(ground, settings);
    AddSurface(mesh, ground, samples, settings, false);
    AddEndWalls(mesh, samples, settings, false);
    return mesh;
}

engine::Mesh BuildGroundVisual(const GroundProfile& ground, const GroundMeshSettings& settings) {
    engine::Mesh mesh;
    auto samples = SampleGround(ground, settings);
    AddSurface(mesh, ground, samples, settings, true);
    for (size_t i = 0; i + 1 < samples.size(); ++i) {
        const ProfilePoint& a = samples[i];
        const ProfilePoint& b = samples[i + 1];
        // The near wall, facing +x toward the camera.
        AddQuad(mesh, {settings.xMax, a.y - settings.skirtDepth, a.z}, {settings.xMax, a.y, a.z},
                {settings.xMax, b.y, b.z}, {settings.xMax, b.y - settings.skirtDepth, b.z}, true);
    }
    AddEndWalls(mesh, samples, settings, true);
    return mesh;
}

}  // namespace content::tracks
