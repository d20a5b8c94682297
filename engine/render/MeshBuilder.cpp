/*
 * Breaks shapes into triangles and appends them to one mesh. All faces end in the Triangle
 * overload that takes colours, which drops slivers, picks the winding from the normals and stores
 * three vertices of its own per triangle. Faces therefore share no vertices, and flat and smooth
 * shading depend only on the normals passed in.
 */
#include "engine/render/MeshBuilder.h"

#include <cmath>
#include <numbers>

namespace engine {

namespace {
// Two unit axes perpendicular to `axis` and to each other.
std::pair<Vector3, Vector3> Across(Vector3 axis) {
    Vector3 a = axis.Normalized();
    // Crossing Up with an axis close to it would give almost nothing to normalise, so steep axes
    // use Right.
    Vector3 helper = std::abs(a.y) < 0.9f ? Vector3::Up() : Vector3::Right();
    Vector3 u = Vector3::Cross(helper, a).Normalized();
    return {u, Vector3::Cross(a, u)};
}

// Corner `i` of a regular polygon on the unit circle; i = sides comes round to corner 0 and closes
// the ring.
Vector3 AroundAt(const std::pair<Vector3, Vector3>& across, int i, int sides) {
    float angle =
        2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(sides);
    return across.first * std::cos(angle) + across.second * std::sin(angle);
}
}  // namespace

void MeshBuilder::Triangle(const Vector3 (&p)[3], const Vector3 (&n)[3]) {
    Triangle(p, n, {paint_, paint_, paint_});
}

void MeshBuilder::Triangle(const Vector3 (&p)[3], const Vector3 (&n)[3], const Color (&c)[3]) {
    Vector3 facing = Vector3::Cross(p[1] - p[0], p[2] - p[0]);
    // The cross product is twice the area long, so this drops areas below about 5e-7. It comes
    // before any push, so nothing is left half added.
    if (facing.SqrMagnitude() < 1e-12f) return;
    bool flip = Vector3::Dot(facing, n[0] + n[1] + n[2]) < 0;
    auto base = static_cast<uint32_t>(mesh_.positions.size());
    for (int i = 0; i < 3; ++i) {
        mesh_.positions.push_back(p[i]);
        mesh_.normals.push_back(n[i].Normalized());
        mesh_.colors.push_back(c[i]);
    }
    // Only the index order is swapped, so each position keeps its normal and colour: a flipped
    // triangle with base 6 is stored as 6, 8, 7.
    mesh_.indices.insert(mesh_.indices.end(),
                         {base, flip ? base + 2 : base + 1, flip ? base + 1 : base + 2});
}

void MeshBuilder::Quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 na, Vector3 nb,
                       Vector3 nc, Vector3 nd) {
    // Cut along the diagonal from a to c; the two halves are wound separately.
    Triangle({a, b, c}, {na, nb, nc});
    Triangle({a, c, d}, {na, nc, nd});
}

void MeshBuilder::FlatQuad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 n) {
    Quad(a, b, c, d, n, n, n, n);
}

void MeshBuilder::ShadedQuad(const Vector3 (&p)[4], Vector3 n, const Color (&c)[4]) {
    Triangle({p[0], p[1], p[2]}, {n, n, n}, {c[0], c[1], c[2]});
    Triangle({p[0], p[2], p[3]}, {n, n, n}, {c[0], c[2], c[3]});
}

void MeshBuilder::Box(Vector3 centre, Vector3 size) {
    Vector3 h = size * 0.5f;
    // Each face: its normal axis and the two axes spanning it.
    const Vector3 axes[3] = {Vector3::Right(), Vector3::Up(), Vector3::Forward()};
    for (int i = 0; i < 3; ++i) {
        Vector3 u = axes[(i + 1) % 3], v = axes[(i + 2) % 3];
        float hn = Vector3::Dot(h, axes[i]), hu = Vector3::Dot(h, u), hv = Vector3::Dot(h, v);
        for (float side : {-1.0f, 1.0f}) {
            Vector3 n = axes[i] * side, c = centre + n * hn;
            // The corners run the same way for both sides, which suits only one of them; Triangle
            // turns the other by its normal.
            FlatQuad(c - u * hu - v * hv, c + u * hu - v * hv, c + u * hu + v * hv,
                     c - u * hu + v * hv, n);
        }
    }
}

void MeshBuilder::Frustum(Vector3 base, Vector3 axis, float baseRadius, float tipRadius, int sides,
                          bool isSmooth) {
    const auto across = Across(axis);
    const Vector3 top = base + axis;
    const float height = axis.Magnitude();
    const Vector3 up = axis.Normalized();
    // The side's normal leans toward the narrow end by the slope.
    auto sideNormal = [&](Vector3 radial) {
        // Equal radii leave the normal purely radial. A cone of radius 1 and height 1 gives radial
        // + up, a lean of 45 degrees.
        return (radial * height + up * (baseRadius - tipRadius)).Normalized();
    };
    for (int i = 0; i < sides; ++i) {
        Vector3 r0 = AroundAt(across, i, sides), r1 = AroundAt(across, i + 1, sides);
        Vector3 n0 = sideNormal(r0), n1 = sideNormal(r1);
        // Flat sides take the normal at the middle of the side: with 6 sides, side 0 uses 1/12 of
        // a turn, 30 degrees.
        if (!isSmooth) n0 = n1 = sideNormal(AroundAt(across, 2 * i + 1, 2 * sides));
        if (tipRadius > 0) {
            Quad(base + r0 * baseRadius, base + r1 * baseRadius, top + r1 * tipRadius,
                 top + r0 * tipRadius, n0, n1, n1, n0);
            Triangle({top, top + r0 * tipRadius, top + r1 * tipRadius}, {up, up, up});
        } else {
            // A cone's tip would make half of each quad empty, so the side is one triangle. The
            // tip's normal is a plain sum, which Triangle normalises.
            Triangle({base + r0 * baseRadius, base + r1 * baseRadius, top}, {n0, n1, (n0 + n1)});
        }
        Triangle({base, base + r1 * baseRadius, base + r0 * baseRadius}, {-up, -up, -up});
    }
}

void MeshBuilder::Disc(Vector3 centre, Vector3 normal, float radius, int sides) {
    const auto across = Across(normal);
    const Vector3 n = normal.Normalized();
    for (int i = 0; i < sides; ++i) {
        // A fan around the centre, with `n` deciding which side it faces.
        Triangle({centre, centre + AroundAt(across, i, sides) * radius,
                  centre + AroundAt(across, i + 1, sides) * radius},
                 {n, n, n});
    }
}

}  // namespace engine
