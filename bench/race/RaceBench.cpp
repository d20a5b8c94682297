// A whole headless race, from the set-up to the result panel, in one
// process: simulated race seconds per wall second. The cart bot drives the
// player's cart to the finish line; against a recorded challenger (a race
// of the bot on ICE1) its replay is played back beside it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "cart/CartDebug.h"
#include "challenge/Networking.h"
#include "content/scenes/SceneFlow.h"
#include "core/GameManager.h"
#include "core/SceneLoader.h"
#include "core/StorageXml.h"
#include "engine/ui/Widgets.h"
#include "race/RaceController.h"
#include "tests/support/game/GameFixture.h"

namespace fs = std::filesystem;

namespace {

// A challenge file in the layout of the boss challenge files; none when absent.
Controller::PlayerChallengeRef ReadChallenger(const fs::path& path) {
    std::ifstream file(path);
    if (!file) return nullptr;
    std::stringstream text;
    text << file.rdbuf();
    return std::make_shared<Controller::PlayerChallenge>(
        Controller::Xml::ReadPlayerChallenge(text.str()));
}

// The tests' game, raced the way the lobby starts a race.
class BenchGame : public TestGame {
  public:
    // One race; returns the game seconds it took, set-up included.
    double Race(const std::string& trackId, const Controller::PlayerChallengeRef& challenger) {
        engine::Engine& e = engine;
        auto& loader = Controller::SceneLoader::Instance(e);
        auto& networking = Controller::Networking::Instance(e);
        if (challenger) {
            networking.SetChallenge(challenger);
        } else {
            networking.ResetNetworking();
        }
        loader.GAMEMANAGER->SetCurrentTrackId(trackId);
        double start = e.time().time;
        loader.SetSceneActive("Racing");
        e.Advance(2.05);
        e.RequirePath("RacingCanvas/LoadingScreen/Background/StartRaceButton")
            .GetComponent<engine::Button>()
            ->Click();
        if (!Controller::CartDebug::SetBotEnabled(e, true))
            throw std::runtime_error("no cart to drive");
        Controller::RaceController& race = *content::SceneFlow::Of(e).raceController;
        // A race ends by 180 s of race time at the latest.
        while (!race.shownResult && e.time().time - start < 200) e.RunFrame(1.0f / 60.0f);
        if (!race.shownResult) throw std::runtime_error("the race did not end");
        return e.time().time - start;
    }
};

void RunRaces(benchmark::State& state, const Controller::PlayerChallengeRef& challenger) {
    BenchGame game;
    double gameSeconds = 0;
    double wallSeconds = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        gameSeconds += game.Race("ICE1", challenger);
        wallSeconds +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["sim_s_per_wall_s"] = gameSeconds / wallSeconds;
    state.counters["game_s_per_race"] = gameSeconds / static_cast<double>(state.iterations());
}

void WholeRaceAlone(benchmark::State& state) { RunRaces(state, nullptr); }

void WholeRaceAgainstRecordedChallenger(benchmark::State& state) {
    Controller::PlayerChallengeRef challenger = ReadChallenger(RACE_BENCH_CHALLENGER);
    if (!challenger) {
        state.SkipWithError("no recorded challenger at " RACE_BENCH_CHALLENGER);
        return;
    }
    RunRaces(state, challenger);
}

}  // namespace

BENCHMARK(WholeRaceAlone)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(WholeRaceAgainstRecordedChallenger)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK_MAIN();
