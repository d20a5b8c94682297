#include "engine/render/Mesh.h"

#include <cmath>
#include <numbers>

namespace engine {

namespace {
constexpr float kTau = 2.0f * std::numbers::pi_v<float>;

// Appends faces, turning each so that it faces its normal's side.
class MeshBuilder {
  public:
    // `n` holds the corners' normals; the face faces their sum.
    void Triangle(const Vector3 (&p)[3], const Vector3 (&n)[3]) {
        Vector3 facing = Vector3::Cross(p[1] - p[0], p[2] - p[0]);
        if (facing.SqrMagnitude() < 1e-12f) return;  // degenerate (a sphere's pole)
        bool flip = Vector3::Dot(facing, n[0] + n[1] + n[2]) < 0;
        auto base = static_cast<uint32_t>(mesh_.positions.size());
        for (int i = 0; i < 3; ++i) {
            mesh_.positions.push_back(p[i]);
            mesh_.normals.push_back(n[i].Normalized());
        }
        mesh_.indices.insert(mesh_.indices.end(),
                             {base, flip ? base + 2 : base + 1, flip ? base + 1 : base + 2});
    }
    // Corners in order around the quad.
    void Quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 na, Vector3 nb, Vector3 nc,
              Vector3 nd) {
        Triangle({a, b, c}, {na, nb, nc});
        Triangle({a, c, d}, {na, nc, nd});
    }
    void FlatQuad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 n) {
        Quad(a, b, c, d, n, n, n, n);
    }

    std::shared_ptr<const Mesh> Finish() { return std::make_shared<const Mesh>(std::move(mesh_)); }

  private:
    Mesh mesh_;
};
}  // namespace

std::shared_ptr<const Mesh> Mesh::Box(Vector3 size) {
    MeshBuilder b;
    Vector3 h = size * 0.5f;
    // Each face: its normal axis and the two axes spanning it.
    const Vector3 axes[3] = {Vector3::Right(), Vector3::Up(), Vector3::Forward()};
    for (int i = 0; i < 3; ++i) {
        Vector3 u = axes[(i + 1) % 3], v = axes[(i + 2) % 3];
        float hn = Vector3::Dot(h, axes[i]), hu = Vector3::Dot(h, u), hv = Vector3::Dot(h, v);
        for (float side : {-1.0f, 1.0f}) {
            Vector3 n = axes[i] * side, c = n * hn;
            b.FlatQuad(c - u * hu - v * hv, c + u * hu - v * hv, c + u * hu + v * hv,
                       c - u * hu + v * hv, n);
        }
    }
    return b.Finish();
}

std::shared_ptr<const Mesh> Mesh::Cylinder(float radius, float width, int segments) {
    MeshBuilder b;
    float hx = width * 0.5f;
    auto radial = [&](int i) {
        float a = kTau * static_cast<float>(i) / static_cast<float>(segments);
        return Vector3{0, std::cos(a), std::sin(a)};
    };
    for (int i = 0; i < segments; ++i) {
        Vector3 r0 = radial(i), r1 = radial(i + 1);
        Vector3 x{hx, 0, 0};
        b.Quad(r0 * radius - x, r1 * radius - x, r1 * radius + x, r0 * radius + x, r0, r1, r1, r0);
        for (float side : {-1.0f, 1.0f}) {
            Vector3 n{side, 0, 0}, c = x * side;
            b.Triangle({c, c + r0 * radius, c + r1 * radius}, {n, n, n});
        }
    }
    return b.Finish();
}

std::shared_ptr<const Mesh> Mesh::Sphere(float radius, int segments, int rings) {
    MeshBuilder b;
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
    if (profile.size() < 2) return b.Finish();
    float hx = width * 0.5f;
    // Smooth surface normals: perpendicular to the chord through the neighbours.
    std::vector<Vector3> up(profile.size());
    for (size_t i = 0; i < profile.size(); ++i) {
        const ProfilePoint& prev = profile[i == 0 ? 0 : i - 1];
        const ProfilePoint& next = profile[i + 1 == profile.size() ? i : i + 1];
        up[i] = Vector3{0, next.z - prev.z, -(next.y - prev.y)}.Normalized();
    }
    auto at = [&](size_t i, float x) { return Vector3{x, profile[i].y, profile[i].z}; };
    auto base = [&](size_t i, float x) { return Vector3{x, baseY, profile[i].z}; };
    for (size_t i = 0; i + 1 < profile.size(); ++i) {
        b.Quad(at(i, -hx), at(i, hx), at(i + 1, hx), at(i + 1, -hx), up[i], up[i], up[i + 1],
               up[i + 1]);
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
