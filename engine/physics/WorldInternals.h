#pragma once

// Inside engine/physics only: what the physics world keeps for its
// components, next to Bullet. Game code sees PhysicsWorld.h.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Simulation.h"

namespace engine {

class Collider;
class Rigidbody;

namespace physics {

// The Bullet simulation with the colliders, bodies and standing colliders
// that live in it, and the delivery of each step's reports to them.
class WorldInternals {
  public:
    Simulation& simulation() { return simulation_; }
    const Simulation& simulation() const { return simulation_; }

    // A collider's tag, which its Bullet shapes carry, for as long as it lives.
    uint32_t Register(Collider& collider);
    void Unregister(Collider& collider);
    // nullptr once the collider is gone.
    Collider* FindCollider(uint32_t tag) const;
    // The collider behind a Bullet object's child shape (or triangle of a
    // track mesh); nullptr for none.
    Collider* FindCollider(const btCollisionObject* object, int childIndex) const;
    void Add(Rigidbody& body);
    void Remove(Rigidbody& body);
    void AddStatic(Collider& collider);
    void RemoveStatic(Collider& collider);

    // PhysicsWorld's step and its reports, in the order PhysicsWorld.h gives.
    void Step(float dt);
    void DeliverReports();

  private:
    void ApplySceneMoves();
    void WriteBackPoses();
    void Deliver(const ContactReport& report);
    void DeliverCollision(const ContactReport& report, bool toA);

    Simulation simulation_;
    std::unordered_map<uint32_t, Collider*> colliders_;
    uint32_t nextTag_ = 1;
    std::vector<Rigidbody*> bodies_;
    std::vector<Collider*> statics_;
    std::vector<Collider*> rehome_;       // step scratch
    std::vector<ContactPoint> contacts_;  // step scratch
};

// How the components of engine/physics reach the internals of a world.
struct WorldAccess {
    static WorldInternals& Of(PhysicsWorld& world) { return *world.internals_; }
};

}  // namespace physics
}  // namespace engine
