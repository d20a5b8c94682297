/*
 * Plays the game from start to finish by sending commands to the driver process and reading its
 * JSON answers. Play runs the tutorial, then for each planet races until the boss unlocks, buys
 * upgrades, beats the boss and travels on, and ends with the final series. The steps hand over to
 * each other in the hub, so a step that ends in another scene breaks the next one's first click.
 * Progress is read back from the game's profile instead of being tracked here; only the counters
 * and the monologue list are kept. Whatever does not happen as expected ends the run with a Stuck
 * exception.
 */
#include "tests/app/Playthrough.h"

#include <algorithm>
#include <cstdlib>

#include "replay/Configuration.h"

namespace {
const std::string kHub = "PlanetHubCanvas/";
const std::string kHubButtons = "PlanetHubCanvas/LocationButtons/Background/";
const std::string kNames = "PlanetHubCanvas/NotificationBoxes/";
const std::string kLobbyButtons = "RaceLobbyCanvas/ChallengeUI/Buttons/";
const std::string kResult = "RacingCanvas/RaceOverUI/ResultUI/";
const std::string kLevelers = "GarageCanvas/Background/Levelers/";
// Both arrays follow the order of Levels, so one index names the same part in the garage, the
// profile and the price lists: 1 is EngineLeveler and EngineLevel.
const char* const kLevelerNames[] = {"BodyLeveler", "EngineLeveler", "TireLeveler",
                                     "AfterBurnerLeveler"};
const char* const kLevelFields[] = {"BodyLevel", "EngineLevel", "TireLevel", "AfterBurnerLevel"};

// Keeps the first letter and lowers the rest: "SAND" gives "SandPlanetButton". The id must not be
// empty, as substr(1) throws on an empty string.
std::string MapButton(const std::string& planetId) {
    std::string name = planetId.substr(0, 1);
    for (char c : planetId.substr(1)) name += static_cast<char>(std::tolower(c));
    return "PlanetSelectCanvas/Background/PlanetButtons/" + name + "PlanetButton";
}
}  // namespace

Playthrough::Settings Playthrough::FromCatalogue(const Controller::Catalogue& catalogue) {
    auto levelsOf = [](const Controller::PlayerChallengeRef& race) {
        const Controller::Configuration& c = *race->replay->configuration;
        return Levels{c.BodyLevel, c.EngineLevel, c.TireLevel, c.AfterBurnerLevel};
    };
    Settings settings;
    for (const auto& planet : catalogue.planets) {
        if (!planet->GetBossChallenge()) throw Stuck(planet->planetId + " has no boss race");
        settings.planets.push_back({planet->planetId, planet->bossId,
                                    levelsOf(planet->GetBossChallenge()), planet->bossWagerAmount});
    }
    const auto& series = catalogue.finalBoss.FinalBossChallenges;
    // Takes the highest level of each part over the first three races, so one build matches all of
    // them: {3,5,2,1} and {4,4,2,3} give {4,5,2,3}. A shorter series is accepted, but a gap in it
    // is not.
    for (size_t race = 0; race < 3 && race < series.size(); ++race) {
        if (!series[race]) throw Stuck("the final series lacks race " + std::to_string(race + 1));
        const Levels build = levelsOf(series[race]);
        for (size_t p = 0; p < 4; ++p)
            settings.finalBuild[p] = std::max(settings.finalBuild[p], build[p]);
    }
    // The position in each list is the level itself, which BuyUpgradesTowards relies on when it
    // looks up level + 1.
    auto costs = [](const auto& levels) {
        std::vector<double> list;
        for (const auto& level : levels) list.push_back(level->Cost);
        return list;
    };
    settings.levelCosts = {costs(catalogue.BodyLevels), costs(catalogue.EngineLevels),
                           costs(catalogue.TireLevels), costs(catalogue.AfterBurnerLevels)};
    return settings;
}

void Playthrough::SeedServer(const std::string& seedPath, const std::string& serverUrl) {
    const std::string command = seedPath + " --server " + serverUrl + " --per-group 1 >/dev/null";
    // Waits until the seeding has ended. Its normal output is dropped, while its errors still
    // reach the console.
    if (std::system(command.c_str()) != 0) throw Stuck("gravcart-seed failed");
}

// The driver is only referenced, so it has to outlive this object.
Playthrough::Playthrough(DriverProcess& driver, Settings settings)
    : driver_(driver), settings_(std::move(settings)) {}

nlohmann::json Playthrough::Ok(const std::string& line) {
    nlohmann::json answer = driver_.Send(line);
    // The type is checked first because value() throws on anything but an object. The message
    // carries both command and answer, so a failed run shows the step it stopped at.
    if (!answer.is_object() || !answer.value("ok", false))
        throw Stuck(line + " -> " + answer.dump());
    return answer;
}

bool Playthrough::Active(const std::string& path) {
    const nlohmann::json found = Ok("find " + path);
    // "active" is looked at only for an element that exists; a missing one counts as inactive and
    // is no error.
    return found["exists"] && found["active"];
}

void Playthrough::Say(const std::string& line) {
    if (settings_.milestone) settings_.milestone(line);
}

// The condition is tested before any time runs, so one that already holds costs nothing. With 5
// seconds it is tested 11 times, at 0, 0.5 and so on up to 5.0. Requests are waited for ahead of
// each step of game time.
void Playthrough::RunUntil(const std::function<bool()>& done, double seconds,
                           const std::string& what) {
    for (double waited = 0; waited <= seconds; waited += 0.5) {
        if (done()) return;
        Ok("wait-http 10");
        Ok("advance 0.5");
    }
    throw Stuck(what + " did not happen within " + std::to_string(seconds) + " s of game time");
}

void Playthrough::Play() {
    Ok("advance 1");
    Tutorial();
    for (size_t slot = 0; slot < settings_.planets.size(); ++slot) {
        ClimbPlanet(slot);
        BeatBoss(slot);
        // The last planet has no successor, so the final series begins there.
        if (slot + 1 < settings_.planets.size()) TravelTo(settings_.planets[slot + 1].id);
    }
    FinalSeries();
}

void Playthrough::Tutorial() {
    Ok("click MainMenuCanvas/Background/Buttons/StartGameButton");
    // The skip below needs a running monologue, so its start is awaited first.
    RunUntil([&] { return Ok("monologue")["running"] == true; }, 5, "the tutorial");
    Ok("skip");
    if (!Active(kNames + "ChooseNameBox")) throw Stuck("the tutorial asked for no name");
    Ok("type " + kNames + "ChooseNameBox/Background/InputField Ace Runner");
    Ok("click " + kNames + "ChooseNameBox/Background/ConfirmNameButton");
    Ok("click " + kNames + "ConfirmNameBox/Background/FinalConfirmNameButton");
    Ok("skip");
    // Fetched after the second skip, since the flag and the name are only expected once the
    // tutorial is over.
    const nlohmann::json profile = Profile();
    if (!profile["hasCompletedTutorial"].get<bool>()) throw Stuck("the tutorial did not end");
    Say("tutorial done: the racer is " + profile["username"].get<std::string>());
}

void Playthrough::ReadMonologues() {
    // Up to nine monologues can follow one another; a tenth ends in Stuck, which keeps an endless
    // chain from hanging the run.
    for (int guard = 0; guard < 10; ++guard) {
        const nlohmann::json m = Ok("monologue");
        if (!m["running"].get<bool>()) return;
        const std::string read = m["characterName"].get<std::string>() + ": " +
                                 m["unlockType"].get<std::string>() + " " +
                                 m["unlockValue"].get<std::string>();
        // Noted before the skip, because afterwards the answer would describe the next monologue.
        monologues_.push_back(read);
        Say("monologue " + read);
        Ok("skip");
    }
    throw Stuck("the monologues never end");
}

void Playthrough::ClimbPlanet(size_t slot) {
    const Planet& planet = settings_.planets[slot];
    ReadMonologues();
    // A reference into the map, so each increment is stored at once. BeatBoss goes on counting in
    // the same entry, and the limit covers both phases together.
    int& races = racesByPlanet_[planet.id];
    bool introduced = false;
    while (!Holds("unlockedBosses", planet.boss)) {
        // With the default of 150, the 150th race is still run and the attempt at a 151st throws.
        if (++races > settings_.maxRacesPerPlanet)
            throw Stuck(planet.boss + " never unlocked on " + planet.id);
        // Twice the boss's wager stays unspent, which leaves coins to stake in the lobby while
        // upgrades are bought.
        BuyUpgradesTowards(planet.bossBuild, 2 * planet.bossWager);
        LobbyRace();
        const int reputation = Reputation(slot);
        // Back in the hub, the reputation thresholds tell their monologues.
        const size_t before = monologues_.size();
        ReadMonologues();
        if (!introduced && reputation >= 500) {
            introduced = true;
            Say(planet.id + " reputation " + std::to_string(reputation) + ": " + planet.boss +
                " introduced after " + std::to_string(races) + " races");
        }
        // Reported only when this race brought a monologue, so a reputation that stays above 1000
        // does not repeat the line by itself.
        if (monologues_.size() > before && reputation >= 1000)
            Say(planet.id + " reputation " + std::to_string(reputation) + ": " + planet.boss +
                " unlocked after " + std::to_string(races) + " races");
    }
}

bool Playthrough::Holds(const std::string& list, const std::string& item) {
    const nlohmann::json items = Profile()[list];
    // A list the profile does not have reads as null and counts as not holding the item.
    return items.is_array() && std::find(items.begin(), items.end(), item) != items.end();
}

int Playthrough::PowerShown(const std::string& who) {
    const std::string text = Ok("find RaceLobbyCanvas/ChallengeUI/Background/PlayerInfos/" + who +
                                "Info/" + who + "VehiclePowerText")["text"];
    const size_t digits = text.find_first_of("0123456789");
    // Skips any label in front of the number, so "Power 412" gives 412. A text without digits
    // counts as 0.
    return digits == std::string::npos ? 0 : std::stoi(text.substr(digits));
}

bool Playthrough::FindChallenger() {
    // With no challenger after its retries the lobby races alone.
    RunUntil([&] { return Ok("lobby")["skipRunning"] == true || Ok("scene")["scene"] == "Racing"; },
             60, "a challenger");
    // The wait ends in either case, so the scene is asked again to tell an offer from a race that
    // has already begun.
    return Ok("scene")["scene"] == "RaceLobby";
}

void Playthrough::LobbyRace() {
    const std::string wagerButtons = "click RaceLobbyCanvas/ChallengeUI/Background/WagerInfo/";
    Ok("click " + kHubButtons + "RaceButton");
    // Only the first round may raise the wager. After a refusal or an expired offer the next
    // rounds leave it unraised, so the same refusal is not provoked again.
    for (bool raise = true;; raise = false) {
        if (!FindChallenger()) break;
        // As a careful player: pass on challengers stronger than the cart a
        // few times, stake less against one that is still stronger, a little
        // more against a weaker one, and never more than a quarter of the coins.
        for (int next = 0; next < 10 && PowerShown("Opponent") > PowerShown("Player"); ++next) {
            Ok("click " + kLobbyButtons + "NextButton");
            // Leaves only the inner loop; the scene check after it then leaves the outer one, as
            // the race is already on.
            if (!FindChallenger()) break;
        }
        if (Ok("scene")["scene"] == "Racing") break;
        const int margin = PowerShown("Player") - PowerShown("Opponent");
        for (int press = 0; press < 2 && raise && margin > 0; ++press)
            Ok(wagerButtons + "IncreaseWagerButton");
        for (int press = 0; press < 60; ++press) {
            const double wager = Ok("lobby")["wagerAmount"].get<double>();
            // Against an equal or weaker opponent the presses stop once the wager is within a
            // quarter of the coins: with 1000 coins, at 250 or less. Against a stronger one at
            // least 20 presses are made first. The loop gives up after 60.
            if (wager <= Coins() / 4 && (margin >= 0 || press >= 20)) break;
            Ok(wagerButtons + "DecreaseWagerButton");
        }
        if (Ok("lobby")["wagerAmount"].get<double>() > Coins()) throw Stuck("no coins to wager");
        Ok("click " + kLobbyButtons + "RaceButton");
        // The race button has two outcomes: the race starts, or a box explains why not. Waiting
        // for the race alone would time out on a refusal.
        RunUntil([&] { return Ok("scene")["scene"] == "Racing" || !Ok("lobby")["box"].is_null(); },
                 10, "the race");
        if (Ok("scene")["scene"] == "Racing") break;
        // A raised wager the challenger refused, or an offer that ran out:
        // search again.
        const std::string box = Ok("lobby")["box"] == "declined"
                                    ? "ChallengeDeclinedNotificationBox"
                                    : "ChallengerSkippedNotificationBox";
        Ok("click RaceLobbyCanvas/NotificationBoxes/" + box + "/Background/ReturnButton");
    }
    const nlohmann::json race = DriveToResult();
    Ok("click " + kResult + "ClaimAutoDoubledRewardsButton");
    RunUntil(
        [&] {
            // The button is in place before it can be pressed, so its interactable state is what
            // tells that the hub can be entered.
            return Ok("find RacingCanvas/RaceOverUI/Buttons/HubButton")["interactable"] == true;
        },
        10, "the upload");
    Ok("click RacingCanvas/RaceOverUI/Buttons/HubButton");
    ++lobbyRaces_;
    if (race["playerWin"].get<bool>()) ++lobbyWins_;
}

nlohmann::json Playthrough::DriveToResult() {
    RunUntil([&] { return Active("RacingCanvas/LoadingScreen/Background/StartRaceButton"); }, 5,
             "the start button");
    Ok("click RacingCanvas/LoadingScreen/Background/StartRaceButton");
    Ok("bot on");
    for (int i = 0; i < 50; ++i) {
        const nlohmann::json race = Ok("race");
        // playerWin stays null until the race is decided. The loop allows 50 steps of 5 s, 250 s
        // of game time.
        if (!race["playerWin"].is_null()) return race;
        Ok("advance 5");
    }
    throw Stuck("the race was never decided");
}

// Starts and ends in the hub, even when nothing is bought. The build is read again on each round,
// so a purchase counts towards the next choice.
void Playthrough::BuyUpgradesTowards(const Levels& target, double reserve) {
    Ok("click " + kHubButtons + "GarageButton");
    Ok("advance 0.1");
    for (;;) {
        const nlohmann::json build = Ok("garage")["currentConfiguration"];
        // The cheapest next level of a part below the target, while the
        // coins left keep the reserve.
        int part = -1;
        double cost = 0;
        for (int p = 0; p < 4; ++p) {
            const int level = build[kLevelFields[p]].get<int>();
            if (level >= target[static_cast<size_t>(p)]) continue;
            // at() throws if the price list ends before the wanted level, so a target beyond the
            // catalogue is not priced from stray memory.
            const double next =
                settings_.levelCosts[static_cast<size_t>(p)].at(static_cast<size_t>(level) + 1);
            if (part < 0 || next < cost) part = p, cost = next;
        }
        // If the cheapest step breaks the reserve, the dearer ones would too. With 600 coins, a
        // reserve of 200 and steps costing 200 and 300, the first leaves 400 and is bought; the
        // second would leave 100 and is not.
        if (part < 0 || Coins() - cost < reserve) break;
        Ok("click " + kLevelers + kLevelerNames[part] + "/Background/UpgradeButton");
        Ok("click GarageCanvas/Background/NotificationBoxes/BuyUpgradeBox/ConfirmBuyButton");
        Ok("advance 0.1");
        ++upgrades_;
        const int level = Ok("garage")["currentConfiguration"][kLevelFields[part]].get<int>();
        Say(std::string("garage: ") + kLevelFields[part] + " " + std::to_string(level) +
            " bought for " + std::to_string(static_cast<long long>(cost)) + " coins");
    }
    Ok("click GarageCanvas/Background/TopBar/ReturnButton");
    Ok("advance 0.1");
}

Playthrough::Levels Playthrough::Outclassing(const Levels& build, bool wholeBuild) {
    // On a track the bot drives well the top speed decides, and the engine
    // sets it: a level above the rival's, and the rest of the build where
    // the ledges ask for the afterburner and the jump.
    Levels better = wholeBuild ? build : Levels{};
    // Index 1 is the engine, capped at level 8. A rival's {3,4,2,1} gives {0,5,0,0}, or {3,5,2,1}
    // for the whole build; a zero asks nothing of that part.
    better[1] = std::min(build[1] + 1, 8);
    return better;
}

bool Playthrough::HasBuild(const Levels& target) {
    const nlohmann::json build = Profile()["configuration"];
    for (int p = 0; p < 4; ++p)
        if (build[kLevelFields[p]].get<int>() < target[static_cast<size_t>(p)]) return false;
    return true;
}

void Playthrough::BeatBoss(size_t slot) {
    const Planet& planet = settings_.planets[slot];
    int& races = racesByPlanet_[planet.id];
    // A build a level above the boss's, and its wager; after a lost attempt
    // one level more.
    Levels build = Outclassing(planet.bossBuild, false);
    for (int attempt = 1;; ++attempt) {
        if (attempt > 5) throw Stuck(planet.boss + " was never beaten");
        // Exactly the wager is held back, so an upgrade cannot use up the stake for the challenge.
        BuyUpgradesTowards(build, planet.bossWager);
        // Build and wager must both be there at once. Each lobby race can change the coins either
        // way, so both are tested again after it.
        while (!HasBuild(build) || Coins() < planet.bossWager) {
            if (++races > settings_.maxRacesPerPlanet)
                throw Stuck("never afforded a build to beat " + planet.boss + " on " + planet.id);
            LobbyRace();
            ReadMonologues();
            BuyUpgradesTowards(build, planet.bossWager);
        }
        ChallengeBoss(planet);
        Ok("click RaceLobbyCanvas/ChallengeUI/Buttons/RaceButton");
        const nlohmann::json race = DriveToResult();
        if (race["playerWin"].get<bool>()) {
            Ok("click " + kResult + "ClaimBossRewardButton");
            Say(planet.boss + " beaten after " + std::to_string(races) + " races on " + planet.id +
                ", " + std::to_string(static_cast<long long>(Coins())) + " coins");
            break;
        }
        Say(planet.boss + " won attempt " + std::to_string(attempt));
        Ok("click " + kResult + "ReturnToPlanetHubButton");
        ReadMonologues();
        // Raises the last target, not the boss's own build: against an engine of level 5 the
        // attempts use 6, 7, 8 and then 8 again.
        build = Outclassing(build, false);
    }
    ReadMonologues();
}

// Goes from the hub to the boss's lobby and stops there; the caller presses the race button.
void Playthrough::ChallengeBoss(const Planet& planet) {
    Ok("click " + kHubButtons + "BossButton");
    const std::string text =
        Ok("find " + kNames + "ConfirmChallengeBossBox/Background/Text")["text"];
    Say("boss confirmation: " + text);
    Ok("click " + kNames + "ConfirmChallengeBossBox/Background/ProceedButton");
    ReadMonologues();  // the boss's challenge; its end opens the boss's lobby
    RunUntil([&] { return Ok("scene")["scene"] == "RaceLobby"; }, 5, planet.boss + "'s lobby");
    Ok("advance 0.1");
}

void Playthrough::TravelTo(const std::string& planetId) {
    Ok("click " + kHubButtons + "PlanetSelectButton");
    Ok("advance 0.1");
    Ok("click " + MapButton(planetId));
    // The travel button sits on the card, which appears only when the zoom onto the planet has
    // ended.
    RunUntil([&] { return Ok("planets")["cardShown"] == true; }, 5, "the card of " + planetId);
    Ok("click PlanetSelectCanvas/Background/PlanetInfo/Background/TravelButton");
    Ok("advance 0.1");
    // Compares only the current planet, so a trip to the planet the player is already on passes as
    // well.
    if (Profile()["currentPlanetId"] != planetId) throw Stuck("no travel to " + planetId);
    Say("travelled to " + planetId);
}

void Playthrough::FinalSeries() {
    const std::string& ring = settings_.planets.back().id;
    // "FINAL" is no planet id: the races run to afford the final build get an entry of their own
    // beside the planets', even when there are none.
    int& races = racesByPlanet_["FINAL"];
    OpenFinalBoss();  // on RING: XILO's introduction of the series
    ReadMonologues();
    Say("the final series is introduced on " + ring);
    const Levels build = Outclassing(settings_.finalBuild, true);
    // No wager is held back here, so all the coins may go into the build.
    BuyUpgradesTowards(build, 0);
    while (!HasBuild(build)) {
        if (++races > settings_.maxRacesPerPlanet) throw Stuck("never afforded the final build");
        LobbyRace();
        ReadMonologues();
        BuyUpgradesTowards(build, 0);
    }
    // The profile is read anew each round, because the series can be won before the fifth race.
    for (int race = 0; race < 5; ++race) {
        const nlohmann::json profile = Profile();
        if (profile["hasDefeatedFinalBoss"].get<bool>()) break;
        const int n = profile["finalBossRacesCompleted"].get<int>();
        // The number of races completed picks the planet: after two, index 2, the third in the
        // list. The first round therefore goes from the last planet back to the first.
        TravelTo(settings_.planets.at(static_cast<size_t>(n)).id);
        OpenFinalBoss();
        ReadMonologues();  // the words before the race start it
        const nlohmann::json result = DriveToResult();
        const bool won = result["playerWin"].get<bool>();
        Ok("click " + kResult + "ReturnToPlanetHubButton");
        const nlohmann::json after = Profile();
        Say(std::string("final race ") + std::to_string(n + 1) + (won ? " won" : " lost") + ": " +
            std::to_string(after["finalBossWins"].get<int>()) + " wins of " +
            std::to_string(after["finalBossRacesCompleted"].get<int>()));
        ReadMonologues();
    }
    // The loop also ends when its five rounds are used up, so the victory is checked separately.
    if (!Profile()["hasDefeatedFinalBoss"].get<bool>()) throw Stuck("the series was not won");
    if (!Active(kNames + "FinalMessageUI")) throw Stuck("no final message");
    const std::string message =
        Ok("find " + kNames + "FinalMessageUI/Background/FinalMessage")["text"];
    Say("final message: " + message);
    Ok("click " + kNames + "FinalMessageUI/Background/ProceedButton");
}

void Playthrough::OpenFinalBoss() {
    // The button may take a moment to show after the hub opens, and clicking too early would end
    // the run.
    RunUntil([&] { return Active(kHub + "FinalBossUI"); }, 2, "the final boss button");
    Ok("click " + kHub + "FinalBossUI");
}
