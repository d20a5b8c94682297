#pragma once

#include "engine/Component.h"
#include "engine/Routine.h"

namespace Controller {

// Finding a challenger and settling the wager.
class RaceLobbyController : public engine::Component {
public:
    void StopAudio() {}
    void LoadBossChallenge() {}
    engine::Routine CheckServerStatusThenLoadNewChallenge() { co_return; }
    void InstantiatePlayerVehicle() {}
    void ChooseScene() {}
};

}  // namespace Controller
