#pragma once

#include "engine/math/Vector3.h"
#include "engine/render/UiLayout.h"

namespace engine {
class Camera;
}

namespace Controller {

// Where the garage camera stands while the paint shop is open: turned as
// before, but moved aside and back so that the whole cart, a ball of
// `cartRadius` m around `cartCentre`, shows in `clear`, the part of the
// screen the shop's panels leave free (pixels of a `screenWidth` ×
// `screenHeight` screen), whatever the screen's shape.
engine::Vector3 ShopCameraPosition(const engine::Camera& camera, engine::Vector3 cartCentre,
                                   float cartRadius, engine::ScreenRect clear, float screenWidth,
                                   float screenHeight);

}  // namespace Controller
