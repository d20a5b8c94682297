#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/Engine.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collision.h"

class btCollisionObject;

namespace engine {

class Collider;
class Rigidbody;

namespace physics {
class Simulation;
struct ContactReport;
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

    // For the components of engine/physics.
    physics::Simulation& simulation() { return *simulation_; }
    uint32_t Register(Collider& collider);
    void Unregister(Collider& collider);
    Collider* FindCollider(uint32_t tag) const;
    Collider* FindCollider(const btCollisionObject* object, int childIndex) const;
    void Add(Rigidbody& body);
    void Remove(Rigidbody& body);
    void AddStatic(Collider& collider);
    void RemoveStatic(Collider& collider);

  private:
    void ApplySceneMoves();
    void WriteBackPoses();
    void Deliver(const physics::ContactReport& report);
    void DeliverCollision(const physics::ContactReport& report, bool toA);

    std::unique_ptr<physics::Simulation> simulation_;
    std::unordered_map<uint32_t, Collider*> colliders_;
    uint32_t nextTag_ = 1;
    std::vector<Rigidbody*> bodies_;
    std::vector<Collider*> statics_;
    std::vector<Collider*> rehome_;       // step scratch
    std::vector<ContactPoint> contacts_;  // step scratch
};

}  // namespace engine
