/*
 * Builds Bullet shapes from the colliders' sizes and the object's world scale. Size setters store
 * the new values before they call Reshape, which may ask for the new shape before it returns.
 * Spheres and capsules cannot be stretched unevenly, so one factor is chosen for each radius; the
 * mesh types hand on their points and the scale separately.
 */
#include "engine/physics/Colliders.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/BulletMath.h"
#include "engine/physics/Shapes.h"

namespace engine {

using physics::ToBullet;

namespace {
// Signs are dropped because a mirrored object has a negative scale.
float Largest(float a, float b) { return std::max(std::fabs(a), std::fabs(b)); }

std::shared_ptr<const physics::ColliderShape> Hold(std::shared_ptr<btCollisionShape> shape) {
    return std::make_shared<const physics::ColliderShape>(physics::ColliderShape{std::move(shape)});
}
}  // namespace

void BoxCollider::SetSize(Vector3 size) {
    size_ = size;
    Reshape();
}

std::shared_ptr<const physics::ColliderShape> BoxCollider::MakeShape(Vector3 scale) const {
    // Halved because Bullet measures a box from its centre: a 2 m edge at scale 3 gives 3 m.
    return Hold(physics::MakeBox(ToBullet(Vector3::Scale(size_, scale) * 0.5f)));
}

void SphereCollider::SetRadius(float radius) {
    radius_ = radius;
    Reshape();
}

std::shared_ptr<const physics::ColliderShape> SphereCollider::MakeShape(Vector3 scale) const {
    // The largest axis decides: radius 0.5 at scale (1, -3, 2) gives 1.5.
    return Hold(
        physics::MakeSphere(radius_ * std::max(Largest(scale.x, scale.y), std::fabs(scale.z))));
}

void CapsuleCollider::SetSize(float radius, float height, CapsuleDirection direction) {
    radius_ = radius;
    height_ = height;
    direction_ = direction;
    Reshape();
}

std::shared_ptr<const physics::ColliderShape> CapsuleCollider::MakeShape(Vector3 scale) const {
    // Height follows the scale along the capsule's axis, radius the larger of the other two:
    // radius 0.5 and height 2 along Y at scale (1, 2, 3) give 1.5 and 4.
    switch (direction_) {
        case CapsuleDirection::X:
            return Hold(physics::MakeCapsule(radius_ * Largest(scale.y, scale.z),
                                             height_ * std::fabs(scale.x), physics::Axis::X));
        case CapsuleDirection::Y:
            return Hold(physics::MakeCapsule(radius_ * Largest(scale.x, scale.z),
                                             height_ * std::fabs(scale.y), physics::Axis::Y));
        case CapsuleDirection::Z:
            return Hold(physics::MakeCapsule(radius_ * Largest(scale.x, scale.y),
                                             height_ * std::fabs(scale.z), physics::Axis::Z));
    }
    return nullptr;
}

std::shared_ptr<const physics::ColliderShape> ConvexMeshCollider::MakeShape(Vector3 scale) const {
    std::vector<btVector3> points;
    points.reserve(vertices_.size());
    for (Vector3 v : vertices_) points.push_back(ToBullet(v));
    return Hold(physics::MakeConvexHull(points, ToBullet(scale)));
}

std::shared_ptr<const physics::ColliderShape> TrackMeshCollider::MakeShape(Vector3 scale) const {
    std::vector<btVector3> points;
    points.reserve(vertices_.size());
    for (Vector3 v : vertices_) points.push_back(ToBullet(v));
    // Indices pass unchanged, so the points must keep the order of vertices_.
    return Hold(physics::MakeTrackMesh(points, indices_, ToBullet(scale)));
}

}  // namespace engine
