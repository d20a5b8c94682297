// The bosses' races as shipped: each on a track of its planet, finished,
// driven by the boss in a build stronger than the boss's before.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/BossRaces.h"
#include "content/CatalogueData.h"
#include "content/tracks/TrackDefinition.h"
#include "tests/support/LogSince.h"

namespace {

using Controller::Catalogue;
using Controller::PlayerChallenge;

// Loaded at the first call and then shared by the tests that only read it. A test that changes a
// catalogue parses its own, as the damaged-race test does.
const Catalogue& Shipped() {
    static const Catalogue catalogue = content::LoadCatalogue();
    return catalogue;
}

// Adds the ItemPower of the build's four parts. A level outside its list throws from at() and
// fails the test; a negative one becomes a huge index in the cast and throws too.
int PowerOf(const Catalogue& c, const Controller::Configuration& build) {
    auto at = [](const auto& levels, int level) {
        return levels.at(static_cast<size_t>(level))->ItemPower;
    };
    return at(c.BodyLevels, build.BodyLevel) + at(c.EngineLevels, build.EngineLevel) +
           at(c.TireLevels, build.TireLevel) + at(c.AfterBurnerLevels, build.AfterBurnerLevel);
}

// The race ends past its track's finish line, the cart in one piece.
void ExpectFinished(const PlayerChallenge& race) {
    // The assertions in this helper that stop do so only for the helper; the calling test goes on
    // with its next race.
    const content::tracks::TrackDefinition* track = content::tracks::FindBuiltInTrack(race.trackID);
    ASSERT_TRUE(track) << race.trackID;
    EXPECT_FALSE(race.replay->getsDestroyed) << race.trackID;
    const auto positions = race.replay->GetRootPositions();
    // lengths[0] counts the recorded positions, so the last is at lengths[0] - 1, for example 359
    // of 360. An empty recording must stop here, or the index below would be -1.
    ASSERT_GT(positions.lengths[0], 0);
    EXPECT_GT(positions.At(positions.lengths[0] - 1, 2), track->finishZ)
        << race.trackID << ": the track changed since the race was recorded; "
        << "run scripts/record-boss-races.sh";
}

TEST(BossRaces, EachPlanetsBossDrivesItsPlanetsTrackToTheFinish) {
    const Catalogue& c = Shipped();
    for (const auto& planet : c.planets) {
        SCOPED_TRACE(planet->planetId);
        const auto& race = planet->GetBossChallenge();
        ASSERT_TRUE(race);
        EXPECT_TRUE(race->trackID.starts_with(planet->planetId)) << race->trackID;
        EXPECT_EQ(race->playerUsername, planet->bossId);
        // A boss id that matches no character passes this loop unnoticed; the catalogue's own
        // tests check that each boss is a character.
        for (const auto& character : c.characters)
            if (character->CharacterName == planet->bossId) {
                EXPECT_EQ(character->Challenge, race);
            }
        ExpectFinished(*race);
    }
}

TEST(BossRaces, TheFinalSeriesRunsFromIceToMarsOnTracksOtherThanTheBosses) {
    const Catalogue& c = Shipped();
    const auto& series = c.finalBoss.FinalBossChallenges;
    // Must hold before the loop, which pairs race i with planet i: the five races use slots 0 to
    // 4.
    ASSERT_EQ(series.size(), 5u);
    for (size_t i = 0; i < series.size(); ++i) {
        const Controller::Planet& planet = *c.planets[i];
        SCOPED_TRACE(planet.planetId);
        ASSERT_TRUE(series[i]);
        EXPECT_TRUE(series[i]->trackID.starts_with(planet.planetId)) << series[i]->trackID;
        EXPECT_NE(series[i]->trackID, planet.GetBossChallenge()->trackID);
        EXPECT_EQ(series[i]->playerUsername, "XILO");
        ExpectFinished(*series[i]);
    }
}

// Every boss a step up from the one before, and XILO's series never below
// XILO's own race: the player keeps upgrading to keep up.
TEST(BossRaces, EveryBossDrivesAStrongerBuildThanTheBossBefore) {
    const Catalogue& c = Shipped();
    std::vector<int> powers;
    for (const auto& planet : c.planets)
        powers.push_back(PowerOf(c, *planet->GetBossChallenge()->replay->configuration));
    const size_t planetBosses = powers.size();
    for (const auto& race : c.finalBoss.FinalBossChallenges)
        powers.push_back(PowerOf(c, *race->replay->configuration));
    // Planet bosses come first in the list, then the series. With six planets, indexes 1 to 5 must
    // rise strictly, while 6 to 10 may stay level. Index 6 compares the first series race with the
    // last planet's boss and is reported as race 6 - 6 + 1 = 1.
    for (size_t i = 1; i < powers.size(); ++i) {
        if (i < planetBosses)
            EXPECT_GT(powers[i], powers[i - 1]) << "boss " << i;
        else
            EXPECT_GE(powers[i], powers[i - 1]) << "race " << i - planetBosses + 1 << " of five";
    }
}

TEST(BossRaces, AMissingOrDamagedRaceIsLoggedAndLeavesOnlyItsBossWithoutOne) {
    // A copy, so one file can be removed and another cut short without touching the embedded
    // files.
    std::vector<content::EmbeddedFile> files = content::EmbeddedBossRaceFiles();
    std::erase_if(files, [](const auto& f) { return f.name == "SANDBossChallengeData.xml"; });
    for (auto& file : files)
        if (file.name == "ICEBossChallengeData.xml") file.text = "<PlayerChallenge><replay>";
    // Its own catalogue, because AttachBossRaces writes the races into it and Shipped() is shared
    // with the other tests.
    Catalogue catalogue = content::ParseCatalogue(content::EmbeddedCatalogueFiles());
    // Has to exist before the races are attached, as the two errors looked for below are logged
    // during that call.
    const test_support::LogSince log;
    content::AttachBossRaces(catalogue, files);
    // Slot 0 has the damaged file and slot 1 the missing one. Slot 2 still gets its race, so one
    // bad file must not end the loading of the rest.
    EXPECT_FALSE(catalogue.planets[0]->GetBossChallenge());
    EXPECT_FALSE(catalogue.planets[1]->GetBossChallenge());
    EXPECT_TRUE(catalogue.planets[2]->GetBossChallenge());
    for (const auto& character : catalogue.characters)
        if (character->CharacterName == "KIRU") {
            EXPECT_FALSE(character->Challenge);
        }
    EXPECT_TRUE(log.Has(engine::LogLevel::Error, "ICEBossChallengeData.xml is damaged"));
    EXPECT_TRUE(log.Has(engine::LogLevel::Error, "No boss race SANDBossChallengeData.xml"));
}

}  // namespace
