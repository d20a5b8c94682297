#pragma once

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

#include <memory>

#include "engine/physics/ContactTracker.h"

namespace engine::physics {

class Simulation;

// A collider without a rigid body: track, walls, trigger zones. It stays
// where it is put; moving it (game code may) re-reads its bounds once.
class StaticObject {
  public:
    StaticObject(Simulation& simulation, ShapeTag tag, std::shared_ptr<btCollisionShape> shape,
                 const btTransform& pose, bool isTrigger);
    ~StaticObject();
    StaticObject(const StaticObject&) = delete;
    StaticObject& operator=(const StaticObject&) = delete;

    void SetPose(const btTransform& pose);

  private:
    Simulation& simulation_;
    std::shared_ptr<btCollisionShape> shape_;
    btCollisionObject object_;
};

}  // namespace engine::physics
