#pragma once

#include <functional>
#include <vector>

#include "content/tracks/GroundProfile.h"
#include "engine/render/Mesh.h"

namespace content::tracks {

// How the ground is cut into triangles. Both lanes (x = 0 and x = -8) lie
// on it; the camera looks at the +x side.
struct GroundMeshSettings {
    float xMin = -11.0f;         // far edge, beyond the challenger's lane
    float xMax = 2.5f;           // near edge, toward the camera
    float sampleSpacing = 1.0f;  // m along z between cross-sections
    float skirtDepth =
        45.0f;  // how far the side and end walls reach below the ground: past a pit floor
};

// The heights along a piece at the spacing of `settings`, ends included.
std::vector<ProfilePoint> SampleGround(const GroundProfile& ground,
                                       const GroundMeshSettings& settings);

// What the cart collides with, in the track's own frame: the driving
// surface and the walls at both ends of the piece (a cart that falls short
// of a gap hits the far wall). It has no normals. Triangles face the side
// Cross(b - a, c - a) points to.
engine::Mesh BuildGroundCollision(const GroundProfile& ground, const GroundMeshSettings& settings);

// The ground's corner colours, multiplied with its material's colour: the
// driving surface, the light lip along its near edge, and the near wall's
// cut just below the lip and far down.
struct GroundColors {
    engine::Color surface{}, edge{}, body{}, deep{};
};

// What the camera sees: the surface with its lit lip, the near side wall
// darkening with depth, and the end walls, with normals for lighting. Given
// `nearWallFoot` (z to a height), the near wall stops at that height where
// it is above the skirt's foot: what stands in front hides the rest.
engine::Mesh BuildGroundVisual(const GroundProfile& ground, const GroundMeshSettings& settings,
                               const GroundColors& colors = {},
                               const std::function<float(float z)>& nearWallFoot = {});

}  // namespace content::tracks
