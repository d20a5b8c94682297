#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace engine {

// A point of a side-on profile: distance along the track (z) and height (y).
struct ProfilePoint {
    float z = 0, y = 0;
};

// Triangles of a shape in its own coordinates. A triangle (a, b, c) faces
// the side that Cross(b - a, c - a) points to, which is clockwise seen from
// the front in this left-handed world; the renderer culls the back.
// Meshes are shared between renderers and never change once made.
struct Mesh {
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;   // one per position, unit length
    std::vector<uint32_t> indices;  // three per triangle
    // One per position, multiplied with the material's colour; none: white.
    std::vector<Color> colors;

    size_t triangleCount() const { return indices.size() / 3; }
    // The mesh cut into stretches `length` m long along z by where each
    // triangle's first corner lies, in order: a long track drawn in pieces,
    // so that the renderer leaves out the ones it does not see.
    std::vector<Mesh> SplitAlongZ(float length) const;

    // A box of `size` (metres) centred on the origin, flat faces.
    static std::shared_ptr<const Mesh> Box(Vector3 size);
    // A wheel: a cylinder of `radius` and `width` on the x axis (a cart's
    // axle, since carts drive along z), centred on the origin.
    static std::shared_ptr<const Mesh> Cylinder(float radius, float width, int segments = 24);
    static std::shared_ptr<const Mesh> Sphere(float radius, int segments = 24, int rings = 12);
    // Ground under a side-on hill profile: the surface through the points
    // (z increasing), `width` across x centred on 0, filled down to `baseY`.
    static std::shared_ptr<const Mesh> ExtrudedProfile(const std::vector<ProfilePoint>& profile,
                                                       float width, float baseY);
};

}  // namespace engine
