#include "app/seed/Seeder.h"

#include <chrono>
#include <optional>
#include <stdexcept>
#include <thread>

#include "cart/CartBot.h"
#include "challenge/Networking.h"
#include "content/scenes/SceneFlow.h"
#include "core/GameManager.h"
#include "core/SceneLoader.h"
#include "core/SceneObjectNames.h"
#include "engine/ui/Widgets.h"
#include "replay/playback/ReplayController.h"

namespace app {

namespace {
constexpr const char* kStartButton = "RacingCanvas/LoadingScreen/Background/StartRaceButton";
// The start button shows 2 s after the race scene opens.
constexpr double kSetUpSeconds = 2.1;
// Game time a race may take: the 180 s limit, the countdown and the run-out.
constexpr double kRaceSeconds = 200;
// Wall time a request may take: the save's own time-out and a little.
constexpr double kRequestSeconds = 35;
// How often, and after how long, a race refused for the upload rate is sent
// again: two minutes in all.
constexpr int kRateLimitedRetries = 60;
constexpr std::chrono::seconds kRateLimitedWait{2};

Controller::GameManager& GameManagerOf(engine::Engine& engine) {
    auto* manager = engine.RequirePath(Controller::SceneObjects::kGameManager)
                        .GetComponent<Controller::GameManager>();
    if (!manager) throw std::runtime_error("the game manager is missing");
    return *manager;
}

std::string PlanetOf(const Controller::GameManager& gameManager, const std::string& trackId) {
    for (const auto& planet : gameManager.planets)
        if (trackId.rfind(planet->planetId, 0) == 0 &&
            trackId.find_first_not_of("0123456789", planet->planetId.size()) == std::string::npos)
            return planet->planetId;
    throw std::runtime_error("no planet has the track \"" + trackId + "\"");
}

// The player owns the build's levels and paints, so the race set-up keeps them.
void GiveBuild(Controller::GameManager& gameManager, const Controller::Configuration& build) {
    Controller::Player& player = *gameManager.player;
    player.UnlockItem(gameManager.BodyLevels.at(build.BodyLevel)->Name);
    player.UnlockItem(gameManager.EngineLevels.at(build.EngineLevel)->Name);
    player.UnlockItem(gameManager.TireLevels.at(build.TireLevel)->Name);
    player.UnlockItem(gameManager.AfterBurnerLevels.at(build.AfterBurnerLevel)->Name);
    for (const auto& paint :
         {build.MainBodyMaterialId, build.SecondaryBodyMaterialId, build.RimMaterialId})
        if (paint) player.UnlockItem(*paint);
    // The recording refers to the profile's own build, so it is changed in place.
    *player.configuration = build;
}
}  // namespace

Seeder::Seeder(GameHost& host, std::string serverUrl)
    : engine_(host.engine()),
      gameManager_(GameManagerOf(engine_)),
      networking_(Controller::Networking::Instance(engine_)) {
    while (!serverUrl.empty() && serverUrl.back() == '/') serverUrl.pop_back();
    networking_.baseAddress = std::move(serverUrl);
}

template <class Done>
bool Seeder::RunUntil(Done done, double wallSeconds) {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        engine_.RunFrame(engine::Time::fixedDeltaTime);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

bool Seeder::HasChallenger(const std::string& trackId, int powerGroup) {
    networking_.CallLoadChallenge(trackId, std::to_string(powerGroup));
    if (!RunUntil([this] { return networking_.isLoaded; }, kRequestSeconds))
        throw std::runtime_error("no answer from " + networking_.baseAddress);
    const bool found = networking_.CurrentChallenge != nullptr;
    networking_.ResetNetworking();
    return found;
}

engine::HttpResponse Seeder::Drive(const SeedRace& race) {
    GiveBuild(gameManager_, race.configuration);
    gameManager_.player->username = race.username;
    gameManager_.player->currentPlanetId = PlanetOf(gameManager_, race.trackId);
    gameManager_.SetIsChallengingBoss(false);
    gameManager_.SetCurrentTrackId(race.trackId);
    gameManager_.SetCurrentPlayerChallengeWager(0);
    networking_.ResetNetworking();
    Controller::SceneLoader::Instance(engine_).SetSceneActive("Racing");
    engine_.Advance(kSetUpSeconds);
    auto* start = engine_.RequirePath(kStartButton).GetComponent<engine::Button>();
    if (!start || !start->Click())
        throw std::runtime_error("the race on " + race.trackId + " did not set up");
    gameManager_.GetRacingCartRoot()->AddComponent<Controller::CartBot>();

    bool uploaded = false;
    engine::Connection ended = networking_.onSaveChallengeEnded.Connect([&] { uploaded = true; });
    for (double t = 0; !uploaded && t < kRaceSeconds; t += 0.5) engine_.Advance(0.5);
    // A server holding this address to its upload rate answers 429: the race
    // goes up again, in the game's form, once the rate may allow it.
    for (int retry = 0;; ++retry) {
        if (!RunUntil([&] { return uploaded; }, kRequestSeconds)) {
            engine::HttpResponse none;
            none.error = "the race on " + race.trackId + " was not uploaded";
            return none;
        }
        const std::optional<Replay>& replay =
            content::SceneFlow::Of(engine_).replayController->GetReplay();
        if (networking_.lastSaveResponse.status != 429 || retry == kRateLimitedRetries || !replay)
            return networking_.lastSaveResponse;
        std::this_thread::sleep_for(kRateLimitedWait);
        uploaded = false;
        networking_.CallSaveChallenge(
            Controller::PlayerChallenge("1", race.trackId, race.username, *replay),
            gameManager_.GetVehiclePower(*replay->configuration));
    }
}

}  // namespace app
