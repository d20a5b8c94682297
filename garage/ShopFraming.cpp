#include "garage/ShopFraming.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/GameObject.h"
#include "engine/render/Camera.h"

namespace Controller {

engine::Vector3 ShopCameraPosition(const engine::Camera& camera, engine::Vector3 cartCentre,
                                   float cartRadius, engine::ScreenRect clear, float screenWidth,
                                   float screenHeight) {
    const float aspect = screenWidth / screenHeight;
    const float tanHalf = std::tan(camera.fieldOfView * std::numbers::pi_v<float> / 360);
    // The clear part of the screen across the view, -1 to 1 (y up), its
    // middle and half sizes.
    const float left = 2 * clear.x / screenWidth - 1;
    const float right = 2 * (clear.x + clear.width) / screenWidth - 1;
    const float top = 1 - 2 * clear.y / screenHeight;
    const float bottom = 1 - 2 * (clear.y + clear.height) / screenHeight;
    const float middleX = (left + right) / 2, middleY = (top + bottom) / 2;
    const float halfWidth = (right - left) / 2, halfHeight = (top - bottom) / 2;
    // Far enough that the ball fits, with a margin; then aside so that its
    // middle lands in the clear part's middle.
    constexpr float kMargin = 1.1f;
    const float distance = kMargin * cartRadius /
                           (tanHalf * std::max(0.05f, std::min(halfWidth * aspect, halfHeight)));
    const engine::Transform& t = camera.transform();
    const float across = middleX * distance * tanHalf * aspect, up = middleY * distance * tanHalf;
    return cartCentre - t.forward() * distance - t.right() * across - t.up() * up;
}

}  // namespace Controller
