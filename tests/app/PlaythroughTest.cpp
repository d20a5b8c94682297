// The game played through from a new profile to the final message, against
// a real challenge server seeded with the bot's races.
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>

#include "content/CatalogueData.h"
#include "tests/app/Playthrough.h"
#include "tests/server/ServerProcess.h"

namespace {

TEST(Playthrough, ANewPlayerRacesEveryPlanetBeatsEveryBossAndWinsTheFinalSeries) {
    server_test::ServerProcess server{{.extraArguments = {"--uploads-per-minute", "0"}}};
    Playthrough::SeedServer(GRAVCART_SEED_PATH, server.BaseUrl());
    DriverProcess driver({}, server.BaseUrl());
    Playthrough::Settings settings = Playthrough::FromCatalogue(content::LoadCatalogue());
    std::vector<std::string> milestones;
    // Captures by reference, so the vector has to outlive the playthrough that calls this; it is
    // declared before it for that reason. Its size then tells how far a stuck run got.
    settings.milestone = [&](const std::string& line) {
        std::cout << line << std::endl;
        milestones.push_back(line);
    };
    Playthrough playthrough(driver, settings);
    try {
        // Only Stuck is turned into a message with the milestone count; another exception goes up
        // to GoogleTest, which reports it as a failure. FAIL() also returns, so a half-played game
        // is not put through the profile checks below.
        playthrough.Play();
    } catch (const Playthrough::Stuck& stuck) {
        FAIL() << stuck.what() << " after " << milestones.size() << " milestones";
    }

    // Asked of the running game after the last step, so the checks below test the game's own
    // record and not just the counters the playthrough kept.
    const nlohmann::json profile = driver.Ok("profile")["profile"];
    EXPECT_TRUE(profile["hasCompletedTutorial"]);
    EXPECT_EQ(profile["username"], "ACE RUNNER");
    for (const auto& planet : settings.planets) {
        SCOPED_TRACE(planet.id);
        for (const char* list : {"visitedPlanets", "unlockedPlanets"})
            EXPECT_NE(std::find(profile[list].begin(), profile[list].end(), planet.id),
                      profile[list].end())
                << list;
        for (const char* list : {"introducedBosses", "unlockedBosses", "defeatedBosses"})
            EXPECT_NE(std::find(profile[list].begin(), profile[list].end(), planet.boss),
                      profile[list].end())
                << list;
        EXPECT_GT(playthrough.racesByPlanet().at(planet.id), 0);
    }
    // The story as it was read: every planet's arrival, every boss's
    // meeting, unlock, challenge and defeat, and XILO's series.
    const std::vector<std::string>& read = playthrough.monologuesRead();
    // Compares the end of an entry, so a caller may leave out what stands before the unlock type
    // or include it, as "XILO: FinalBossVictory NA" does.
    auto wasRead = [&](const std::string& what) {
        return std::any_of(read.begin(), read.end(),
                           [&](const std::string& r) { return r.ends_with(what); });
    };
    for (size_t slot = 0; slot < settings.planets.size(); ++slot) {
        const auto& planet = settings.planets[slot];
        const std::string& boss = planet.boss;
        // The first planet in the list is exempt: no arrival monologue is asked for there, only
        // for the planets reached after it.
        if (slot > 0) {
            EXPECT_TRUE(wasRead("VisitPlanet " + planet.id)) << planet.id;
        }
        for (const char* type : {"IntroduceBoss ", "Boss ", "ChallengeStart "}) {
            EXPECT_TRUE(wasRead(type + boss)) << type << boss;
        }
        // A beaten boss opens the planet in the next slot. The last slot has no next one, so its
        // boss has to name "FINAL" instead.
        const std::string next =
            slot + 1 < settings.planets.size() ? settings.planets[slot + 1].id : "FINAL";
        EXPECT_TRUE(wasRead(boss + ": Planet " + next)) << boss;
    }
    EXPECT_TRUE(wasRead("FinalBossIntroduction NA"));
    // Every race of the final series opens with one start monologue, so their number must match
    // the races the profile counts as completed.
    const auto seriesRaces = std::count_if(read.begin(), read.end(), [](const std::string& r) {
        return r.ends_with("FinalBossStartRace NA");
    });
    EXPECT_EQ(seriesRaces, profile["finalBossRacesCompleted"].get<int>());
    EXPECT_TRUE(wasRead("XILO: FinalBossVictory NA"));
    EXPECT_TRUE(profile["hasDefeatedFinalBoss"]);
    // Three wins decide the series, however many races were lost on the way.
    EXPECT_EQ(profile["finalBossWins"], 3);
    EXPECT_GT(playthrough.upgradesBought(), 0);
    // The victory ending puts the player on RING, whichever planet the series was started from.
    EXPECT_EQ(profile["currentPlanetId"], "RING");
    for (const auto& [planet, races] : playthrough.racesByPlanet())
        std::cout << planet << ": " << races << " lobby races\n";
    std::cout << playthrough.lobbyWins() << " of " << playthrough.lobbyRaces() << " won\n";
}

}  // namespace
