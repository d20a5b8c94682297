/*
 * Holds the state that outlives a scene and answers questions about it by walking the catalogue
 * lists against the profile. The constructor takes over the catalogue; Awake then loads the
 * profile, which most queries and every save dereference, so they must come after it. Saves go
 * through SaveSystem, and a failed UpdatePlayerFile leaves a routine behind that keeps trying.
 * StartBuffer and StopBuffer control a separate load simulation, which shares `isBuffering`,
 * `fakeSave` and the routine handle.
 */
#include "core/GameManager.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <thread>

#include "core/CatalogueLevels.h"
#include "core/LoadingScreenController.h"
#include "core/SaveSystem.h"
#include "core/SceneLoader.h"
#include "core/VirtualPlayerService.h"
#include "engine/Log.h"

namespace Controller {

namespace {
// Rounds in decimal before printing: 0.25 with one decimal becomes 2.5, then 3, then "0.3", where
// printf alone would give "0.2". Any `decimals` other than 1 is scaled for two places.
std::string FormatFixed(double value, int decimals) {
    // Halves away from zero, like the game's number format, not the
    // binary-exact rounding of printf.
    double scale = decimals == 1 ? 10.0 : 100.0;
    double rounded = std::round(value * scale) / scale;
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, rounded);
    return text;
}
}  // namespace

GameManager::GameManager(const Catalogue& catalogue)
    : characters(catalogue.characters),
      planets(catalogue.planets),
      finalBoss(catalogue.finalBoss),
      tracks(catalogue.tracks),
      skyboxeMaterials(catalogue.skyboxeMaterials),
      BodyLevels(catalogue.BodyLevels),
      EngineLevels(catalogue.EngineLevels),
      AfterBurnerLevels(catalogue.AfterBurnerLevels),
      TireLevels(catalogue.TireLevels),
      ChallengerBodyLevels(catalogue.ChallengerBodyLevels),
      ChallengerEngineLevels(catalogue.ChallengerEngineLevels),
      ChallengerAfterBurnerLevels(catalogue.ChallengerAfterBurnerLevels),
      ChallengerTireLevels(catalogue.ChallengerTireLevels),
      MainBodyMaterials(catalogue.MainBodyMaterials),
      SecondaryBodyMaterials(catalogue.SecondaryBodyMaterials),
      RimMaterials(catalogue.RimMaterials),
      materialLooks(catalogue.materialLooks),
      planetParticleColors(catalogue.planetParticleColors) {
    // The six materials start out differing in name alone. Each is created once and later changed
    // in place, so whoever holds the pointer sees the new look.
    auto make = [](const char* name) {
        auto material = std::make_shared<engine::Material>();
        material->name = name;
        return material;
    };
    PlayerMainBodyMaterial = make("PlayerMainBody");
    PlayerSecondaryBodyMaterial = make("PlayerSecondaryBody");
    PlayerRimMaterial = make("PlayerRim");
    ChallengerMainBodyMaterial = make("ChallengerMainBody");
    ChallengerSecondaryBodyMaterial = make("ChallengerSecondaryBody");
    ChallengerRimMaterial = make("ChallengerRim");
}

void GameManager::Awake() {
    engine().SetTargetFrameRate(240);
    gameObject().DontDestroyOnLoad();
    // Must precede the planet check and setPlayerMaterials, which both read the profile.
    player = SaveSystem::LoadPlayerData();
    // GetCurrentPlanet gives nullptr for an unset id as well as for one the catalogue lacks, so
    // both fall back to the planet in slot 0.
    if (!GetCurrentPlanet() && !planets.empty())
        player->currentPlanetId = planets.front()->planetId;
    setPlayerMaterials();
    for (const char* name : {"LoadingEventSystem", "RefProbe"}) {
        if (engine::GameObject* o = engine().Find(name)) o->DontDestroyOnLoad();
    }
}

void GameManager::InstantiateMonologue(MonologueRef monologue, std::string unlockType,
                                       std::string unlockWhat) {
    if (!monologueOpener || !monologue) {
        engine::Log::Error("No monologue to open for " + unlockType + " " + unlockWhat);
        return;
    }
    monologueOpener(std::move(monologue), std::move(unlockType), std::move(unlockWhat));
}

std::shared_ptr<Character> GameManager::GetCharacter(std::string_view characterName) const {
    for (const auto& character : characters) {
        if (character->CharacterName == characterName) return character;
    }
    return nullptr;
}

void GameManager::OnApplicationPause(bool) {
    // Pause and resume look the same: a short splash over whatever shows.
    SceneLoader& loader = SceneLoader::Instance(engine());
    // Until the game is loaded and a loading screen exists there is nothing to show the splash
    // with, so the event is dropped.
    if (!loader.isGameLoaded || !loader.loadingScreenController) return;
    StartRoutine(loader.loadingScreenController->ShowSplash());
}

// Saves directly instead of through UpdatePlayerFile, whose retry needs later frames to run in.
void GameManager::OnApplicationQuit() { SaveSystem::TrySavePlayerData(*player); }

std::shared_ptr<Planet> GameManager::GetCurrentPlanet() const {
    if (!player || !player->currentPlanetId) return nullptr;
    for (const auto& planet : planets) {
        if (planet->planetId == *player->currentPlanetId) return planet;
    }
    return nullptr;
}

std::shared_ptr<Track> GameManager::GetCurrentTrack() const {
    for (const auto& track : tracks) {
        if (track->TrackID == currentTrackId) return track;
    }
    return nullptr;
}

int GameManager::GetPlanetReputation(const std::string& planetId) const {
    // Reputations are stored by planet slot, parallel to `planets`. Stopping at the shorter list
    // lets a profile with fewer entries read as 0 for the remaining planets.
    for (size_t i = 0; i < planets.size() && i < player->planetReputations.size(); ++i) {
        if (planets[i]->planetId == planetId) return player->planetReputations[i];
    }
    return 0;
}

bool GameManager::isConnectedToInternet() const {
    return engine().networkReachability() != engine::NetworkReachability::NotReachable;
}

bool GameManager::UpdatePlayerFile() {
    playerFileSaved_ = SaveSystem::TrySavePlayerData(*player);
    // At most one retry routine runs. Further failures while it waits just leave the flag false,
    // and its next attempt covers them too.
    if (!playerFileSaved_ && !playerFileRetry_.IsRunning()) {
        playerFileRetry_ = StartRoutine(RetryPlayerFileSave());
    }
    return playerFileSaved_;
}

engine::Routine GameManager::RetryPlayerFileSave() {
    // A full disk or a locked folder rarely clears at once: back off.
    for (double wait = 2; !playerFileSaved_; wait = std::min(wait * 2, 60.0)) {
        // Waits 2, 4, 8, 16, 32 and then 60 seconds between attempts. A successful
        // UpdatePlayerFile in the meantime doesn't cancel the wait: the routine wakes, saves once
        // more and ends if that works.
        co_await engine::WaitSeconds{wait};
        // Writes the profile as it is now, including changes made since the failed save.
        playerFileSaved_ = SaveSystem::TrySavePlayerData(*player);
    }
    engine::Log::Info("Player data saved after an earlier save failed");
}

void GameManager::LowerToUnlockedLevels(Configuration& configuration) const {
    auto lower = [this](int& index, const auto& list) {
        while (index > 0 && LevelAt(list, index).IsLocked(*player)) --index;
    };
    lower(configuration.BodyLevel, BodyLevels);
    lower(configuration.EngineLevel, EngineLevels);
    lower(configuration.TireLevel, TireLevels);
    lower(configuration.AfterBurnerLevel, AfterBurnerLevels);
}

int GameManager::GetVehiclePower(const Configuration& c) const {
    return LevelAt(TireLevels, c.TireLevel).ItemPower + LevelAt(BodyLevels, c.BodyLevel).ItemPower +
           LevelAt(EngineLevels, c.EngineLevel).ItemPower +
           LevelAt(AfterBurnerLevels, c.AfterBurnerLevel).ItemPower;
}

// Band ends are inclusive: 3750 is group 1, 3751 is group 2 and 16000 is group 8. Anything above
// the last end gives 0.
int GameManager::GetVehiclePowerGroup(int vehiclePower) {
    static constexpr int kBandEnds[] = {3750, 4900, 6250, 7800, 9550, 11500, 13650, 16000};
    for (int group = 1; int end : kBandEnds) {
        if (vehiclePower <= end) return group;
        ++group;
    }
    return 0;
}

// Tests run from the largest threshold down, and the first match picks the unit: 100000000 gives
// "0.1b", 1234567 gives "1.23m", 12345 gives "12.3k" and 9999 stays "9999". Digits are cut before
// formatting, so 12999 shows "12.9k", not "13.0k". Negative amounts match no threshold and print
// in full.
std::string GameManager::formatAmount(double amount) {
    // Rounding comes before the thresholds, so 9999.6 counts as 10000 and shows "10.0k".
    double a = std::nearbyint(amount);  // halves to even under the default rounding mode
    if (a >= 100000000) return FormatFixed(std::trunc(a / 1000000000 * 100) / 100, 1) + "b";
    if (a >= 10000000) return FormatFixed(std::trunc(a / 1000000 * 10) / 10, 1) + "m";
    if (a >= 1000000) return FormatFixed(std::trunc(a / 1000000 * 100) / 100, 2) + "m";
    if (a >= 10000) return FormatFixed(std::trunc(a / 1000 * 10) / 10, 1) + "k";
    char text[32];
    std::snprintf(text, sizeof text, "%.0f", a);
    return text;
}

engine::GameObject* GameManager::RacingHolder(const char* name, engine::Handle<>& cache) const {
    if (!cache) cache = engine::Handle<>(engine().Find(name));
    engine::GameObject* holder = cache.get();
    // Activity is tested on each call and not cached: a holder that is switched off yields
    // nullptr, yet its handle stays for when it is switched on again.
    return holder && holder->activeInHierarchy() ? holder : nullptr;
}

engine::GameObject* GameManager::GetRacingCartRoot() const {
    engine::GameObject* holder = RacingHolder("racing_cart_root", racingCartHolder_);
    if (!holder) return nullptr;
    // The plain name wins; the clone is returned just when no child bears the plain name.
    if (engine::GameObject* cart = holder->FindChild("cart_root")) return cart;
    return holder->FindChild("cart_root(Clone)");
}

engine::GameObject* GameManager::GetRacingChallengerCartRoot() const {
    engine::GameObject* holder =
        RacingHolder("racing_challenger_cart_root", racingChallengerCartHolder_);
    if (!holder) return nullptr;
    if (engine::GameObject* cart = holder->FindChild("challenger_cart_root")) return cart;
    return holder->FindChild("challenger_cart_root(Clone)");
}

void GameManager::setPlayerMaterials() {
    CopyLook(MainBodyMaterials, player->configuration->MainBodyMaterialId, *PlayerMainBodyMaterial);
    CopyLook(SecondaryBodyMaterials, player->configuration->SecondaryBodyMaterialId,
             *PlayerSecondaryBodyMaterial);
}

void GameManager::CopyLook(const PurchasableMaterialList& list,
                           const std::optional<std::string>& materialId,
                           engine::Material& into) const {
    if (!materialId) return;
    for (const auto& entry : list) {
        if (entry->MaterialId != *materialId) continue;
        auto look = materialLooks.find(entry->Material);
        // A listed material without a look ends the search with `into` untouched, as an unset or
        // unlisted id does.
        if (look == materialLooks.end()) return;
        const auto& c = look->second.color;
        // Assigns the look field by field, so `into` keeps its own name.
        into.color = {c[0], c[1], c[2], c[3]};
        into.metallic = look->second.metallic;
        into.smoothness = look->second.smoothness;
        return;
    }
}

// Seeded at a thread's first call. Mixing the thread id into the clock value helps threads that
// start at the same tick draw different sequences.
std::mt19937& GameManager::Random() {
    // One per thread: the game runs on one, the load tool runs an engine on each of several.
    thread_local std::mt19937 generator(
        static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count() ^
                              std::hash<std::thread::id>{}(std::this_thread::get_id())));
    return generator;
}

// `b` is exclusive, so Next(0, 3) draws 0, 1 or 2. It must be greater than `a`: the distribution
// requires a lower bound no higher than its upper one.
int GameManager::Next(int a, int b) {
    return std::uniform_int_distribution<int>(a, b - 1)(Random());
}

double GameManager::NextDouble() { return std::uniform_real_distribution<double>(0, 1)(Random()); }

void GameManager::StartBuffer() {
    if (isBuffering) return;
    isBuffering = true;
    bufferSequence = StartRoutine(Buffer());
}

void GameManager::StopBuffer() {
    if (!isBuffering) return;
    isBuffering = false;
    // Reaches just the routine that starts players. Those already started run as routines of their
    // own, with no handle kept here.
    bufferSequence.Stop();
    bufferSequence = {};
}

engine::Routine GameManager::Buffer() {
    auto* service = engine().FindObjectOfType<VirtualPlayerService>();
    if (!service) {
        engine::Log::Error("Virtual players need the challenge client; none is running");
        co_return;
    }
    service->LoadRealChallenge("ICE1", "1");
    engine::WaitUntil loaded([service] { return service->RealChallenge() != nullptr; });
    co_await loaded;
    // The power and the challenge are both set before the first FakeUser starts, since each player
    // is handed this manager.
    fakeReplayVehiclePower = 3400;
    fakeSave = service->RealChallenge();
    // `concurrentPlayers` is read again on each turn, so a change made while players are still
    // being started takes effect.
    for (int started = 0; static_cast<float>(started) < concurrentPlayers; ++started) {
        StartRoutine(service->FakeUser(*this));
        co_await engine::NextFrame{};
    }
    // Starting is over but the simulation isn't: `isBuffering` stays true until StopBuffer, so
    // another StartBuffer does nothing.
    bufferSequence = {};
}

}  // namespace Controller
