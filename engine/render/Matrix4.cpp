/*
 * Builds matrices that place objects, view them from an eye and project them, and applies them to
 * points. Vectors are columns, so the right-hand matrix of a product acts first. TRS and
 * ViewMatrix keep the default bottom row 0 0 0 1, which lets TransformPoint leave w out; a
 * projection needs TransformPerspective.
 */
#include "engine/render/Matrix4.h"

#include <cmath>
#include <numbers>

namespace engine {

namespace {
// Columns of the rotation: where the rotation takes x, y and z.
void RotationColumns(Quaternion q, Vector3& x, Vector3& y, Vector3& z) {
    x = q * Vector3::Right();
    y = q * Vector3::Up();
    z = q * Vector3::Forward();
}
}  // namespace

Matrix4 Matrix4::TRS(Vector3 position, Quaternion rotation, Vector3 scale) {
    Vector3 x, y, z;
    RotationColumns(rotation, x, y, z);
    x *= scale.x;
    y *= scale.y;
    z *= scale.z;
    Matrix4 r;
    // Filled column by column: the x shift, At(0, 3), is m[12].
    r.m = {x.x, x.y, x.z, 0, y.x,        y.y,        y.z,        0,
           z.x, z.y, z.z, 0, position.x, position.y, position.z, 1};
    return r;
}

Matrix4 Matrix4::ViewMatrix(Vector3 position, Quaternion rotation) {
    // Inverse of the eye's rigid pose (rows are the eye's axes), with z
    // negated: the eye looks along its +z, OpenGL's along -z.
    Vector3 x, y, z;
    RotationColumns(rotation, x, y, z);
    const Vector3 rows[3] = {x, y, -z};
    Matrix4 r;
    for (int i = 0; i < 3; ++i) {
        r.At(i, 0) = rows[i].x;
        r.At(i, 1) = rows[i].y;
        r.At(i, 2) = rows[i].z;
        // For an unturned eye at (0, 0, -10) row 2 is (0, 0, -1) and this gives -10: the world's
        // origin lies 10 ahead.
        r.At(i, 3) = -Vector3::Dot(rows[i], position);
    }
    return r;
}

Matrix4 Matrix4::Perspective(float fovY, float aspect, float nearPlane, float farPlane) {
    // Halves the angle and turns it into radians at once: 90 degrees give tan 45, so f = 1.
    float f = 1.0f / std::tan(fovY * std::numbers::pi_v<float> / 360.0f);
    Matrix4 r;
    // The default identity would leave a 1 at (3, 3), and w would not be -z.
    r.m.fill(0);
    r.At(0, 0) = f / aspect;
    r.At(1, 1) = f;
    // Puts near at -1 and far at 1 after the division by w: planes 1 and 3 give -2 and -3, so z =
    // -3 becomes (6 - 3) / 3 = 1.
    r.At(2, 2) = (farPlane + nearPlane) / (nearPlane - farPlane);
    r.At(2, 3) = 2.0f * farPlane * nearPlane / (nearPlane - farPlane);
    r.At(3, 2) = -1.0f;
    return r;
}

Matrix4 Matrix4::operator*(const Matrix4& o) const {
    Matrix4 r;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            float sum = 0;
            for (int k = 0; k < 4; ++k) sum += At(row, k) * o.At(k, col);
            r.At(row, col) = sum;
        }
    }
    return r;
}

Vector3 Matrix4::TransformPoint(Vector3 p) const {
    return {At(0, 0) * p.x + At(0, 1) * p.y + At(0, 2) * p.z + At(0, 3),
            At(1, 0) * p.x + At(1, 1) * p.y + At(1, 2) * p.z + At(1, 3),
            At(2, 0) * p.x + At(2, 1) * p.y + At(2, 2) * p.z + At(2, 3)};
}

Vector3 Matrix4::TransformPerspective(Vector3 p) const {
    Vector3 v = TransformPoint(p);
    float w = At(3, 0) * p.x + At(3, 1) * p.y + At(3, 2) * p.z + At(3, 3);
    return v / w;
}

}  // namespace engine
