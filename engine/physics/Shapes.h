#pragma once

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>
#include <BulletCollision/CollisionShapes/btTriangleInfoMap.h>

#include <memory>
#include <span>
#include <vector>

// Collision shapes as the colliders need them. Sizes are in metres and
// already include the object's scale.
namespace engine::physics {

enum class Axis { X, Y, Z };

// A collider's shape as it hands it to its body or its standing object.
// Colliders.h names it only, so Bullet's shape never leaves engine/physics.
struct ColliderShape {
    std::shared_ptr<btCollisionShape> bullet;
};

std::shared_ptr<btCollisionShape> MakeBox(const btVector3& halfExtents);
std::shared_ptr<btCollisionShape> MakeSphere(float radius);
// `height` is the full length, caps included (it never drops below 2 × radius).
std::shared_ptr<btCollisionShape> MakeCapsule(float radius, float height, Axis axis);
// The convex hull of `points`, scaled per axis.
std::shared_ptr<btCollisionShape> MakeConvexHull(std::span<const btVector3> points,
                                                 const btVector3& scale);

// Storage for a triangle mesh; must exist before the Bullet shape that reads it.
struct TriangleMeshStorage {
    TriangleMeshStorage(std::vector<btScalar> v, std::vector<int> i)
        : vertices(std::move(v)), indices(std::move(i)) {}

    std::vector<btScalar> vertices;  // x, y, z per vertex
    std::vector<int> indices;        // three per triangle
    btTriangleIndexVertexArray array;
};

// A static triangle mesh with a bounding-volume tree. It carries the
// internal-edge map, so boxes sliding over the seams between triangles are
// not kicked up by the normals of the hidden edges.
class TrackMeshShape : private TriangleMeshStorage, public btBvhTriangleMeshShape {
  public:
    BT_DECLARE_ALIGNED_ALLOCATOR();
    TrackMeshShape(std::vector<btScalar> vertices, std::vector<int> indices,
                   const btVector3& scale);
    // Whether it was built from these vertices (x, y, z each), triangles and scale.
    bool IsOf(std::span<const btScalar> vertices, std::span<const int> indices,
              const btVector3& scale) const;

  private:
    btTriangleInfoMap edgeInfo_;
};

std::shared_ptr<TrackMeshShape> MakeTrackMesh(std::span<const btVector3> vertices,
                                              std::span<const int> indices,
                                              const btVector3& scale = {1, 1, 1});

}  // namespace engine::physics
