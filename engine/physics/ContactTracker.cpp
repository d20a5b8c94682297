/*
 * Turns the contact manifolds of one step into Begin, Stay and End reports. Update gathers the
 * manifolds into one entry per pair of tags, adds what speculative contacts did in earlier steps,
 * drops pairs that do not touch, and merges the sorted rest with the keys of the step before. It
 * must run once after each step, since those keys and the carried approaches are its only memory.
 * Reports and their points last until the next Update.
 */
#include "engine/physics/ContactTracker.h"

#include <BulletCollision/BroadphaseCollision/btDispatcher.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

#include <algorithm>
#include <tuple>

#include "engine/physics/Body.h"
#include "engine/physics/Simulation.h"

namespace engine::physics {

namespace {
btVector3 VelocityOf(const ObjectRecord& record) {
    return record.body ? record.body->velocityBeforeStep() : btVector3(0, 0, 0);
}

// Orders pairs and bare keys alike, so the two lists can be merged. isTrigger is part of the key:
// the same two tags may have a solid and a trigger entry side by side.
template <class A, class B>
bool KeyLess(const A& x, const B& y) {
    return std::tie(x.a, x.b, x.isTrigger) < std::tie(y.a, y.b, y.isTrigger);
}
}  // namespace

bool ContactTracker::Pair::operator<(const Pair& o) const { return KeyLess(*this, o); }

// The caller passes the lower tag first. The reference holds only until the next call, which may
// grow current_ and move its entries.
ContactTracker::Pair& ContactTracker::FindOrAdd(ShapeTag a, ShapeTag b, bool isTrigger) {
    // Few pairs touch at once, and the manifolds of one pair tend to follow
    // each other: search from the back.
    for (auto it = current_.rbegin(); it != current_.rend(); ++it) {
        if (it->a == a && it->b == b && it->isTrigger == isTrigger) return *it;
    }
    Pair& pair = current_.emplace_back();
    pair.a = a;
    pair.b = b;
    pair.isTrigger = isTrigger;
    pair.isTouching = false;
    pair.isApproaching = false;
    pair.impulse.setZero();
    pair.relativeVelocity.setZero();
    pair.pointCount = 0;
    return pair;
}

void ContactTracker::Update(btDispatcher& dispatcher, const Simulation& simulation,
                            std::span<btPersistentManifold* const> speculative) {
    current_.clear();
    reports_.clear();
    points_.clear();

    for (int i = 0, n = dispatcher.getNumManifolds(); i < n; ++i) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
        int count = manifold->getNumContacts();
        // Bullet keeps manifolds for pairs that are merely near each other; without a point there
        // is also no child to read below.
        if (count == 0) continue;
        const ObjectRecord* r0 = simulation.RecordOf(manifold->getBody0());
        const ObjectRecord* r1 = simulation.RecordOf(manifold->getBody1());
        if (!r0 || !r1) continue;
        // A compound keeps one manifold per child, so the first point names
        // the child for the whole manifold.
        const btManifoldPoint& first = manifold->getContactPoint(0);
        ShapeTag t0 = r0->TagOf(first.m_index0);
        ShapeTag t1 = r1->TagOf(first.m_index1);
        if (t0 == 0 || t1 == 0 || t0 == t1) continue;
        bool isTrigger = r0->isTrigger || r1->isTrigger;
        // The lower tag becomes a, whichever body Bullet put first. Tags 7 and 3 give the pair 3,
        // 7, and both velocity and normal change sign to match.
        bool swapped = t1 < t0;
        Pair& pair = swapped ? FindOrAdd(t1, t0, isTrigger) : FindOrAdd(t0, t1, isTrigger);
        // Taken from the first manifold of the pair only; later ones add impulse and points.
        if (!pair.isTouching && !pair.isApproaching) {
            btVector3 v = VelocityOf(*r0) - VelocityOf(*r1);
            pair.relativeVelocity = swapped ? -v : v;
        }
        float towardA = swapped ? -1.0f : 1.0f;  // Bullet's normal points from body 1 to body 0
        const bool isSpeculative =
            std::find(speculative.begin(), speculative.end(), manifold) != speculative.end();
        for (int j = 0; j < count; ++j) {
            const btManifoldPoint& p = manifold->getContactPoint(j);
            if (isTrigger) {
                pair.isTouching |= p.getDistance() < 0;
                continue;
            }
            btVector3 normal = p.m_normalWorldOnB * towardA;
            // Summed over every point, also those beyond the kMaxPointsPerPair that are stored.
            pair.impulse += normal * p.getAppliedImpulse();
            if (isSpeculative) {
                pair.isApproaching = true;
                continue;
            }
            pair.isTouching = true;
            if (pair.pointCount < kMaxPointsPerPair) {
                pair.points[pair.pointCount++] = {
                    (p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f, normal,
                    p.getDistance(), p.getAppliedImpulse()};
            }
        }
    }

    // Has to come before the erase, which drops the pairs that are only approaching and whose
    // impulse must be kept for later.
    CarryApproaches();
    std::erase_if(current_, [](const Pair& p) { return !p.isTouching; });
    std::sort(current_.begin(), current_.end());

    // Merge the sorted lists: only in current is a Begin, in both a Stay,
    // only in previous an End.
    next_.clear();
    auto cur = current_.begin();
    auto prev = previous_.begin();
    // Equal keys set both flags and advance both lists. With 1-2 and 1-3 before and 1-3 and 1-4
    // now, the solid pairs report End for 1-2, Stay for 1-3 and Begin for 1-4.
    while (cur != current_.end() || prev != previous_.end()) {
        bool takeCurrent =
            prev == previous_.end() || (cur != current_.end() && !KeyLess(*prev, *cur));
        bool takePrevious =
            cur == current_.end() || (prev != previous_.end() && !KeyLess(*cur, *prev));
        if (takeCurrent) {
            // Stored even when nothing is reported, as for a trigger that stays overlapped;
            // otherwise it would begin again in the next step.
            next_.push_back({cur->a, cur->b, cur->isTrigger});
            if (!takePrevious) {
                Report(ContactPhase::Begin, &*cur, next_.back());
            } else if (!cur->isTrigger) {
                Report(ContactPhase::Stay, &*cur, next_.back());
            }
            ++cur;
        } else {
            Report(ContactPhase::End, nullptr, *prev);
        }
        if (takePrevious) ++prev;
    }
    std::swap(previous_, next_);
}

// Impulse adds up over the steps of an approach while the velocity stays that of its first step: 2
// and 3 N·s held back, then 4 on touching, make a Begin with 9 along one normal. An approach ends
// once its pair touches or has no contact point left.
void ContactTracker::CarryApproaches() {
    nextApproaching_.clear();
    for (Pair& pair : current_) {
        if (pair.isTrigger) continue;
        auto before =
            std::find_if(approaching_.begin(), approaching_.end(),
                         [&](const Approach& x) { return x.a == pair.a && x.b == pair.b; });
        if (before != approaching_.end()) {
            pair.impulse += before->impulse;
            pair.relativeVelocity = before->relativeVelocity;
        }
        if (!pair.isTouching && pair.isApproaching)
            nextApproaching_.push_back({pair.a, pair.b, pair.impulse, pair.relativeVelocity});
    }
    std::swap(approaching_, nextApproaching_);
}

void ContactTracker::Report(ContactPhase phase, const Pair* current, const Key& key) {
    ContactReport& r = reports_.emplace_back();
    r.phase = phase;
    r.isTrigger = key.isTrigger;
    r.a = key.a;
    r.b = key.b;
    // An index and not a pointer, because points_ may move as later reports add to it.
    r.firstPoint = static_cast<std::uint32_t>(points_.size());
    r.pointCount = 0;
    if (!current) {
        r.impulse.setZero();
        r.relativeVelocity.setZero();
        return;
    }
    r.impulse = current->impulse;
    r.relativeVelocity = current->relativeVelocity;
    r.pointCount = static_cast<std::uint32_t>(current->pointCount);
    points_.insert(points_.end(), current->points.begin(),
                   current->points.begin() + current->pointCount);
}

}  // namespace engine::physics
