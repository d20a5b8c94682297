#pragma once

#include <cstdint>
#include <vector>

#include "content/tracks/GroundProfile.h"
#include "engine/math/Vector3.h"

namespace content::tracks {

// Triangles of a piece of ground, in the track's own frame.
struct MeshData {
    std::vector<engine::Vector3> positions;
    std::vector<engine::Vector3> normals;  // one per position; empty for collision meshes
    std::vector<uint32_t> indices;         // three per triangle, counter-clockwise seen from outside

    size_t triangleCount() const { return indices.size() / 3; }
};

// How the ground is cut into triangles. Both lanes (x = 0 and x = -8) lie
// on it; the camera looks at the +x side.
struct GroundMeshSettings {
    float xMin = -11.0f;         // far edge, beyond the challenger's lane
    float xMax = 2.5f;           // near edge, toward the camera
    float sampleSpacing = 1.0f;  // m along z between cross-sections
    float skirtDepth = 12.0f;    // how far the side and end walls reach below the ground
};

// The heights along a piece at the spacing of `settings`, ends included.
std::vector<ProfilePoint> SampleGround(const GroundProfile& ground, const GroundMeshSettings& settings);

// What the cart collides with: the driving surface and the walls at both
// ends of the piece (a cart that falls short of a gap hits the far wall).
MeshData BuildGroundCollision(const GroundProfile& ground, const GroundMeshSettings& settings);

// What the camera sees: the surface, the near side wall and the end walls,
// with normals for lighting.
MeshData BuildGroundVisual(const GroundProfile& ground, const GroundMeshSettings& settings);

}  // namespace content::tracks
