#pragma once

#include "engine/Component.h"
#include "engine/math/Color.h"
#include "engine/render/Matrix4.h"

namespace engine {

// A perspective eye looking along its object's forward (+z) axis.
class Camera : public Component {
  public:
    float fieldOfView = 60;      // vertical, degrees
    float nearClipPlane = 0.3f;  // metres
    float farClipPlane = 1000;   // metres
    // -0.5..0.5: a shifted lens, which moves the picture's frame up by this
    // share of its height (down below 0) while the eye and its aim stay.
    float lensShiftY = 0;
    Color backgroundColor{0.42f, 0.62f, 0.86f, 1};  // the sky behind everything
    // Among several active cameras the highest depth is the one drawn.
    float depth = 0;

    Matrix4 ViewMatrix() const;
    Matrix4 ProjectionMatrix(float aspect) const;
    // Where a world point lands on the screen: x and y from 0 (left,
    // bottom) to 1 (right, top), z its distance in front of the camera.
    Vector3 WorldToViewportPoint(Vector3 world, float aspect) const;

    void OnEnable() override;
    void OnDisable() override;
};

enum class LightType {
    // The sun: shines along its object's forward axis, with the ambient
    // light that fills the shadowed sides.
    Directional,
    // A lamp or a flame: shines from its object's position, fading to
    // nothing at `range`.
    Point,
};

class Light : public Component {
  public:
    LightType type = LightType::Directional;
    Color color{1, 0.96f, 0.9f, 1};
    float intensity = 1;                         // 0 lights nothing
    Color ambientColor{0.45f, 0.47f, 0.55f, 1};  // directional only
    float range = 8;                             // m, point lights only

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
