// The cost of saving the profile, which the game does after every race,
// purchase and setting change. Target: one save of a typical profile < 2 ms.
// Run with --benchmark_repetitions=10 --benchmark_report_aggregates_only=true
// for the median.
#include <benchmark/benchmark.h>

#include <optional>

#include "core/PlayerXml.h"
#include "core/SaveSystem.h"
#include "engine/DataFolder.h"
#include "engine/Log.h"
#include "tests/support/TempFolder.h"

namespace {

// A player half-way through the story: a dozen upgrades and paints bought,
// three planets open, two bosses beaten.
Controller::Player TypicalPlayer() {
    Controller::Player player;
    player.username = "NightRider";
    player.coins = 482750;
    player.ribbons = 1320;
    for (const char* item :
         {"B12", "B13", "B21", "E12", "E13", "E21", "E22", "T12", "T13", "AB12", "AB13",
          "MainBodyCrimson", "MainBodyCobalt", "SecondaryBodyTeal", "RimChrome"}) {
        player.UnlockItem(item);
    }
    for (const char* boss : {"KIRU", "DUNO", "LUMA"}) {
        player.IntroduceBoss(boss);
        player.UnlockBoss(boss);
    }
    player.DefeatBoss("KIRU");
    player.DefeatBoss("DUNO");
    player.bossAttemptCounts = {2, 4, 1, 0, 0, 0};
    player.unlockedPlanets = {"ICE", "SAND", "MOON"};
    player.visitedPlanets = {"ICE", "SAND", "MOON"};
    player.planetReputations = {2150, 1740, 1020, 0, 0, 0};
    player.currentPlanetId = "MOON";
    player.configuration = std::make_shared<Controller::Configuration>(
        3, 4, 2, 2, "MainBodyCobalt", "SecondaryBodyTeal", "RimChrome");
    player.hasCompletedTutorial = true;
    return player;
}

class DataFolderFixture : public benchmark::Fixture {
  public:
    void SetUp(const benchmark::State&) override {
        engine::DataFolder::Override(folder.emplace("bench").path());
        engine::Log::SetEchoToStderr(false);
    }
    void TearDown(const benchmark::State&) override { folder.reset(); }

    std::optional<test_support::TempFolder> folder;
};

}  // namespace

// The whole save as the game does it: text, temporary file, flush to disk, rename.
BENCHMARK_F(DataFolderFixture, SavePlayerData)(benchmark::State& state) {
    Controller::Player player = TypicalPlayer();
    for (auto _ : state) Controller::SaveSystem::SavePlayerData(player);
}

// The XML text alone, to tell the format's share from the disk's.
static void WritePlayerText(benchmark::State& state) {
    Controller::Player player = TypicalPlayer();
    for (auto _ : state) benchmark::DoNotOptimize(Controller::Xml::WritePlayer(player));
}
BENCHMARK(WritePlayerText);

BENCHMARK_F(DataFolderFixture, LoadPlayerData)(benchmark::State& state) {
    Controller::SaveSystem::SavePlayerData(TypicalPlayer());
    for (auto _ : state) benchmark::DoNotOptimize(Controller::SaveSystem::LoadPlayerData());
}

BENCHMARK_MAIN();
