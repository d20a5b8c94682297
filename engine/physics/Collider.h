#pragma once

#include <cstdint>
#include <memory>

#include "engine/Component.h"
#include "engine/math/Vector3.h"

namespace engine {

class Rigidbody;

namespace physics {
struct ColliderShape;
class StaticObject;
class WorldInternals;
}  // namespace physics

// A collision shape on a scene object. Under a Rigidbody (on its object or
// a child of it) it is part of that body's shape; otherwise it stands still
// in the world, where game code may still move it. Switching it off takes it
// out of the world; contacts it had end with an exit report.
class Collider : public Component {
  public:
    ~Collider() override;

    void OnEnable() override;
    void OnDisable() override;

    // A trigger reports what enters and leaves it and pushes nothing.
    bool isTrigger() const { return isTrigger_; }
    void SetTrigger(bool isTrigger);
    // Offset of the shape from the object's origin, in its own axes.
    Vector3 center() const { return center_; }
    void SetCenter(Vector3 center);
    // The body it is part of; nullptr when it stands still.
    Rigidbody* attachedRigidbody() const { return body_; }

  protected:
    Collider();
    // The shape in the object's frame, its sizes times `scale` (the object's
    // scale in the world).
    virtual std::shared_ptr<const physics::ColliderShape> MakeShape(Vector3 scale) const = 0;
    // Track meshes stay out of bodies (Bullet cannot move them).
    virtual bool canJoinBody() const { return true; }
    // After a change of size: rebuild the shape and put it back.
    void Reshape();

  private:
    friend class Rigidbody;
    friend class physics::WorldInternals;

    Rigidbody* FindBody() const;
    const physics::ColliderShape& Shape();
    void Attach();
    void Detach();
    void Reattach();
    // Game code moved the object (or a parent) since it was placed.
    bool HasMoved(uint64_t bodyVersion) const;
    void FollowStaticMove();

    physics::WorldInternals* world_ = nullptr;
    uint32_t tag_ = 0;
    bool isTrigger_ = false;
    bool isAttached_ = false;
    Vector3 center_;
    Rigidbody* body_ = nullptr;
    std::unique_ptr<physics::StaticObject> static_;
    std::shared_ptr<const physics::ColliderShape> shape_;
    Vector3 shapeScale_;
    uint64_t placedVersion_ = 0;
};

}  // namespace engine
