#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "core/Catalogue.h"
#include "engine/Engine.h"

namespace app {

// The game's name: its data folder's, its window's title, how its requests
// introduce it to the challenge server.
inline constexpr std::string_view kGameName = "gravcart";

struct GameHostSettings {
    // The persistent data folder; empty for the platform's folder for the game.
    std::filesystem::path dataFolder;
    // Echo log lines to stderr as well as to the log file.
    bool echoLogToStderr = true;
    // Adverts play as the local card (the window); otherwise the driver
    // answers for the advertising service.
    bool localAdverts = false;
    // The challenge server for this run, over settings.ini's; empty: the
    // file's (the browser game names the server that served its page).
    std::string serverUrl{};
};

// The game assembled on an engine: data folder, log file, settings with
// their defaults, the name it gives servers, catalogue and scenes. Both the window and the driver
// run one.
class GameHost {
  public:
    explicit GameHost(const GameHostSettings& settings);
    ~GameHost();

    engine::Engine& engine() { return *engine_; }
    // The catalogue the game manager and the scenes were given.
    const Controller::Catalogue& catalogue() const { return catalogue_; }

    // Loads the start-up scene, which loads the rest over the next frames.
    void Start();

  private:
    Controller::Catalogue catalogue_;
    std::unique_ptr<engine::Engine> engine_;
    bool localAdverts_ = false;
};

}  // namespace app
