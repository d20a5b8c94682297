#pragma once

#include <array>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/Catalogue.h"
#include "tests/app/DriverProcess.h"

// The whole game played through gravcart-driver, from a new profile to the
// final message, the way a player would: the tutorial and its name choice,
// races through the lobby against a real server's challengers with the bot
// at the wheel, upgrades bought in the garage with the coins won, every
// planet's monologues as its reputation grows, each boss confirmed, raced
// and beaten, the map to the next planet, and XILO's series.
class Playthrough {
  public:
    using Levels = std::array<int, 4>;  // body, engine, tire, afterburner
    struct Planet {
        std::string id;
        std::string boss;
        Levels bossBuild{};    // the build the boss's race was driven with
        double bossWager = 0;  // coins
    };
    struct Settings {
        // The six planets in slot order; the series is raced on the first five.
        std::vector<Planet> planets;
        // The build that wins the series' first three races.
        Levels finalBuild{};
        // A milestone as it happens, one line each.
        std::function<void(const std::string&)> milestone;
        // The garage's price of each level, coins: body, engine, tire, afterburner.
        std::array<std::vector<double>, 4> levelCosts;
        int maxRacesPerPlanet = 150;
    };
    // Something the game did not do; the message says where it stood.
    struct Stuck : std::runtime_error {
        using std::runtime_error::runtime_error;
    };

    // The planets, bosses, boss builds and prices as the catalogue has them;
    // the final build wins the series' first three races.
    static Settings FromCatalogue(const Controller::Catalogue& catalogue);
    // Fills a fresh challenge server with the bot's races on every track for
    // every power group, one each (gravcart-seed at `seedPath`); Stuck when
    // it fails.
    static void SeedServer(const std::string& seedPath, const std::string& serverUrl);

    Playthrough(DriverProcess& driver, Settings settings);

    // Plays from the main menu of a new profile to the final message.
    void Play();
    // Lobby races run on each planet before its boss was beaten.
    const std::map<std::string, int>& racesByPlanet() const { return racesByPlanet_; }
    // The monologues read, in order: "<speaker>: <unlock type> <value>".
    const std::vector<std::string>& monologuesRead() const { return monologues_; }
    int upgradesBought() const { return upgrades_; }
    int lobbyRaces() const { return lobbyRaces_; }
    int lobbyWins() const { return lobbyWins_; }

  private:
    // One command; Stuck when the game refuses it.
    nlohmann::json Ok(const std::string& line);
    nlohmann::json Profile() { return Ok("profile")["profile"]; }
    double Coins() { return Profile()["coins"].get<double>(); }
    int Reputation(size_t slot) { return Profile()["planetReputations"][slot].get<int>(); }
    bool Active(const std::string& path);
    void Say(const std::string& line);
    // Runs game time and requests until `done`; Stuck after `seconds` of game time.
    void RunUntil(const std::function<bool()>& done, double seconds, const std::string& what);

    void Tutorial();
    // Reads every open monologue to its end, the newest first.
    void ReadMonologues();
    // Whether the profile's list (e.g. "unlockedBosses") holds the item.
    bool Holds(const std::string& list, const std::string& item);
    void ClimbPlanet(size_t slot);
    // The vehicle power the lobby shows for "Player" or "Opponent".
    int PowerShown(const std::string& who);
    // Waits for the lobby's offer; false when it raced alone instead.
    bool FindChallenger();
    // One lobby race with the bot, from the hub back to the hub.
    void LobbyRace();
    // The bot drives the started race until its result shows.
    nlohmann::json DriveToResult();
    void BuyUpgradesTowards(const Levels& target, double reserve);
    // What beats a rival's build: its engine level and one, with the rest
    // of its build too for `wholeBuild`.
    static Levels Outclassing(const Levels& build, bool wholeBuild);
    bool HasBuild(const Levels& target);
    void BeatBoss(size_t slot);
    // The boss's confirmation and words, up to its lobby.
    void ChallengeBoss(const Planet& planet);
    void TravelTo(const std::string& planetId);
    void FinalSeries();
    // The hub's final boss button, which shows on the series' planet.
    void OpenFinalBoss();

    DriverProcess& driver_;
    Settings settings_;
    std::map<std::string, int> racesByPlanet_;
    std::vector<std::string> monologues_;
    int upgrades_ = 0;
    int lobbyRaces_ = 0, lobbyWins_ = 0;
};
