#pragma once

#include "engine/Component.h"

namespace Controller {

// The main menu and its settings.
class MenuController : public engine::Component {
public:
    void ResetAsteroidVelocity() {}
};

}  // namespace Controller
