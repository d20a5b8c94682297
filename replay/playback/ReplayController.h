#pragma once

#include "engine/Component.h"

namespace Controller {

// Records the player's drive and plays back the challenger's.
class ReplayController : public engine::Component {
public:
    bool isPlaying = false;
};

}  // namespace Controller
