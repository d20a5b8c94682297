/*
 * Puts one immovable shape into the simulation for as long as the wrapper lives, either solid or
 * as a trigger that reports contacts without pushing back. The constructor sets shape, pose and
 * flags before registering the object, and the simulation must outlive it.
 */
#include "engine/physics/StaticObject.h"

#include <BulletCollision/CollisionShapes/btCollisionShape.h>

#include "engine/physics/CollisionFilter.h"
#include "engine/physics/Simulation.h"

namespace engine::physics {

StaticObject::StaticObject(Simulation& simulation, ShapeTag tag,
                           std::shared_ptr<btCollisionShape> shape, const btTransform& pose,
                           bool isTrigger)
    : simulation_(simulation), shape_(std::move(shape)) {
    object_.setCollisionShape(shape_.get());
    object_.setWorldTransform(pose);
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    // Track meshes correct the normals of contacts on hidden inner edges.
    if (shape_->getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE)
        flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    object_.setCollisionFlags(flags);
    const int group = filter::GroupOf(true, false, isTrigger);
    simulation_.AddObject(object_, {nullptr, tag, nullptr, isTrigger}, group,
                          filter::MaskOf(group));
    // Asleep, Bullet leaves its bounds alone in every step; SetPose updates them.
    object_.setActivationState(ISLAND_SLEEPING);
}

// This body runs before the members are destroyed, so the world lets go of object_ while it and
// its shape still exist.
StaticObject::~StaticObject() { simulation_.RemoveObject(object_); }

void StaticObject::SetPose(const btTransform& pose) {
    object_.setWorldTransform(pose);
    simulation_.UpdateBounds(object_);
}

}  // namespace engine::physics
