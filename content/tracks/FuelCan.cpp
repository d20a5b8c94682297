#include "content/tracks/FuelCan.h"

#include "engine/render/MeshBuilder.h"

namespace content::tracks {

std::shared_ptr<const engine::Mesh> FuelCanMesh(float h) {
    using engine::Vector3;
    engine::MeshBuilder b;
    const float width = 0.72f * h, depth = 0.36f * h;  // along z and across x
    b.Box({0, 0, 0}, {depth, h, width});
    // The ridge, a shade darker, standing out round the middle.
    b.SetColor({0.78f, 0.78f, 0.78f, 1});
    b.Box({0, 0, 0}, {depth * 1.08f, 0.1f * h, width * 1.04f});
    // The handle over the back shoulder: two posts and a bar.
    b.SetColor({0.7f, 0.7f, 0.7f, 1});
    for (float z : {-0.32f, 0.0f})
        b.Box({0, 0.58f * h, z * width}, {0.3f * depth, 0.16f * h, 0.08f * h});
    b.Box({0, 0.68f * h, -0.16f * width}, {0.3f * depth, 0.07f * h, 0.44f * width});
    // The spout leaning forward off the front shoulder, and its dark cap.
    const Vector3 spoutFoot{0, 0.48f * h, 0.32f * width}, spout{0, 0.2f * h, 0.12f * h};
    b.Frustum(spoutFoot, spout, 0.09f * h, 0.07f * h, 8);
    b.SetColor({0.25f, 0.25f, 0.27f, 1});
    b.Frustum(spoutFoot + spout, spout * 0.3f, 0.085f * h, 0.085f * h, 8);
    return b.Finish();
}

}  // namespace content::tracks
