/*
 * Passes the engine's step hooks on to WorldInternals, which runs one simulation step and then
 * turns its contact reports into component callbacks. A step first brings bodies and static
 * colliders to where game code moved their transforms, then simulates, then writes the new poses
 * back, so callbacks already see the transforms of that step. Reports name colliders by number
 * tag, not by pointer. The tags are looked up again before and between callbacks, because a
 * callback may destroy a collider.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>

#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/Simulation.h"
#include "engine/physics/WorldInternals.h"

namespace engine {

using physics::ContactPhase;
using physics::ContactReport;
using physics::ToBullet;
using physics::ToEngine;
using physics::WorldInternals;

namespace {
// The objects told about one side of a contact: the collider's object and,
// for a child collider, its body's object too.
struct Receivers {
    GameObject* objects[2];
    int count;
};

Receivers ReceiversOf(const Collider& collider) {
    Receivers r{{&collider.gameObject(), nullptr}, 1};
    // The body's object is added only when it differs from the collider's own, so no component is
    // told twice about one side.
    if (Rigidbody* body = collider.attachedRigidbody();
        body && &body->gameObject() != &collider.gameObject()) {
        r.objects[r.count++] = &body->gameObject();
    }
    return r;
}

// Calls `tell` on every active and enabled component of the objects told
// about `self`'s side of the contact. Stops, and says so by returning false,
// as soon as a call has destroyed either collider of the contact.
template <class Tell>
bool TellComponents(const WorldInternals& world, const ContactReport& report, const Collider& self,
                    Tell tell) {
    Receivers receivers = ReceiversOf(self);
    for (int r = 0; r < receivers.count; ++r) {
        GameObject& object = *receivers.objects[r];
        // The size is read anew each round, since a callback may add or remove components.
        for (size_t i = 0; i < object.components().size(); ++i) {
            Component& c = *object.components()[i];
            if (!c.isActiveAndEnabled()) continue;
            tell(c);
            // Asks by tag instead of touching `self`, whose reference may dangle after the call.
            if (!world.FindCollider(report.a) || !world.FindCollider(report.b)) return false;
        }
    }
    return true;
}
}  // namespace

PhysicsWorld::PhysicsWorld(Engine& /*engine*/) : internals_(std::make_unique<WorldInternals>()) {}

PhysicsWorld::~PhysicsWorld() = default;

Vector3 PhysicsWorld::gravity() const { return ToEngine(internals_->simulation().gravity()); }

void PhysicsWorld::SetGravity(Vector3 gravity) {
    internals_->simulation().SetGravity(ToBullet(gravity));
}

void PhysicsWorld::PhysicsStep(float dt) { internals_->Step(dt); }

void PhysicsWorld::AfterPhysicsStep() { internals_->DeliverReports(); }

namespace physics {

void WorldInternals::Step(float dt) {
    ApplySceneMoves();
    simulation_.Step(dt);
    WriteBackPoses();
}

void WorldInternals::ApplySceneMoves() {
    for (size_t i = 0; i < bodies_.size(); ++i) bodies_[i]->ApplySceneMove();
    rehome_.clear();
    // Collects first and moves afterwards, so a change that FollowStaticMove makes to statics_
    // cannot upset the walk over it.
    for (Collider* c : statics_) {
        if (c->HasMoved(0)) rehome_.push_back(c);
    }
    for (Collider* c : rehome_) c->FollowStaticMove();
}

void WorldInternals::WriteBackPoses() {
    for (Rigidbody* body : bodies_) body->WriteBackPose();
}

void WorldInternals::DeliverReports() {
    for (const ContactReport& report : simulation_.contacts().reports()) Deliver(report);
}

void WorldInternals::Deliver(const ContactReport& report) {
    Collider* a = FindCollider(report.a);
    Collider* b = FindCollider(report.b);
    if (!a || !b) return;
    if (!report.isTrigger) {
        DeliverCollision(report, true);
        // Looked up again because DeliverCollision dereferences both lookups unchecked, and the
        // callbacks for the first side may have destroyed either collider.
        if (FindCollider(report.a) && FindCollider(report.b)) DeliverCollision(report, false);
        return;
    }
    auto tell = [&](Collider& self, Collider& other) {
        return TellComponents(*this, report, self, [&](Component& c) {
            // Phases other than Begin go out as an exit; triggers have no stay callback here.
            if (report.phase == ContactPhase::Begin) {
                c.OnTriggerEnter(other);
            } else {
                c.OnTriggerExit(other);
            }
        });
    };
    if (tell(*a, *b)) tell(*b, *a);
}

// Tells one side of a collision; both colliders must still be registered.
void WorldInternals::DeliverCollision(const ContactReport& report, bool toA) {
    Collider& self = *FindCollider(toA ? report.a : report.b);
    Collider& other = *FindCollider(toA ? report.b : report.a);
    // The report holds its vectors as seen from a. For b they are turned round: a normal of (0, 1,
    // 0) for a reaches b as (0, -1, 0).
    float sign = toA ? 1.0f : -1.0f;
    contacts_.clear();
    const auto& points = simulation_.contacts().points();
    // All reports share one point list, and each owns a run of it: firstPoint 6 with pointCount 2
    // reads points 6 and 7.
    for (uint32_t i = 0; i < report.pointCount; ++i) {
        const ContactPointInfo& p = points[report.firstPoint + i];
        contacts_.push_back(
            {ToEngine(p.point), ToEngine(p.normal * sign), p.separation, p.impulse});
    }
    Collision collision;
    collision.gameObject = &other.gameObject();
    collision.collider = &other;
    collision.rigidbody = other.attachedRigidbody();
    collision.thisCollider = &self;
    collision.impulse = ToEngine(report.impulse * sign);
    collision.impulseMagnitude = collision.impulse.Magnitude();
    collision.relativeVelocity = ToEngine(report.relativeVelocity * sign);
    collision.contacts = contacts_;

    TellComponents(*this, report, self, [&](Component& c) {
        switch (report.phase) {
            case ContactPhase::Begin:
                c.OnCollisionEnter(collision);
                break;
            case ContactPhase::Stay:
                c.OnCollisionStay(collision);
                break;
            case ContactPhase::End:
                c.OnCollisionExit(collision);
                break;
        }
    });
}

// Tags count up and are not handed out again after Unregister, so an old report cannot reach a
// newer collider by mistake. The caller must keep the tag in tag_, which Unregister erases by.
uint32_t WorldInternals::Register(Collider& collider) {
    uint32_t tag = nextTag_++;
    colliders_.emplace(tag, &collider);
    return tag;
}

void WorldInternals::Unregister(Collider& collider) { colliders_.erase(collider.tag_); }

Collider* WorldInternals::FindCollider(uint32_t tag) const {
    auto it = colliders_.find(tag);
    return it == colliders_.end() ? nullptr : it->second;
}

// Finds the collider behind a Bullet object and one of its child shapes; null when the object has
// no record or the tag is no longer registered.
Collider* WorldInternals::FindCollider(const btCollisionObject* object, int childIndex) const {
    const ObjectRecord* record = simulation_.RecordOf(object);
    return record ? FindCollider(record->TagOf(childIndex)) : nullptr;
}

void WorldInternals::Add(Rigidbody& body) {
    // A body already listed is not added again, or it would be synchronised twice per step.
    if (std::find(bodies_.begin(), bodies_.end(), &body) == bodies_.end()) bodies_.push_back(&body);
}

void WorldInternals::Remove(Rigidbody& body) { std::erase(bodies_, &body); }

void WorldInternals::AddStatic(Collider& collider) { statics_.push_back(&collider); }

void WorldInternals::RemoveStatic(Collider& collider) { std::erase(statics_, &collider); }

}  // namespace physics
}  // namespace engine
