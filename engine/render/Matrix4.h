#pragma once

#include <array>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

// A 4x4 matrix in column-major order, as OpenGL takes it. World space is
// left-handed (x right, y up, z forward); ViewMatrix turns it into OpenGL's
// right-handed eye space, so the rest of the pipeline is the usual one.
struct Matrix4 {
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Matrix4 Identity() { return {}; }
    // Translation, then rotation, then scale applied to a point: T * R * S.
    static Matrix4 TRS(Vector3 position, Quaternion rotation, Vector3 scale);
    // What an eye at `position` turned by `rotation` (looking along its +z)
    // sees, in OpenGL eye space (looking along -z).
    static Matrix4 ViewMatrix(Vector3 position, Quaternion rotation);
    // OpenGL perspective projection; `fovY` is the vertical field of view, degrees.
    static Matrix4 Perspective(float fovY, float aspect, float nearPlane, float farPlane);

    float& At(int row, int column) { return m[column * 4 + row]; }
    float At(int row, int column) const { return m[column * 4 + row]; }

    Matrix4 operator*(const Matrix4& o) const;
    Vector3 TransformPoint(Vector3 p) const;
    // x, y, z divided by w: normalised device coordinates for a projection.
    Vector3 TransformPerspective(Vector3 p) const;
};

}  // namespace engine
