/*
 * Puts a collision shape into the simulation, either as part of the nearest live body at or above
 * its object or as a static object of its own. Enabling attaches and disabling detaches; a changed
 * setting on an attached collider goes through a detach and a fresh attach. The built shape is
 * cached with the scale it was made for, and a stored transform version later tells whether the
 * object was moved.
 */
#include "engine/physics/Collider.h"

#include "engine/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/ScenePose.h"
#include "engine/physics/Shapes.h"
#include "engine/physics/StaticObject.h"
#include "engine/physics/WorldInternals.h"

namespace engine {

using physics::ToBullet;

namespace {
// The offset is scaled before the pose turns it: centre x 1 at scale 2 ends 2 m along the object's
// own x axis.
btTransform StaticPose(const Transform& t, Vector3 center) {
    Vector3 offset = Vector3::Scale(center, physics::LossyScale(t));
    return physics::WorldPose(t) * btTransform(btQuaternion::getIdentity(), ToBullet(offset));
}
}  // namespace

Collider::Collider() = default;

Collider::~Collider() {
    Detach();
    if (world_) world_->Unregister(*this);
}

void Collider::OnEnable() { Attach(); }

void Collider::OnDisable() { Detach(); }

void Collider::SetTrigger(bool isTrigger) {
    if (isTrigger == isTrigger_) return;
    isTrigger_ = isTrigger;
    if (isAttached_) Reattach();
}

// The cached shape survives, as the centre is no input of MakeShape.
void Collider::SetCenter(Vector3 center) {
    center_ = center;
    if (isAttached_) Reattach();
}

void Collider::Reshape() {
    shape_.reset();
    if (isAttached_) Reattach();
}

Rigidbody* Collider::FindBody() const {
    if (!canJoinBody()) return nullptr;
    for (const GameObject* o = &gameObject(); o; o = o->parent()) {
        if (Rigidbody* body = o->GetComponent<Rigidbody>(); body && body->isLive()) return body;
    }
    return nullptr;
}

const physics::ColliderShape& Collider::Shape() {
    Vector3 scale = physics::LossyScale(transform());
    if (!shape_ || !(scale == shapeScale_)) {
        shape_ = MakeShape(scale);
        shapeScale_ = scale;
    }
    return *shape_;
}

void Collider::Attach() {
    if (isAttached_) return;
    if (!world_) {
        world_ = &physics::WorldAccess::Of(engine().GetSubsystem<PhysicsWorld>());
        tag_ = world_->Register(*this);
    }
    body_ = FindBody();
    if (body_) {
        body_->Attach(*this);
        // Only the difference is kept, so a move that raises both versions alike does not count:
        // 12 - 9 and 13 - 10 both give 3.
        placedVersion_ = transform().Version() - body_->transform().Version();
    } else {
        static_ =
            std::make_unique<physics::StaticObject>(world_->simulation(), tag_, Shape().bullet,
                                                    StaticPose(transform(), center_), isTrigger_);
        world_->AddStatic(*this);
        placedVersion_ = transform().Version();
    }
    isAttached_ = true;
}

void Collider::Detach() {
    if (!isAttached_) return;
    if (body_) {
        body_->Detach(*this);
        body_ = nullptr;
    } else {
        static_.reset();
        world_->RemoveStatic(*this);
    }
    isAttached_ = false;
}

void Collider::Reattach() {
    Detach();
    if (isActiveAndEnabled()) Attach();
}

bool Collider::HasMoved(uint64_t bodyVersion) const {
    return transform().Version() - bodyVersion != placedVersion_;
}

void Collider::FollowStaticMove() {
    if (FindBody()) {
        Reattach();  // moved under a body
        return;
    }
    // SetPose cannot resize the shape, so a new scale needs a new one.
    if (!(physics::LossyScale(transform()) == shapeScale_)) {
        Reattach();
        return;
    }
    static_->SetPose(StaticPose(transform(), center_));
    // Without this HasMoved would go on reporting the same move.
    placedVersion_ = transform().Version();
}

}  // namespace engine
