// Every track against two drivers on the cart a player of its planet
// brings (the level nearest the planet's typical vehicle power): the bot,
// which must finish each one, and a player who only holds the go control,
// whom the second and third track of every planet must beat.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "cart/CartDebug.h"
#include "content/CatalogueData.h"
#include "content/tracks/TrackDefinition.h"
#include "race/TimerController.h"
#include "tests/support/game/RaceFixture.h"

namespace {
// The level whose vehicle power is nearest the planet's typical challenger.
int LevelForPlanet(const Controller::Catalogue& c, const std::string& planet) {
    int target = 0;
    for (const auto& p : c.planets) {
        if (p->planetId == planet) target = p->avgVehiclePower;
    }
    int best = 0, bestGap = 1 << 30;
    for (int l = 0; l < static_cast<int>(c.BodyLevels.size()); ++l) {
        int power = c.BodyLevels[l]->ItemPower + c.EngineLevels[l]->ItemPower +
                    c.TireLevels[l]->ItemPower + c.AfterBurnerLevels[l]->ItemPower;
        if (std::abs(power - target) < bestGap) {
            bestGap = std::abs(power - target);
            best = l;
        }
    }
    return best;
}

std::string PlanetOf(const std::string& trackId) {
    return trackId.substr(0, trackId.find_first_of("0123456789"));
}

// How a drive ended.
enum class Fate { Finished, Wrecked, OutOfTime };

const char* NameOf(Fate fate) {
    switch (fate) {
        case Fate::Finished:
            return "finished";
        case Fate::Wrecked:
            return "wrecked";
        case Fate::OutOfTime:
            return "out of time";
    }
    return "?";
}

struct TrackCase {
    const char* trackId;
    Fate holdingGo;  // how holding the go control alone ends
};

void PrintTo(const TrackCase& c, std::ostream* out) { *out << c.trackId; }

// The first track of a planet teaches its gap; the second and third ask for
// the afterburner and the jump at the right place.
const TrackCase kTracks[] = {
    // Ice: climbs steeper than the weakest engine holds, too high for its
    // speed to carry it, so the cart rolls back; then ledges above a pit.
    {"ICE1", Fate::Finished},
    {"ICE2", Fate::OutOfTime},
    {"ICE3", Fate::OutOfTime},
    // Everywhere else: ledges higher than a cart at top speed flies off the
    // ramp before them, which it hits and falls from into the pit.
    {"SAND1", Fate::Finished},
    {"SAND2", Fate::Wrecked},
    {"SAND3", Fate::Wrecked},
    {"MOON1", Fate::Finished},
    {"MOON2", Fate::Wrecked},
    {"MOON3", Fate::Wrecked},
    {"POISON1", Fate::Finished},
    {"POISON2", Fate::Wrecked},
    {"POISON3", Fate::Wrecked},
    {"MARS1", Fate::Finished},
    {"MARS2", Fate::Wrecked},
    {"MARS3", Fate::Wrecked},
    {"RING1", Fate::Finished},
    {"RING2", Fate::Wrecked},
    {"RING3", Fate::Wrecked},
};

struct Drive {
    Fate fate = Fate::Finished;
    double seconds = 0;  // race time, s
    float z = 0;         // where the cart ended, m
    float widest = 0;    // m, the farthest the cart got from its lane's plane x = 0
    float tilted = 0;    // the most the cart's up axis leaned sideways
};

enum class Driver { Bot, HoldingGo };

// A race alone on `trackId` from "GO" until the race stops its clock: at
// the finish line, a wreck or the time limit.
Drive RaceOn(TestRace& race, const std::string& trackId, Driver driver) {
    race.SetUpRace(trackId, {.partLevel = LevelForPlanet(race.catalogue(), PlanetOf(trackId))});
    if (driver == Driver::Bot) Controller::CartDebug::SetBotEnabled(race.engine, true);
    race.PressStart();
    race.RunCountdown();
    if (driver == Driver::HoldingGo) race.Press("GoButton");
    Drive drive;
    while (race.timer().isTiming) {
        race.Steps(1);
        drive.seconds += engine::Time::fixedDeltaTime;
        drive.widest = std::max(drive.widest, std::fabs(race.body().position().x));
        drive.tilted =
            std::max(drive.tilted, std::fabs((race.body().rotation() * engine::Vector3::Up()).x));
    }
    drive.z = race.body().position().z;
    if (race.cart().isDestroyed) {
        drive.fate = Fate::Wrecked;
    } else if (race.race().overTimeLimit) {
        drive.fate = Fate::OutOfTime;
    }
    // GRAVCART_TRACK_TIMES=1 prints the figures of docs/tracks.md.
    if (std::getenv("GRAVCART_TRACK_TIMES")) {
        std::printf("%-8s %-10s %-12s %6.2f s at z %7.1f\n", trackId.c_str(),
                    driver == Driver::Bot ? "bot" : "holding go", NameOf(drive.fate), drive.seconds,
                    drive.z);
    }
    return drive;
}

float FinishZOf(const std::string& trackId) {
    return content::tracks::FindBuiltInTrack(trackId)->finishZ;
}
}  // namespace

class TrackSkill : public RaceFixture, public ::testing::WithParamInterface<TrackCase> {};

TEST_P(TrackSkill, TheBotFinishesInItsLaneWellInsideTheTimeLimit) {
    const std::string id = GetParam().trackId;
    const Drive bot = RaceOn(*this, id, Driver::Bot);
    EXPECT_EQ(bot.fate, Fate::Finished)
        << NameOf(bot.fate) << " at z " << bot.z << " of " << FinishZOf(id);
    EXPECT_LT(bot.seconds, 170) << "well inside the time limit";
    EXPECT_LT(bot.widest, 1e-3f) << "the cart drives in the plane x = 0";
    EXPECT_LT(bot.tilted, 1e-3f) << "and only pitches";
}

TEST_P(TrackSkill, HoldingGoAloneEndsAsTheTrackMeansIt) {
    const TrackCase& c = GetParam();
    const Drive holding = RaceOn(*this, c.trackId, Driver::HoldingGo);
    EXPECT_EQ(holding.fate, c.holdingGo) << "holding go " << NameOf(holding.fate) << " at z "
                                         << holding.z << " of " << FinishZOf(c.trackId);
    if (c.holdingGo == Fate::Finished) {
        // A track that lets it through still rewards the bot's boost and jumps.
        const Drive bot = RaceOn(*this, c.trackId, Driver::Bot);
        EXPECT_LT(bot.seconds, holding.seconds);
    }
}

TEST(TrackSkillTable, CoversEveryTrackAndBeatsHoldingGoOnTwoOfEachPlanet) {
    for (const auto& track : content::LoadCatalogue().tracks) {
        EXPECT_TRUE(std::any_of(std::begin(kTracks), std::end(kTracks), [&](const TrackCase& c) {
            return c.trackId == track->TrackID;
        })) << track->TrackID;
    }
    for (const char* planet : {"ICE", "SAND", "MOON", "POISON", "MARS", "RING"}) {
        int beaten = 0;
        for (const TrackCase& c : kTracks) {
            if (PlanetOf(c.trackId) == planet && c.holdingGo != Fate::Finished) ++beaten;
        }
        EXPECT_GE(beaten, 2) << planet;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryTrack, TrackSkill, ::testing::ValuesIn(kTracks),
                         [](const auto& info) { return std::string(info.param.trackId); });
