#pragma once

#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider final : public Collider {
  public:
    explicit BoxCollider(Vector3 size = Vector3::One()) : size_(size) {}
    Vector3 size() const { return size_; }  // m, full edge lengths
    void SetSize(Vector3 size);

  protected:
    std::shared_ptr<const physics::ColliderShape> MakeShape(Vector3 scale) const override;

  private:
    Vector3 size_;
};

class SphereCollider final : public Collider {
  public:
    explicit SphereCollider(float radius = 0.5f) : radius_(radius) {}
    float radius() const { return radius_; }  // m
    void SetRadius(float radius);

  protected:
    std::shared_ptr<const physics::ColliderShape> MakeShape(Vector3 scale) const override;

  private:
    float radius_;
};

enum class CapsuleDirection { X, Y, Z };

class CapsuleCollider final : public Collider {
  public:
    explicit CapsuleCollider(float radius = 0.5f, float height = 2,
                             CapsuleDirection direction = CapsuleDirection::Y)
        : radius_(radius), height_(height), direction_(direction) {}
    float radius() const { return radius_; }  // m
    float height() const { return height_; }  // m, end to end, caps included
    CapsuleDirection direction() const { return direction_; }
    void SetSize(float radius, float height, CapsuleDirection direction);

  protected:
    std::shared_ptr<const physics::ColliderShape> MakeShape(Vector3 scale) const override;

  private:
    float radius_, height_;
    CapsuleDirection direction_;
};

// The convex hull of a mesh's vertices (the detached tires use one).
class ConvexMeshCollider final : public Collider {
  public:
    explicit ConvexMeshCollider(std::vector<Vector3> vertices) : vertices_(std::move(vertices)) {}
    const std::vector<Vector3>& vertices() const { return vertices_; }

  protected:
    std::shared_ptr<const physics::ColliderShape> MakeShape(Vector3 scale) const override;

  private:
    std::vector<Vector3> vertices_;
};

// The ground of a track: a triangle mesh that never moves with a body.
// Three indices per triangle, counter-clockwise seen from the driving side.
class TrackMeshCollider final : public Collider {
  public:
    TrackMeshCollider(std::vector<Vector3> vertices, std::vector<int> indices)
        : vertices_(std::move(vertices)), indices_(std::move(indices)) {}
    int triangleCount() const { return static_cast<int>(indices_.size() / 3); }

  protected:
    std::shared_ptr<const physics::ColliderShape> MakeShape(Vector3 scale) const override;
    bool canJoinBody() const override { return false; }

  private:
    std::vector<Vector3> vertices_;
    std::vector<int> indices_;
};

}  // namespace engine
