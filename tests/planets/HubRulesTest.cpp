#include <gtest/gtest.h>

#include "core/Player.h"
#include "planets/HubRules.h"

namespace Controller {
namespace {

constexpr CircleFill E = CircleFill::Empty, H = CircleFill::Half, F = CircleFill::Full;

struct ReputationRow {
    float reputation;
    std::array<CircleFill, kReputationCircles> circles;
    bool introduceBoss, unlockBoss;  // for a boss neither met nor unlocked
};

TEST(ReputationCircles, FillByHalvesAndStartTheBossMonologuesAtTheirThresholds) {
    const ReputationRow rows[] = {
        {0, {E, E, E, E, E}, false, false},       // nothing yet
        {99, {E, E, E, E, E}, false, false},      // just short of the first half
        {100, {H, E, E, E, E}, false, false},     // the first half
        {200, {F, E, E, E, E}, false, false},     // the half becomes a full circle
        {450, {F, F, E, E, E}, false, false},     // two full, the third not begun
        {499.5f, {F, F, E, E, E}, false, false},  // a fraction short of the boss
        {500, {F, F, H, E, E}, true, false},      // circle 3 half: the boss introduces itself
        {999, {F, F, F, F, H}, true, false},      // circle 5 half, the boss not yet open
        {1000, {F, F, F, F, F}, true, true},      // all five full: the boss's challenge
        {5000, {F, F, F, F, F}, true, true},      // reputation keeps growing past the circles
    };
    for (const ReputationRow& row : rows) {
        SCOPED_TRACE(row.reputation);
        EXPECT_EQ(ReputationCircleFills(row.reputation), row.circles);
        const DueMonologues due = MonologuesDue(row.reputation, true, false, true);
        EXPECT_EQ(due.introduceBoss, row.introduceBoss);
        EXPECT_EQ(due.unlockBoss, row.unlockBoss);
        EXPECT_FALSE(due.visitPlanet) << "a visited planet is not introduced again";
    }
}

TEST(ReputationCircles, EachMonologueStartsOnlyOnceItsStepIsStillAhead) {
    struct Row {
        float reputation;
        bool visited, introduced, locked;
        DueMonologues due;
    };
    const Row rows[] = {
        {0, false, false, true, {.visitPlanet = true}},  // first arrival on a planet
        {0, true, false, true, {}},                      // a new profile on ICE: nothing
        {100, false, false, true, {}},                   // reputation earned: no introduction
        {600, true, true, true, {}},                     // the boss has been met
        {1000, true, true, false, {}},                   // the boss is already open
        {1000, true, false, true, {false, true, true}},  // both boss monologues at once
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.reputation);
        EXPECT_EQ(MonologuesDue(row.reputation, row.visited, row.introduced, row.locked), row.due);
    }
}

TEST(BossChallengeText, GivesTheCostAsAPlainNumber) {
    EXPECT_EQ(BossChallengeText("XILO", 5000), "CHALLENGING XILO WILL COST 5000 CRYPTOCOINS.");
    EXPECT_EQ(BossChallengeText("RUKO", 400000), "CHALLENGING RUKO WILL COST 400000 CRYPTOCOINS.");
    EXPECT_EQ(BossChallengeText("XILO", 1000000),
              "CHALLENGING XILO WILL COST 1000000 CRYPTOCOINS.");
}

TEST(FinalBossRacesHere, MovesFromRingsIntroductionThroughThePlanetsInOrder) {
    Player player;
    player.isChallengingFinalBoss = true;
    auto where = [&player] {
        std::string at;
        for (const char* id : {"ICE", "SAND", "MOON", "POISON", "MARS", "RING"})
            if (FinalBossRacesHere(id, player)) at += id;
        return at;
    };
    EXPECT_EQ(where(), "RING") << "the introduction comes first";
    player.hasCompletedFinalBossIntroduction = true;
    const char* races[] = {"ICE", "SAND", "MOON", "POISON", "MARS", ""};
    for (int done = 0; done <= 5; ++done) {
        player.finalBossRacesCompleted = done;
        EXPECT_EQ(where(), races[done]) << done << " races done";
    }
    player.finalBossRacesCompleted = 0;
    player.isChallengingFinalBoss = false;
    EXPECT_EQ(where(), "") << "outside the series no planet shows the button";
}

}  // namespace
}  // namespace Controller
