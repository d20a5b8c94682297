// gravcart-loadtest: the game's virtual players, many at once, against a
// challenge server, on a headless engine whose clock may run faster than the
// wall clock. See docs/server.md.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "app/loadtest/LoadTestOptions.h"
#include "app/loadtest/RequestStats.h"
#include "challenge/FakeNetworking.h"
#include "challenge/FakeUser.h"
#include "challenge/Networking.h"
#include "core/Catalogue.h"
#include "core/GameManager.h"
#include "core/SceneObjectNames.h"
#include "engine/DataFolder.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "engine/net/HttpClient.h"

namespace {

volatile std::sig_atomic_t stopRequested = 0;
void RequestStop(int) { stopRequested = 1; }

// Frames per wall second, as the game aims at: each is speed / 240 of game time.
constexpr double kFramesPerSecond = 240;

using Clock = std::chrono::steady_clock;

// A data folder of the run's own (the game manager keeps a profile there),
// removed at the end.
class RunFolder {
  public:
    RunFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "gravcart-loadtest-XXXXXX");
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
        path_ = pattern;
    }
    ~RunFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// One engine with its share of the virtual players, run on a thread of its
// own; what the progress lines need is published through atomics.
class EngineRun {
  public:
    EngineRun(const std::filesystem::path& settingsFile, float players)
        : engine_(std::make_unique<engine::Engine>()) {
        engine_->SetSettings(engine::Settings::Load(settingsFile));
        engine_->GetSubsystem<engine::HttpClient>().SetUserAgent("gravcart-loadtest");
        engine_->RegisterScene("LoadTest", [](engine::Scene&) {});
        engine_->LoadSceneNow("LoadTest");
        gameManager_ = &engine_->CreateObject(Controller::SceneObjects::kGameManager)
                            .AddComponent<Controller::GameManager>(catalogue_);
        Controller::Networking::Instance(*engine_);
        gameManager_->concurrentPlayers = players;
    }

    // Runs frames paced to the wall clock from `start` until `stop`.
    void Run(Clock::time_point start, double speed, const std::atomic<bool>& stop,
             loadtest::SharedRequestStats& stats) {
        engine::Connection counting = Controller::FakeNetworking::onRequestEnded.Connect(
            [&stats](const Controller::FakeRequestEnd& end) { stats.Add(end); });
        auto& http = engine_->GetSubsystem<engine::HttpClient>();
        const auto frameSeconds = static_cast<float>(speed / kFramesPerSecond);
        gameManager_->StartBuffer();
        uint64_t framesRun = 0;
        while (!stop) {
            const double wall = std::chrono::duration<double>(Clock::now() - start).count();
            // A machine that cannot keep up lets the game clock slip rather
            // than racing to catch up; the lines show the game time reached.
            const auto due = static_cast<uint64_t>(wall * kFramesPerSecond);
            for (int n = 0; framesRun < due && n < kFramesPerSecond; ++n, ++framesRun)
                engine_->RunFrame(frameSeconds);
            framesRun = std::max(framesRun, due);
            started = engine_->FindGameObjectsWithTag(Controller::kVirtualPlayerTag).size();
            inFlight = http.InFlightCount();
            gameSeconds = engine_->time().time;
            http.WaitForActivity(std::chrono::milliseconds(2));
        }
    }

    std::atomic<size_t> started = 0, inFlight = 0;
    std::atomic<double> gameSeconds = 0;

  private:
    const Controller::Catalogue catalogue_;
    std::unique_ptr<engine::Engine> engine_;
    Controller::GameManager* gameManager_ = nullptr;
};

int Run(const loadtest::LoadTestOptions& options) {
    RunFolder folder;
    engine::DataFolder::Override(folder.path());
    engine::Log::SetEchoToStderr(false);
    const std::filesystem::path settingsFile = folder.path() / "settings.ini";
    std::ofstream(settingsFile) << Controller::Networking::kServerUrlSetting << " = "
                                << options.serverUrl << "\n";

    // The engines are made here, one after the other, since each game
    // manager reads and may write the one profile as it wakes.
    const int threads = options.threads;
    std::vector<std::unique_ptr<EngineRun>> runs;
    for (int i = 0; i < threads; ++i) {
        const float share = std::floor(options.players * static_cast<float>(i + 1) / threads) -
                            std::floor(options.players * static_cast<float>(i) / threads);
        const float players = threads == 1 ? options.players : share;
        runs.push_back(std::make_unique<EngineRun>(settingsFile, players));
    }
    loadtest::SharedRequestStats stats;
    std::atomic<bool> stop = false;
    const Clock::time_point start = Clock::now();
    std::vector<std::thread> running;
    for (auto& run : runs) {
        running.emplace_back([&, run = run.get()] { run->Run(start, options.speed, stop, stats); });
    }

    auto wallSeconds = [&] { return std::chrono::duration<double>(Clock::now() - start).count(); };
    auto startedPlayers = [&] {
        size_t n = 0;
        for (auto& run : runs) n += run->started;
        return n;
    };
    double lastLine = 0;
    while (!stopRequested &&
           (options.durationSeconds <= 0 || wallSeconds() < options.durationSeconds)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        const double wall = wallSeconds();
        if (wall - lastLine < 1) continue;
        size_t inFlight = 0;
        double game = 0;
        for (auto& run : runs) {
            inFlight += run->inFlight;
            game = std::max(game, run->gameSeconds.load());
        }
        const size_t started = startedPlayers();
        std::printf("t=%.0fs game=%.0fs players %zu/%.0f in-flight %zu | %s%s\n", wall, game,
                    started, std::ceil(options.players), inFlight,
                    stats.SecondLine(wall - lastLine).c_str(),
                    started ? "" : " (waiting for a challenge on ICE1 group 1)");
        std::fflush(stdout);
        lastLine = wall;
    }
    stop = true;
    for (std::thread& thread : running) thread.join();
    const double wall = wallSeconds();
    double game = 0;
    for (auto& run : runs) game = std::max(game, run->gameSeconds.load());
    const size_t started = startedPlayers();
    std::printf(
        "summary: %.1f s wall, %.0f s game (speed %g), %zu virtual players on %d threads\n%s\n",
        wall, game, options.speed, started, threads, stats.Summary(wall).c_str());
    std::fflush(stdout);
    if (started == 0) {
        std::cerr << "gravcart-loadtest: no virtual player started: the server had no challenge "
                     "for track ICE1, group 1\n";
        return 1;
    }
    return stats.Errors() == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::string_view(argv[1]) == "--help") {
        std::cout << loadtest::kLoadTestUsage;
        return 0;
    }
    std::string error;
    std::optional<loadtest::LoadTestOptions> options =
        loadtest::ParseLoadTestOptions(argc, argv, error);
    if (!options) {
        std::cerr << "gravcart-loadtest: " << error << "\n" << loadtest::kLoadTestUsage;
        return 2;
    }
    std::signal(SIGINT, RequestStop);
    std::signal(SIGTERM, RequestStop);
    try {
        return Run(*options);
    } catch (const std::exception& e) {
        std::cerr << "gravcart-loadtest: " << e.what() << '\n';
        return 1;
    }
}
