/*
 * Drives a Bullet world in single steps and keeps a record for each object put into it. Step lets
 * the attached bodies capture their velocity, runs one Bullet tick, moves the bodies' triggers
 * after them and then gathers contacts. Within the tick the wheels run first, predictive contacts
 * follow, and spin is clamped between the solver and the integration of poses. An object leads to
 * its record through its user index, which is reused after removal.
 */
#include "engine/physics/Simulation.h"

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>

#include <algorithm>

#include "engine/physics/Body.h"
#include "engine/physics/SweptContacts.h"

namespace engine::physics {

namespace {
// Bullet calls this for each new contact point on an object flagged for it
// (the track meshes). Its manifolds put the mesh second.
bool AdjustInternalEdges(btManifoldPoint& point, const btCollisionObjectWrapper* other,
                         int /*part0*/, int /*index0*/, const btCollisionObjectWrapper* mesh,
                         int part1, int index1) {
    // During mesh collision the wrapper holds the one triangle under test, not the whole mesh.
    if (mesh->getCollisionShape()->getShapeType() == TRIANGLE_SHAPE_PROXYTYPE) {
        btAdjustInternalEdgeContacts(point, mesh, other, part1, index1);
    }
    return true;
}
}  // namespace

// Bullet's world with the game engines' angular speed limit applied between
// the solver and the integration, where the solver cannot undo it, and with
// continuous collision detection for compound bodies.
class Simulation::World final : public btDiscreteDynamicsWorld {
  public:
    World(Simulation& owner, btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
          btConstraintSolver* solver, btCollisionConfiguration* configuration)
        : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration), owner_(owner) {}

    std::span<btPersistentManifold* const> speculativeManifolds() const {
        // Element 0 of an empty Bullet array must not be indexed. The span borrows the array, so
        // use it before the next step changes it.
        if (m_predictiveManifolds.size() == 0) return {};
        return {&m_predictiveManifolds[0], static_cast<size_t>(m_predictiveManifolds.size())};
    }

    // An object that meets nothing (a body with triggers only keeps its solid
    // side empty) needs no bounds: Bullet would still refresh them, and move
    // them through the broadphase, in every step.
    void updateAabbs() override {
        for (int i = 0; i < m_collisionObjects.size(); ++i) {
            btCollisionObject* object = m_collisionObjects[i];
            if (!m_forceUpdateAllAabbs && !object->isActive()) continue;
            if (object->getBroadphaseHandle()->m_collisionFilterMask == 0) continue;
            updateSingleAabb(object);
        }
    }

  protected:
    void createPredictiveContacts(btScalar dt) override {
        // The base call comes first because it releases the last step's predictive manifolds; any
        // appended before it would be lost with them.
        btDiscreteDynamicsWorld::createPredictiveContacts(dt);
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i)
            AddSweptContacts(*this, *m_dispatcher1, *m_nonStaticRigidBodies[i], dt,
                             m_predictiveManifolds);
    }
    void integrateTransforms(btScalar dt) override {
        owner_.LimitAngularVelocities();
        btDiscreteDynamicsWorld::integrateTransforms(dt);
    }

  private:
    Simulation& owner_;
};

// An index outside the list still names the shape when there is only one: tags {7} with index -1
// give 7, while {7, 9} with -1 give 0.
ShapeTag ObjectRecord::TagOf(int childIndex) const {
    if (!childTags) return tag;
    if (childIndex >= 0 && childIndex < static_cast<int>(childTags->size()))
        return (*childTags)[childIndex];
    return childTags->size() == 1 ? childTags->front() : 0;
}

Simulation::Simulation()
    : configuration_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(configuration_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world_(std::make_unique<World>(*this, dispatcher_.get(), broadphase_.get(), solver_.get(),
                                     configuration_.get())) {
    gContactAddedCallback = AdjustInternalEdges;
    // Only moving objects get their bounds refreshed each step; static ones
    // are refreshed when moved.
    world_->setForceUpdateAllAabbs(false);
    // The final true asks for the call before the tick rather than after it; `this` becomes the
    // world user info that BeforeTick casts back.
    world_->setInternalTickCallback(&Simulation::BeforeTick, this, true);
    world_->setGravity(btVector3(0, -9.81f, 0));
}

// Members die in reverse order of declaration, so world_ goes before the solver, broadphase,
// dispatcher and configuration it points to.
Simulation::~Simulation() = default;

void Simulation::SetGravity(const btVector3& gravity) { world_->setGravity(gravity); }

btVector3 Simulation::gravity() const { return world_->getGravity(); }

void Simulation::Step(float dt) {
    for (Body* body : bodies_) body->CaptureVelocity();
    // With 0 as the substep limit Bullet takes dt whole, as one variable step, and carries no
    // remainder over. A dt of about zero runs no tick.
    world_->stepSimulation(dt, 0, dt);
    for (Body* body : bodies_) body->FollowWithTriggers();
    contacts_.Update(*dispatcher_, *this, world_->speculativeManifolds());
}

void Simulation::BeforeTick(btDynamicsWorld* world, btScalar dt) {
    auto* self = static_cast<Simulation*>(world->getWorldUserInfo());
    for (Body* body : self->bodies_) body->RunWheels(*world, dt);
}

void Simulation::LimitAngularVelocities() {
    for (Body* body : bodies_) {
        if (body->isKinematic()) continue;
        btRigidBody& rb = body->rigidBody();
        btScalar limit = body->maxAngularVelocity();
        btVector3 w = rb.getAngularVelocity();
        // Scaling keeps the spin axis: limit 7 and w (0, 14, 0) give 196 > 49, a factor of 0.5 and
        // (0, 7, 0). Zero spin fails the test, so nothing divides by zero.
        if (w.length2() > limit * limit) rb.setAngularVelocity(w * (limit / w.length()));
    }
}

// Slots are reused, last freed first, and never erased, so the indices held by live objects stay
// valid.
int Simulation::NewRecord(const ObjectRecord& record) {
    if (freeRecords_.empty()) {
        records_.push_back(record);
        return static_cast<int>(records_.size() - 1);
    }
    int index = freeRecords_.back();
    freeRecords_.pop_back();
    records_[index] = record;
    return index;
}

void Simulation::AddObject(btCollisionObject& object, const ObjectRecord& record, int group,
                           int mask) {
    object.setUserIndex(NewRecord(record));
    world_->addCollisionObject(&object, group, mask);
}

void Simulation::AddRigidBody(btRigidBody& body, const ObjectRecord& record, int group, int mask) {
    body.setUserIndex(NewRecord(record));
    world_->addRigidBody(&body, group, mask);
}

// Wheels standing on the object drop their pointer to it here, before the caller can free it.
// Resetting the user index to -1 keeps a second removal from freeing the same slot twice.
void Simulation::RemoveObject(btCollisionObject& object) {
    world_->removeCollisionObject(&object);
    for (Body* body : bodies_) body->ForgetGround(object);
    int index = object.getUserIndex();
    if (index >= 0 && index < static_cast<int>(records_.size())) {
        records_[index] = {};
        freeRecords_.push_back(index);
    }
    object.setUserIndex(-1);
}

void Simulation::UpdateBounds(btCollisionObject& object) {
    // An object has no broadphase handle while it is outside the world, and then there are no
    // bounds to refresh.
    if (object.getBroadphaseHandle()) world_->updateSingleAabb(&object);
}

// Gives null for a null object or one without a record. The pointer leads into records_, so adding
// an object may invalidate it.
const ObjectRecord* Simulation::RecordOf(const btCollisionObject* object) const {
    int index = object ? object->getUserIndex() : -1;
    if (index < 0 || index >= static_cast<int>(records_.size())) return nullptr;
    return &records_[index];
}

void Simulation::Attach(Body& body) { bodies_.push_back(&body); }

void Simulation::Detach(Body& body) { std::erase(bodies_, &body); }

btDiscreteDynamicsWorld& Simulation::world() { return *world_; }

const btDiscreteDynamicsWorld& Simulation::world() const { return *world_; }

}  // namespace engine::physics
