/*
 * Setters store the local pose and call Touch, which marks this transform and its descendants
 * stale; the world pose is recomputed on the next read, pulling fresh parent poses down the chain.
 * World setters convert into the parent's space and go through the local ones.
 */
#include "engine/Transform.h"

#include "engine/GameObject.h"

namespace engine {

void Transform::SetLocalPosition(Vector3 p) {
    localPosition_ = p;
    Touch();
}

void Transform::SetLocalRotation(Quaternion r) {
    localRotation_ = r.Normalized();
    Touch();
}

void Transform::SetLocalScale(Vector3 s) {
    localScale_ = s;
    Touch();
}

const Transform* Transform::ParentTransform() const {
    GameObject* parent = owner_.parent();
    return parent ? &parent->transform() : nullptr;
}

void Transform::Touch() {
    ++version_;
    isWorldPoseStale_ = true;
    // Goes on even below transforms already stale, because every descendant's version must grow
    // too.
    for (const auto& child : owner_.children()) child->transform().Touch();
}

void Transform::RefreshWorldPose() const {
    if (!isWorldPoseStale_) return;
    if (const Transform* p = ParentTransform()) {
        // Under an unrotated parent at (10, 0, 0) with scale 2, local (1, 0, 0) gives (12, 0, 0).
        worldPosition_ = p->TransformPoint(localPosition_);
        worldRotation_ = p->rotation() * localRotation_;
    } else {
        worldPosition_ = localPosition_;
        worldRotation_ = localRotation_;
    }
    isWorldPoseStale_ = false;
}

void Transform::SetPosition(Vector3 world) {
    const Transform* p = ParentTransform();
    SetLocalPosition(p ? p->InverseTransformPoint(world) : world);
}

void Transform::SetRotation(Quaternion world) {
    const Transform* p = ParentTransform();
    SetLocalRotation(p ? p->rotation().Inverse() * world : world);
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    return position() + rotation() * Vector3::Scale(local, localScale_);
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    Vector3 v = rotation().Inverse() * (world - position());
    // An axis scaled to zero is divided by 1 instead, which avoids infinities.
    auto safe = [](float s) { return s != 0 ? s : 1.0f; };
    return {v.x / safe(localScale_.x), v.y / safe(localScale_.y), v.z / safe(localScale_.z)};
}

}  // namespace engine
