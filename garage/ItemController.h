#pragma once

#include "engine/Component.h"

namespace Controller {

// The garage: upgrades and materials. The scene flow calls these on entry.
class ItemController : public engine::Component {
public:
    void StopAudio() {}
    void LoadPlayerConfiguration() {}
    void ChooseScene() {}
};

}  // namespace Controller
