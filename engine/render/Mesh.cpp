/*
 * Makes the stock shapes and cuts a finished mesh into stretches along z. The shapes pass corner
 * positions and normals to a MeshBuilder, which settles which way each triangle faces, so a quad's
 * corners need only run around it in either direction. Cutting works on the index list and copies
 * vertices into new meshes, leaving the source as it was.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/render/MeshBuilder.h"

namespace engine {

namespace {
constexpr float kTau = 2.0f * std::numbers::pi_v<float>;
}  // namespace

std::vector<Mesh> Mesh::SplitAlongZ(float length) const {
    std::vector<Mesh> pieces;
    if (positions.empty() || length <= 0) return pieces;
    float zMin = positions.front().z;
    for (const Vector3& p : positions) zMin = std::min(zMin, p.z);
    const bool hasColors = colors.size() == positions.size();
    std::vector<std::vector<uint32_t>> renumbered;  // per piece: old index to new, or ~0
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        // Triangles stay whole, so one may reach past the end of its piece. With zMin -20 and
        // length 50, a first corner at z = 95 gives 115 / 50 = 2.3, piece 2.
        const auto piece = static_cast<size_t>((positions[indices[t]].z - zMin) / length);
        if (piece >= pieces.size()) {
            pieces.resize(piece + 1);
            renumbered.resize(piece + 1);
        }
        Mesh& m = pieces[piece];
        std::vector<uint32_t>& map = renumbered[piece];
        // Filled on a piece's first triangle. Corners shared within a piece stay shared, while a
        // vertex used by two pieces is copied into both.
        if (map.empty()) map.assign(positions.size(), ~0u);
        for (size_t c = 0; c < 3; ++c) {
            const uint32_t old = indices[t + c];
            if (map[old] == ~0u) {
                map[old] = static_cast<uint32_t>(m.positions.size());
                m.positions.push_back(positions[old]);
                m.normals.push_back(normals[old]);
                if (hasColors) m.colors.push_back(colors[old]);
            }
            m.indices.push_back(map[old]);
        }
    }
    // Stretches without triangles leave gaps, which go here; a piece's place in the result
    // therefore need not be its stretch number.
    std::erase_if(pieces, [](const Mesh& m) { return m.indices.empty(); });
    return pieces;
}

std::shared_ptr<const Mesh> Mesh::Box(Vector3 size) {
    MeshBuilder b;
    b.Box(Vector3::Zero(), size);
    return b.Finish();
}

std::shared_ptr<const Mesh> Mesh::Cylinder(float radius, float width, int segments) {
    MeshBuilder b;
    // Starts half the width to the left, so that the axis along +x ends as far to the right.
    b.Frustum({-0.5f * width, 0, 0}, {width, 0, 0}, radius, radius, segments);
    return b.Finish();
}

std::shared_ptr<const Mesh> Mesh::Sphere(float radius, int segments, int rings) {
    MeshBuilder b;
    // A unit direction, used both as the normal and, times the radius, as the position. Ring 0 is
    // the top pole, where two corners of each quad coincide and the builder drops the empty
    // triangle.
    auto point = [&](int segment, int ring) {
        float lat =
            std::numbers::pi_v<float> * static_cast<float>(ring) / static_cast<float>(rings);
        float lon = kTau * static_cast<float>(segment) / static_cast<float>(segments);
        return Vector3{std::sin(lat) * std::cos(lon), std::cos(lat), std::sin(lat) * std::sin(lon)};
    };
    for (int ring = 0; ring < rings; ++ring) {
        for (int s = 0; s < segments; ++s) {
            Vector3 n[4] = {point(s, ring), point(s + 1, ring), point(s + 1, ring + 1),
                            point(s, ring + 1)};
            b.Quad(n[0] * radius, n[1] * radius, n[2] * radius, n[3] * radius, n[0], n[1], n[2],
                   n[3]);
        }
    }
    return b.Finish();
}

std::shared_ptr<const Mesh> Mesh::ExtrudedProfile(const std::vector<ProfilePoint>& profile,
                                                  float width, float baseY) {
    MeshBuilder b;
    // A single point has no chord to take a normal from, so the mesh stays empty.
    if (profile.size() < 2) return b.Finish();
    float hx = width * 0.5f;
    // Smooth surface normals: perpendicular to the chord through the neighbours.
    std::vector<Vector3> up(profile.size());
    for (size_t i = 0; i < profile.size(); ++i) {
        // The end points stand in for their missing neighbour, which makes their chord one-sided.
        const ProfilePoint& prev = profile[i == 0 ? 0 : i - 1];
        const ProfilePoint& next = profile[i + 1 == profile.size() ? i : i + 1];
        // The chord turned a quarter: a climb of 2 over 2 m gives (0, 2, -2), up and back. It
        // points up only while z increases.
        up[i] = Vector3{0, next.z - prev.z, -(next.y - prev.y)}.Normalized();
    }
    auto at = [&](size_t i, float x) { return Vector3{x, profile[i].y, profile[i].z}; };
    auto base = [&](size_t i, float x) { return Vector3{x, baseY, profile[i].z}; };
    for (size_t i = 0; i + 1 < profile.size(); ++i) {
        b.Quad(at(i, -hx), at(i, hx), at(i + 1, hx), at(i + 1, -hx), up[i], up[i], up[i + 1],
               up[i + 1]);
        // The side walls reach down to baseY; no underside is built.
        for (float x : {-hx, hx}) {
            b.FlatQuad(at(i, x), at(i + 1, x), base(i + 1, x), base(i, x),
                       {x > 0 ? 1.0f : -1.0f, 0, 0});
        }
    }
    size_t last = profile.size() - 1;
    b.FlatQuad(at(0, -hx), at(0, hx), base(0, hx), base(0, -hx), {0, 0, -1});
    b.FlatQuad(at(last, -hx), at(last, hx), base(last, hx), base(last, -hx), {0, 0, 1});
    return b.Finish();
}

}  // namespace engine
