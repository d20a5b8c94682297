#pragma once

#include <filesystem>

#include "core/Catalogue.h"
#include "engine/Engine.h"

namespace app {

struct GameHostSettings {
    // The persistent data folder; empty for the platform's own.
    std::filesystem::path dataFolder;
    // Echo log lines to stderr as well as to the log file.
    bool echoLogToStderr = true;
};

// The game assembled on an engine: data folder, log file, settings,
// catalogue and scenes. Both the window and the driver run one.
class GameHost {
public:
    explicit GameHost(const GameHostSettings& settings);
    ~GameHost();

    engine::Engine& engine() { return *engine_; }

    // Loads the start-up scene, which loads the rest over the next frames.
    void Start();

private:
    Controller::Catalogue catalogue_;
    std::unique_ptr<engine::Engine> engine_;
};

}  // namespace app
