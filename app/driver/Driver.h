#pragma once

#include <functional>
#include <iosfwd>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "app/GameHost.h"

namespace Controller {
class GameManager;
struct Configuration;
}  // namespace Controller

namespace app {

// A command's words after its name; "rest" keeps the raw text for
// commands whose last argument may hold spaces.
struct CommandArgs {
    std::vector<std::string> words;
    std::string rest;

    const std::string& At(size_t i, std::string_view what) const;
    double Number(size_t i, std::string_view what) const;
    void ExpectCount(size_t n, std::string_view usage) const;
};

// Thrown by a command for bad arguments or a refused action; the driver
// answers it as {"ok": false, "error": ...}.
struct CommandError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The automation driver: one command per line in, one JSON object per line
// out. Each subsystem adds its commands with Add.
class Driver {
  public:
    using Handler = std::function<nlohmann::json(const CommandArgs&)>;

    explicit Driver(GameHost& host);

    void Add(std::string name, Handler handler);
    // Runs one line; always answers with "ok".
    nlohmann::json Execute(std::string_view line);
    // Reads commands until end of input or `quit`; returns the exit code.
    int Run(std::istream& in, std::ostream& out);

    GameHost& host() { return host_; }
    engine::Engine& engine() { return host_.engine(); }
    void RequestQuit() { quitRequested_ = true; }

  private:
    GameHost& host_;
    std::map<std::string, Handler, std::less<>> commands_;
    bool quitRequested_ = false;
};

// Every command set below.
void AddAllCommands(Driver& driver);

// The command sets, one per subsystem.
void AddEngineCommands(Driver& driver);
void AddPointerCommands(Driver& driver);
void AddProfileCommands(Driver& driver);
void AddNetworkingCommands(Driver& driver);
void AddRaceCommands(Driver& driver);
void AddCartCommands(Driver& driver);
void AddPlaybackCommands(Driver& driver);
void AddGarageCommands(Driver& driver);
void AddMenuCommands(Driver& driver);
void AddStoryCommands(Driver& driver);
void AddHubCommands(Driver& driver);
void AddLobbyCommands(Driver& driver);

// The game manager, or a CommandError while the game has not started.
Controller::GameManager& RequireGameManager(Driver& driver);
// A cart build with its field names, as `profile` and `garage` answer it.
nlohmann::json ConfigurationJson(const Controller::Configuration& configuration);

}  // namespace app
