#pragma once

#include <string>

#include "core/CatalogueRecords.h"
#include "engine/Routine.h"

namespace Controller {

class GameManager;

// What the game manager's virtual players need from the challenge service,
// which sits above it: the game's own server client, and the virtual player
// itself with its own client. The challenge client implements it.
class VirtualPlayerService {
  public:
    virtual ~VirtualPlayerService() = default;
    // Starts a download on the game's own client, which clears its current
    // challenge like any load.
    virtual void LoadRealChallenge(std::string trackId, std::string vpGroup) = 0;
    // The game's own client's current challenge; none until a load brings one.
    virtual PlayerChallengeRef RealChallenge() const = 0;
    // One virtual player's life, run by the game manager: a wait, then
    // cycles of downloads and one upload of fakeSave while isBuffering holds.
    virtual engine::Routine FakeUser(GameManager& gameManager) = 0;
};

}  // namespace Controller
