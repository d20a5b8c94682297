/*
 * Fits the body's struts to the current tire positions each frame, working in the body's local
 * frame, and does nothing without a parent or a tire holder.
 */
#include "content/cart/SuspensionLook.h"

#include "engine/GameObject.h"

namespace content::cart {

void SuspensionLook::Update() {
    engine::GameObject* root = gameObject().parent();
    engine::GameObject* tires = root ? root->FindChild("TireMeshTransform") : nullptr;
    if (!tires) return;
    const engine::Transform& body = transform();
    const float mount = mountY / body.localScale().y;
    for (const auto& tire : tires->children()) {
        // The body's own frame: x across (left below 0), z along (front above 0).
        const engine::Vector3 at = body.InverseTransformPoint(tire->transform().position());
        // A tire at x 0.8, z -1.05 gives 2 + 1 = 3, the back right strut.
        const int corner = (at.z > 0 ? 0 : 2) + (at.x > 0 ? 1 : 0);
        engine::GameObject* strut = gameObject().FindChild(kStrutNames[corner]);
        if (!strut) continue;
        // The floor keeps the strut's length positive when a tire reaches or passes the mount.
        const float length = std::max(mount - at.y, 0.01f);
        strut->transform().SetLocalPosition({at.x, at.y + 0.5f * length, at.z});
        strut->transform().SetLocalScale({1, length, 1});
    }
}

}  // namespace content::cart
