#pragma once

#include "engine/Component.h"

namespace Controller {

// The planet map.
class LevelSelectController : public engine::Component {
  public:
    void ResetScene() {}
    void UpdateLockIcons() {}
};

}  // namespace Controller
