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

Vector3 Transform::position() const {
    const Transform* p = ParentTransform();
    return p ? p->TransformPoint(localPosition_) : localPosition_;
}

Quaternion Transform::rotation() const {
    const Transform* p = ParentTransform();
    return p ? p->rotation() * localRotation_ : localRotation_;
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
    auto safe = [](float s) { return s != 0 ? s : 1.0f; };
    return {v.x / safe(localScale_.x), v.y / safe(localScale_.y), v.z / safe(localScale_.z)};
}

uint64_t Transform::Version() const {
    const Transform* p = ParentTransform();
    return version_ + (p ? p->Version() : 0);
}

}  // namespace engine
