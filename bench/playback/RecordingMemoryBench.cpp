// Memory of the longest recording a race can make: 3 s of countdown, the
// 180 s time limit and 3 s past the line, one sample per 0.02 s physics
// step, recorded by the real ReplayController on a headless engine and
// turned into its Replay at the end. Counted are the bytes the eight
// sample lists hold (their capacity) plus the eight array texts, and the
// growth of the resident set over the same run. Target: under 8 MiB
// together; `shareOfTarget` is the counted total over 8 MiB.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "cart/CartController.h"
#include "content/CatalogueData.h"
#include "core/GameManager.h"
#include "core/SceneObjectNames.h"
#include "engine/DataFolder.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "replay/playback/ReplayController.h"

namespace {

constexpr float kStep = engine::Time::fixedDeltaTime;
constexpr int kSamples = static_cast<int>((3 + 180 + 3) / kStep);
constexpr double kTargetBytes = 8.0 * 1024 * 1024;
constexpr double kMiB = 1024.0 * 1024.0;

double ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE));
}

template <class T>
double Held(const std::vector<T>& list) {
    return static_cast<double>(list.capacity() * sizeof(T));
}
// std::vector<bool> packs its bits.
double Held(const std::vector<bool>& list) { return static_cast<double>(list.capacity() / 8); }

double HeldBySampleLists(const Controller::ReplayController& r) {
    return Held(r.recordingRootPositions) + Held(r.recordingRootRotations) +
           Held(r.recordingWheelPositions) + Held(r.recordingWheelXRotations) +
           Held(r.recordingDurabilityConditions) + Held(r.recordingBoostConditions) +
           Held(r.recordingStreamConditions) + Held(r.recordingJumpConditions);
}

double HeldByTexts(const Replay& r) {
    double bytes = 0;
    for (const std::string* text :
         {&r.rootPositions, &r.rootRotations, &r.wheelPositions, &r.wheelXRotations,
          &r.durabilityConditions, &r.boostConditions, &r.streamConditions, &r.jumpConditions}) {
        bytes += static_cast<double>(text->capacity());
    }
    return bytes;
}

// The recorder's share of the racing scene: the game manager, the player's
// cart (a holder of the fields the recorder reads; it never wakes) and its
// four tires, which move every step.
class RecordingRace {
  public:
    RecordingRace() : folder_(std::filesystem::temp_directory_path() / "gravcart-playback-bench") {
        engine::Log::SetEchoToStderr(false);
        std::filesystem::create_directories(folder_);
        engine::DataFolder::Override(folder_);
        catalogue_ = content::LoadCatalogue();
        engine_.RegisterScene("Racing", [this](engine::Scene& scene) {
            scene.CreateRoot(Controller::SceneObjects::kGameManager)
                .AddComponent<Controller::GameManager>(catalogue_);
            replay_ = &scene.CreateRoot(Controller::SceneObjects::kRacingEventSystem)
                           .AddComponent<Controller::ReplayController>();
            engine::GameObject& holder = scene.CreateRoot("racing_cart_root");
            root_ = &holder.AddChild("cart_root");
            root_->SetActive(false);
            cart_ = &root_->AddComponent<Controller::CartController>();
            const char* tags[] = {"RacingTireFrontLeft", "RacingTireFrontRight",
                                  "RacingTireBackLeft", "RacingTireBackRight"};
            for (int i = 0; i < 4; ++i) {
                tires_[i] = &holder.AddChild(tags[i]);
                tires_[i]->SetTag(tags[i]);
            }
        });
        engine_.LoadSceneNow("Racing");
        engine_.RunFrame(kStep);
    }
    ~RecordingRace() { std::filesystem::remove_all(folder_); }

    // Records a full-length race over rolling ground and builds its replay.
    const Replay& Record() {
        replay_->StartRecording();
        for (int i = 0; i < kSamples; ++i) {
            const float t = static_cast<float>(i) * kStep;
            const float z = 0.5f * t * t / (1 + t / 20);
            const float y = 3 * std::sin(z / 40);
            root_->transform().SetPosition({0, y, z});
            root_->transform().SetLocalEulerAngles({std::cos(z / 40) * 5, 0, 0});
            for (int w = 0; w < 4; ++w) {
                tires_[w]->transform().SetPosition(
                    {w % 2 ? 0.8f : -0.8f, y + 0.4f, z + (w < 2 ? 1.05f : -1.05f)});
                tires_[w]->transform().SetEulerAngles({std::fmod(z * 143, 360.0f), 0, 0});
            }
            cart_->currentDurability = 6000 - t * 10;
            cart_->isBoosting = i % 400 < 120;
            cart_->fuelLevel = std::max(0.0f, 1000 - t * 8);
            engine_.RunFrame(kStep);
        }
        cart_->isDestroyed = true;  // ends the recording at once
        replay_->StartRoutine(replay_->EndRecording());
        cart_->isDestroyed = false;
        return *replay_->GetReplay();
    }

    const Controller::ReplayController& replay() const { return *replay_; }

  private:
    std::filesystem::path folder_;
    Controller::Catalogue catalogue_;
    engine::Engine engine_;
    Controller::ReplayController* replay_ = nullptr;
    Controller::CartController* cart_ = nullptr;
    engine::GameObject* root_ = nullptr;
    engine::GameObject* tires_[4] = {};
};

void BM_FullRaceRecording(benchmark::State& state) {
    RecordingRace race;
    double lists = 0, texts = 0, rssGrowth = 0;
    bool first = true;
    for (auto _ : state) {
        const double before = ResidentBytes();
        const Replay& replay = race.Record();
        // The first run is the one a fresh game sees; later ones reuse freed pages.
        if (first) rssGrowth = ResidentBytes() - before;
        first = false;
        lists = HeldBySampleLists(race.replay());
        texts = HeldByTexts(replay);
        benchmark::DoNotOptimize(replay.rootPositions.data());
    }
    state.counters["samples"] = kSamples;
    state.counters["sampleListMiB"] = lists / kMiB;
    state.counters["replayTextMiB"] = texts / kMiB;
    state.counters["totalMiB"] = (lists + texts) / kMiB;
    state.counters["shareOfTarget"] = (lists + texts) / kTargetBytes;
    state.counters["rssGrowthMiB"] = rssGrowth / kMiB;
}
BENCHMARK(BM_FullRaceRecording)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
