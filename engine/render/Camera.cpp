#include "engine/render/Camera.h"

#include "engine/Engine.h"
#include "engine/render/RenderWorld.h"

namespace engine {

Matrix4 Camera::ViewMatrix() const {
    return Matrix4::ViewMatrix(transform().position(), transform().rotation());
}

Matrix4 Camera::ProjectionMatrix(float aspect) const {
    return Matrix4::Perspective(fieldOfView, aspect, nearClipPlane, farClipPlane);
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
