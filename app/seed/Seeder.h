#pragma once

#include <string>

#include "app/GameHost.h"
#include "app/seed/SeedPlan.h"
#include "engine/net/HttpClient.h"

namespace Controller {
class GameManager;
class Networking;
}  // namespace Controller

namespace app {

// Races seed races on a started, loaded headless game: the cart bot drives
// each race alone and the race uploads it to the server as a player's race
// is uploaded. Game time runs as fast as the machine allows; only the
// requests wait for the wall clock.
class Seeder {
  public:
    // `serverUrl`: the server's base address, e.g. "http://127.0.0.1:8088".
    Seeder(GameHost& host, std::string serverUrl);

    // Whether the server hands out a challenger for the track and group.
    bool HasChallenger(const std::string& trackId, int powerGroup);
    // Drives the race with the bot and waits for its upload to end: the
    // server's answer (status 0 when none came, with the failure in `error`).
    // An upload refused for the address's upload rate (429) is sent again
    // every 2 s, for up to two minutes.
    engine::HttpResponse Drive(const SeedRace& race);

  private:
    // Runs frames until `done` holds or `wallSeconds` have passed; false then.
    template <class Done>
    bool RunUntil(Done done, double wallSeconds);

    engine::Engine& engine_;
    Controller::GameManager& gameManager_;
    Controller::Networking& networking_;
};

}  // namespace app
