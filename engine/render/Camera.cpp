#include "engine/render/Camera.h"

#include "engine/Engine.h"
#include "engine/render/RenderWorld.h"

namespace engine {

Matrix4 Camera::ViewMatrix() const {
    return Matrix4::ViewMatrix(transform().position(), transform().rotation());
}

Matrix4 Camera::ProjectionMatrix(float aspect) const {
    Matrix4 p = Matrix4::Perspective(fieldOfView, aspect, nearClipPlane, farClipPlane);
    // The frame moves up by the shift's share of its height, 2 across the
    // view: y' = y - 2 shift w, with w = -z for a perspective.
    p.At(1, 2) += 2 * lensShiftY;
    return p;
}

Vector3 Camera::WorldToViewportPoint(Vector3 world, float aspect) const {
    Vector3 ndc = (ProjectionMatrix(aspect) * ViewMatrix()).TransformPerspective(world);
    float distance = -ViewMatrix().TransformPoint(world).z;
    return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, distance};
}

void Camera::OnEnable() { engine().GetSubsystem<RenderWorld>().cameras_.push_back(this); }

void Camera::OnDisable() { std::erase(engine().GetSubsystem<RenderWorld>().cameras_, this); }

void Light::OnEnable() { engine().GetSubsystem<RenderWorld>().lights_.push_back(this); }

void Light::OnDisable() { std::erase(engine().GetSubsystem<RenderWorld>().lights_, this); }

}  // namespace engine
