#pragma once

#include "engine/Component.h"
#include "engine/Routine.h"

namespace Controller {

// One race from set-up to rewards; its set-up runs when "Racing" opens.
class RaceController : public engine::Component {
public:
    engine::Routine InitializeRace() { co_return; }
};

}  // namespace Controller
