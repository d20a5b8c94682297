/*
 * Builds the Bullet collision shapes that colliders use, handed out as shared pointers. Sizes and
 * scales are made positive first, so a mirrored object gets the same shape as an unmirrored one of
 * that size. Triangle meshes are costly to prepare, so MakeTrackMesh keeps recent ones in a static
 * list, newest use first, and returns an equal one instead of building it again. That list has no
 * lock, so calls to MakeTrackMesh must not overlap.
 */
#include "engine/physics/Shapes.h"

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include <algorithm>
#include <cmath>

namespace engine::physics {

namespace {
// Bullet's default margin of 4 cm grows hulls visibly on small parts.
constexpr float kHullMargin = 0.01f;

template <class T, class... Args>
std::shared_ptr<btCollisionShape> Make(Args&&... args) {
    // Plain new, so Bullet's aligned operator new is used.
    return std::shared_ptr<btCollisionShape>(new T(std::forward<Args>(args)...));
}
}  // namespace

std::shared_ptr<btCollisionShape> MakeBox(const btVector3& halfExtents) {
    return Make<btBoxShape>(halfExtents.absolute());
}

std::shared_ptr<btCollisionShape> MakeSphere(float radius) {
    return Make<btSphereShape>(std::fabs(radius));
}

std::shared_ptr<btCollisionShape> MakeCapsule(float radius, float height, Axis axis) {
    radius = std::fabs(radius);
    // The given height includes the round caps, while Bullet wants only the straight part between
    // them. Radius 0.5 and height 2 leave 1; height 0.8 would leave -0.2 and is held at 0, which
    // makes a sphere.
    float cylinder = std::max(0.0f, std::fabs(height) - 2 * radius);
    switch (axis) {
        case Axis::X:
            return Make<btCapsuleShapeX>(radius, cylinder);
        case Axis::Y:
            return Make<btCapsuleShape>(radius, cylinder);
        case Axis::Z:
            return Make<btCapsuleShapeZ>(radius, cylinder);
    }
    return Make<btCapsuleShape>(radius, cylinder);
}

std::shared_ptr<btCollisionShape> MakeConvexHull(std::span<const btVector3> points,
                                                 const btVector3& scale) {
    auto hull = std::shared_ptr<btConvexHullShape>(new btConvexHullShape());
    // The false puts off the bounding box, which is worked out once below rather than after each
    // point.
    for (const btVector3& p : points) hull->addPoint(p, false);
    hull->setLocalScaling(scale.absolute());
    hull->recalcLocalAabb();
    hull->setMargin(kHullMargin);
    return hull;
}

// Bullet keeps pointers into the vertex and index vectors instead of copying them. The storage
// base must therefore be built before the Bullet base, and the vectors must not be resized while
// the shape lives.
TrackMeshShape::TrackMeshShape(std::vector<btScalar> vertices, std::vector<int> indices,
                               const btVector3& scale)
    : TriangleMeshStorage(std::move(vertices), std::move(indices)),
      btBvhTriangleMeshShape(
          [this]() -> btStridingMeshInterface* {
              btIndexedMesh mesh;
              // Three indices make a triangle and three numbers a vertex: 12 indices give 4
              // triangles.
              mesh.m_numTriangles = static_cast<int>(this->indices.size() / 3);
              mesh.m_triangleIndexBase =
                  reinterpret_cast<const unsigned char*>(this->indices.data());
              mesh.m_triangleIndexStride = 3 * sizeof(int);
              mesh.m_numVertices = static_cast<int>(this->vertices.size() / 3);
              mesh.m_vertexBase = reinterpret_cast<const unsigned char*>(this->vertices.data());
              mesh.m_vertexStride = 3 * sizeof(btScalar);
              array.addIndexedMesh(mesh, PHY_INTEGER);
              return &array;
          }(),
          true) {
    setLocalScaling(scale.absolute());
    // Records how neighbouring triangles meet, which lets contacts on inner edges be corrected so
    // that bodies do not catch on the seams. Done after scaling, because it measures the scaled
    // triangles.
    btGenerateInternalEdgeInfo(this, &edgeInfo_);
}

// Compares exactly, without tolerance; the lengths are checked too, as both ends of each range are
// given.
bool TrackMeshShape::IsOf(std::span<const btScalar> v, std::span<const int> i,
                          const btVector3& scale) const {
    // Iterator forms: the browser build's libc++ 13 lacks these range algorithms.
    return std::equal(vertices.begin(), vertices.end(), v.begin(), v.end()) &&
           std::equal(indices.begin(), indices.end(), i.begin(), i.end()) &&
           getLocalScaling() == scale.absolute();
}

std::shared_ptr<TrackMeshShape> MakeTrackMesh(std::span<const btVector3> vertices,
                                              std::span<const int> indices,
                                              const btVector3& scale) {
    std::vector<btScalar> flat;
    flat.reserve(vertices.size() * 3);
    for (const btVector3& v : vertices) {
        // Copies three numbers per vertex, since btVector3 carries a fourth that the mesh's stride
        // does not allow for.
        flat.insert(flat.end(), {v.x(), v.y(), v.z()});
    }
    // Every race builds its track anew from the same data; its tree and edge
    // map take longer than the rest of the set-up, and they never change once
    // built, so the last few meshes are kept and shared.
    constexpr size_t kKeptMeshes = 16;
    static std::vector<std::shared_ptr<TrackMeshShape>> kept;
    auto found = std::find_if(kept.begin(), kept.end(),
                              [&](const auto& m) { return m->IsOf(flat, indices, scale); });
    if (found != kept.end()) {
        // Moves the match to the front and keeps the order of the rest: with C found, A B C
        // becomes C A B.
        std::rotate(kept.begin(), found, found + 1);
        return kept.front();
    }
    auto mesh = std::shared_ptr<TrackMeshShape>(new TrackMeshShape(
        std::move(flat), std::vector<int>(indices.begin(), indices.end()), scale));
    // Drops the mesh unused for longest; shapes still holding it keep it alive through their
    // shared pointers.
    if (kept.size() == kKeptMeshes) kept.pop_back();
    kept.insert(kept.begin(), mesh);
    return mesh;
}

}  // namespace engine::physics
