#pragma once

#include <memory>

#include "engine/math/Color.h"
#include "engine/render/Mesh.h"

namespace engine {

// Appends faces to a mesh, turning each so that it faces its normal's side,
// with a colour per corner that the renderer multiplies with the material's.
class MeshBuilder {
  public:
    // The colour of the corners added next without colours of their own
    // (white until set).
    void SetColor(Color color) { paint_ = color; }

    // `n` holds the corners' normals; the face faces their sum. A
    // degenerate triangle (a sphere's pole) is left out.
    void Triangle(const Vector3 (&p)[3], const Vector3 (&n)[3]);
    void Triangle(const Vector3 (&p)[3], const Vector3 (&n)[3], const Color (&c)[3]);
    // Corners in order around the quad.
    void Quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 na, Vector3 nb, Vector3 nc,
              Vector3 nd);
    void FlatQuad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 n);
    // A flat quad with a colour per corner: gradients, fades into the sky.
    void ShadedQuad(const Vector3 (&p)[4], Vector3 n, const Color (&c)[4]);

    // A box of `size` centred on `centre`, its faces flat.
    void Box(Vector3 centre, Vector3 size);
    // A frustum standing on `base` along `axis` (its length the height),
    // closed at both ends: a cylinder, a cone (tipRadius 0), a crystal (few
    // sides, flat-faced with isSmooth false).
    void Frustum(Vector3 base, Vector3 axis, float baseRadius, float tipRadius, int sides,
                 bool isSmooth = true);
    // A flat disc facing `normal`.
    void Disc(Vector3 centre, Vector3 normal, float radius, int sides);

    Mesh TakeMesh() { return std::move(mesh_); }
    std::shared_ptr<const Mesh> Finish() { return std::make_shared<const Mesh>(TakeMesh()); }

  private:
    Mesh mesh_;
    Color paint_{};
};

}  // namespace engine
