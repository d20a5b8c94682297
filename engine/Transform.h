#pragma once

#include <cstdint>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class GameObject;

// Position, rotation and scale of a scene object relative to its parent.
// The world pose is derived through the parent chain when first read after
// a change, and kept until this transform or a parent changes again.
class Transform {
  public:
    explicit Transform(GameObject& owner) : owner_(owner) {}

    Vector3 localPosition() const { return localPosition_; }
    Quaternion localRotation() const { return localRotation_; }
    Vector3 localScale() const { return localScale_; }
    void SetLocalPosition(Vector3 p);
    void SetLocalRotation(Quaternion r);
    void SetLocalScale(Vector3 s);
    // Local Euler angles in degrees, each in [0, 360).
    Vector3 localEulerAngles() const { return localRotation_.EulerAngles(); }
    void SetLocalEulerAngles(Vector3 degrees) { SetLocalRotation(Quaternion::Euler(degrees)); }

    Vector3 position() const {
        RefreshWorldPose();
        return worldPosition_;
    }
    Quaternion rotation() const {
        RefreshWorldPose();
        return worldRotation_;
    }
    Vector3 eulerAngles() const { return rotation().EulerAngles(); }
    void SetPosition(Vector3 world);
    void SetRotation(Quaternion world);
    void SetEulerAngles(Vector3 degrees) { SetRotation(Quaternion::Euler(degrees)); }

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    Vector3 TransformDirection(Vector3 local) const { return rotation() * local; }
    Vector3 InverseTransformDirection(Vector3 world) const { return rotation().Inverse() * world; }
    Vector3 forward() const { return TransformDirection(Vector3::Forward()); }
    Vector3 up() const { return TransformDirection(Vector3::Up()); }
    Vector3 right() const { return TransformDirection(Vector3::Right()); }

    // Grows whenever this transform or any parent's is set, or the object is
    // re-parented, so a system that mirrors poses (physics) can tell when
    // game code moved an object.
    uint64_t Version() const { return version_; }

    GameObject& gameObject() const { return owner_; }

  private:
    const Transform* ParentTransform() const;
    // This transform moved in the world: so did everything below it.
    void Touch();
    void RefreshWorldPose() const;

    GameObject& owner_;
    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_ = Vector3::One();
    uint64_t version_ = 0;
    mutable Vector3 worldPosition_;
    mutable Quaternion worldRotation_;
    mutable bool isWorldPoseStale_ = true;

    friend class GameObject;
};

}  // namespace engine
