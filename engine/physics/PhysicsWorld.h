#pragma once

#include <memory>

#include "engine/Engine.h"
#include "engine/math/Vector3.h"

namespace engine {

namespace physics {
class WorldInternals;
struct WorldAccess;
}  // namespace physics

// The physics world of one engine: reached with
// `engine.GetSubsystem<PhysicsWorld>()`, made when the first physics
// component needs it.
//
// One physics step (Engine::RunFixedStep calls the two hooks):
//   1. components' FixedUpdate (forces, torques, wheel torques, moves)
//   2. PhysicsStep: objects that game code moved since the last step are
//      put where their transforms say (bodies keep their velocity); then
//      one Bullet step of 0.02 s, wheels first; then the transforms of the
//      moving bodies take the simulated poses
//   3. AfterPhysicsStep: contact and trigger reports of that step, to the
//      components of both objects involved, and for a collider on a child
//      of a rigid body also to the components of the body's object. A
//      callback may deactivate or destroy objects: later reports that name
//      a destroyed collider are dropped.
class PhysicsWorld final : public Subsystem {
  public:
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;

    // m/s²; every body that uses gravity follows a change at once.
    Vector3 gravity() const;
    void SetGravity(Vector3 gravity);

    void PhysicsStep(float dt) override;
    void AfterPhysicsStep() override;

  private:
    // The components of engine/physics reach the simulation and register
    // themselves through it (WorldInternals.h).
    friend struct physics::WorldAccess;

    std::unique_ptr<physics::WorldInternals> internals_;
};

}  // namespace engine
