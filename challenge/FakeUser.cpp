/*
 * Drives one virtual player as a coroutine: it copies the shared save's fields, puts a
 * FakeNetworking on a new object and then repeats downloads and an upload through it. The routine
 * keeps its reference to the game manager across its waits, so the manager must outlive it.
 */
#include "challenge/FakeUser.h"

#include <array>
#include <string>

#include "challenge/FakeNetworking.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"

namespace Controller {

namespace {
constexpr std::array<const char*, 6> kPlanets = {"ICE", "SAND", "MOON", "POISON", "MARS", "RING"};
constexpr std::array<const char*, 3> kTrackSuffixes = {"0", "1", "2"};

// Suffix "1" or "2": the draw starts at 1, so "0" never comes.
std::string PlanetTrack(const std::string& planet) {
    return planet + kTrackSuffixes[static_cast<size_t>(GameManager::Next(1, 3))];
}
}  // namespace

engine::Routine FakeUser(GameManager& gameManager) {
    const PlayerChallenge& save = *gameManager.fakeSave;
    PlayerChallenge challenge;
    challenge.challengeId = save.challengeId;
    challenge.trackID = save.trackID;
    challenge.replay = save.replay;
    engine::GameObject& object = gameManager.engine().CreateObject("FakeUser");
    object.SetTag(kVirtualPlayerTag);
    object.DontDestroyOnLoad();
    auto& networking = object.AddComponent<FakeNetworking>();
    networking.Initialize();
    const int power = gameManager.fakeReplayVehiclePower;
    const std::string group = "1";

    co_await engine::WaitSeconds{GameManager::NextDouble() * 90};
    // Drawn once, so every cycle stays on this planet; the upper bound is exclusive, giving
    // indexes 0 to 5 for the six names.
    const std::string planet = kPlanets[static_cast<size_t>(GameManager::Next(0, 6))];
    for (int cycle = 0;; ++cycle) {
        // The bound is drawn again at each test: a draw is at least 1, so the first download is
        // certain, while a draw of 2 after two downloads ends the loop.
        for (int loads = 0; loads < GameManager::Next(1, 11); ++loads) {
            co_await engine::WaitSeconds{static_cast<double>(GameManager::Next(3, 10))};
            networking.CallLoadChallenge(PlanetTrack(planet), group);
        }
        co_await engine::WaitSeconds{static_cast<double>(GameManager::Next(30, 90))};
        challenge.trackID = PlanetTrack(planet);
        networking.CallSaveChallenge(challenge, power);
        if (!gameManager.isBuffering) co_return;
        if (cycle > 0) co_await engine::NextFrame{};
    }
}

}  // namespace Controller
