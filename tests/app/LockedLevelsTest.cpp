#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "tests/app/DriverProcess.h"
#include "tests/app/EditedProfile.h"

namespace fs = std::filesystem;

namespace {

// A data folder whose profile names `level` for all four parts, while it
// owns only what a new player owns (the first level of each).
EditedProfile ProfileFolder(int level) {
    return EditedProfile(
        {{"<(body|engine|tire|afterburner)_level>0<", "<$1_level>" + std::to_string(level) + "<"}});
}

// What a player sees of one bot race on ICE1.
struct RaceSeen {
    double startDurability = 0;
    double startFuel = 0;
    double topSpeed = 0;
    double raceTime = 0;
    nlohmann::json configuration;
};

RaceSeen RaceWithTheBot(const fs::path& folder) {
    DriverProcess driver(folder);
    driver.Ok("advance 1");
    driver.Ok("start-race ICE1");
    driver.Ok("advance 2.1");
    RaceSeen seen;
    auto cart = driver.Ok("cart");
    seen.startDurability = cart["currentDurability"].get<double>();
    seen.startFuel = cart["fuelLevel"].get<double>();
    driver.Ok("click RacingCanvas/LoadingScreen/Background/StartRaceButton");
    driver.Ok("bot on");
    for (int second = 0; second < 60 && driver.Ok("race")["condition"].is_null(); ++second) {
        driver.Ok("advance 1");
        seen.topSpeed = std::max(seen.topSpeed, driver.Ok("cart")["speed"].get<double>());
    }
    seen.raceTime = driver.Ok("race")["elapsedTime"].get<double>();
    seen.configuration = driver.Ok("profile")["profile"]["configuration"];
    return seen;
}

TEST(LockedLevels, AProfileNamingLockedLevelsRacesWithTheLevelsItIsLoweredTo) {
    const EditedProfile locked = ProfileFolder(8);  // the top levels, none of them owned
    const EditedProfile owned = ProfileFolder(0);
    const RaceSeen lowered = RaceWithTheBot(locked.path());
    const RaceSeen reference = RaceWithTheBot(owned.path());

    for (const char* part : {"BodyLevel", "EngineLevel", "TireLevel", "AfterBurnerLevel"}) {
        EXPECT_EQ(lowered.configuration[part], 0) << part << " is lowered in the profile";
    }
    // The cart drives with the lowered levels' stats, not the named ones'.
    EXPECT_EQ(lowered.startDurability, reference.startDurability);
    EXPECT_EQ(lowered.startFuel, reference.startFuel);
    EXPECT_NEAR(lowered.topSpeed, reference.topSpeed, 1e-3);
    EXPECT_NEAR(lowered.raceTime, reference.raceTime, 1e-3);
    EXPECT_GT(reference.raceTime, 0) << "the bot finished";
}

}  // namespace
