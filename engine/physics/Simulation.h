#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics/ContactTracker.h"

namespace engine::physics {

class Body;

// What the simulation knows of one of its collision objects; found through
// the object's user index.
struct ObjectRecord {
    Body* body = nullptr;                              // the rigid body it belongs to, if any
    ShapeTag tag = 0;                                  // single-shape objects
    const std::vector<ShapeTag>* childTags = nullptr;  // compounds: tag per child index
    bool isTrigger = false;

    ShapeTag TagOf(int childIndex) const;
};

// The Bullet world: one step per call, gravity, the objects and the contact
// reports of the last step. Knows nothing of scene objects; shapes are named
// by tags that the caller chooses.
class Simulation {
  public:
    Simulation();
    ~Simulation();
    Simulation(const Simulation&) = delete;
    Simulation& operator=(const Simulation&) = delete;

    void SetGravity(const btVector3& gravity);
    btVector3 gravity() const;

    // Moves the world by one step of `dt` seconds (one Bullet substep), then
    // gathers the step's contacts.
    void Step(float dt);
    const ContactTracker& contacts() const { return contacts_; }

    // For Body and StaticObject: put an object in the world under a record.
    // A mask narrower than its group's (CollisionFilter.h) keeps the object
    // from meeting what it need not.
    void AddObject(btCollisionObject& object, const ObjectRecord& record, int group, int mask);
    void AddRigidBody(btRigidBody& body, const ObjectRecord& record, int group, int mask);
    void RemoveObject(btCollisionObject& object);
    // Re-reads the bounds of an object that does not move by itself.
    void UpdateBounds(btCollisionObject& object);
    const ObjectRecord* RecordOf(const btCollisionObject* object) const;
    void Attach(Body& body);
    void Detach(Body& body);

    btDiscreteDynamicsWorld& world();
    const btDiscreteDynamicsWorld& world() const;

  private:
    class World;
    static void BeforeTick(btDynamicsWorld* world, btScalar dt);
    int NewRecord(const ObjectRecord& record);
    void LimitAngularVelocities();

    std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<World> world_;
    std::vector<ObjectRecord> records_;
    std::vector<int> freeRecords_;
    std::vector<Body*> bodies_;
    ContactTracker contacts_;
};

}  // namespace engine::physics
