#pragma once

#include <LinearMath/btTransform.h>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/physics/BulletMath.h"

// Poses of scene objects as Bullet transforms (position and rotation; the
// scale goes into the shapes).
namespace engine::physics {

inline btTransform WorldPose(const Transform& t) { return ToBullet(t.position(), t.rotation()); }

// The object's scale in the world, ignoring the skew of turned parents.
inline Vector3 LossyScale(const Transform& t) {
    Vector3 s = t.localScale();
    for (const GameObject* p = t.gameObject().parent(); p; p = p->parent()) {
        s = Vector3::Scale(s, p->transform().localScale());
    }
    return s;
}

}  // namespace engine::physics
