/*
 * Checks the rules of the player's profile in memory, without files: its starting values, the
 * lists of items, bosses and planets, and the per-planet counters. The lists grow by appending an
 * id once, and they compare ids exactly, so another case is another id. The counters sit in six
 * fixed slots that PlanetSlot finds from a planet id, and a text without a slot changes nothing.
 * The boss lists start as none, which the queries must bear, and each comes into being with its
 * first entry.
 */
#include <gtest/gtest.h>

#include "core/Player.h"

using Controller::Configuration;
using Controller::PlanetSlotValues;
using Controller::Player;
using Strings = std::vector<std::string>;

// The boss lists are expected to be none and not merely empty; the save format keeps the two
// apart, so a new profile must not start with empty lists.
TEST(Player, NewProfileStartsOnIceWithTheStarterCart) {
    Player player;
    EXPECT_EQ(player.username, "defaultRacer");
    EXPECT_EQ(player.coins, 100000);
    EXPECT_EQ(player.ribbons, 750);
    EXPECT_EQ(player.unlockedItems, (Strings{"B11", "E11", "T11", "AB11", "MainBodyStandard",
                                             "SecondaryBodyStandard", "RimStandard"}));
    EXPECT_FALSE(player.introducedBosses.has_value());
    EXPECT_FALSE(player.unlockedBosses.has_value());
    EXPECT_FALSE(player.defeatedBosses.has_value());
    EXPECT_EQ(player.bossAttemptCounts, (PlanetSlotValues{0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(player.unlockedPlanets, Strings{"ICE"});
    EXPECT_EQ(player.visitedPlanets, Strings{"ICE"});
    EXPECT_EQ(player.planetReputations, (PlanetSlotValues{0, 0, 0, 0, 0, 0}));
    EXPECT_FALSE(player.currentPlanetId.has_value());
    ASSERT_NE(player.configuration, nullptr);
    EXPECT_EQ(*player.configuration, Configuration(0, 0, 0, 0, "MainBodyStandard",
                                                   "SecondaryBodyStandard", "RimStandard"));
    EXPECT_FALSE(player.hasCompletedTutorial);
    EXPECT_FALSE(player.isMusicMuted);
    EXPECT_FALSE(player.isChallengingFinalBoss);
    EXPECT_EQ(player.finalBossRacesCompleted, 0);
    EXPECT_EQ(player.finalBossWins, 0);
    EXPECT_FALSE(player.hasDefeatedFinalBoss);
    EXPECT_FALSE(player.hasCompletedFinalBossIntroduction);
}

// The configuration is held by pointer and the addresses are compared here: one shared default
// would carry an upgrade in one profile over to another.
TEST(Player, EachNewProfileHasItsOwnConfiguration) {
    Player first;
    Player second;
    EXPECT_NE(first.configuration, second.configuration);
}

// The record is kept and not copied, so a later change through the caller's pointer, here
// BodyLevel to 8, is seen by the player too.
TEST(Player, SetConfigurationSharesTheGivenRecord) {
    Player player;
    auto configuration = std::make_shared<Configuration>(1, 2, 3, 4, "a", "b", "c");
    player.SetConfiguration(configuration);
    EXPECT_EQ(player.GetConfiguration(), configuration);
    configuration->BodyLevel = 8;
    EXPECT_EQ(player.GetConfiguration()->BodyLevel, 8);
}

// These slot numbers are the positions in the saved reputation and attempt arrays, so a changed
// order would give stored values to the wrong planets.
TEST(PlanetSlot, FollowsTheFixedPlanetOrderAndNothingElse) {
    struct Row {
        const char* planetId;
        std::optional<size_t> slot;
    };
    const Row rows[] = {
        {"ICE", 0},
        {"SAND", 1},
        {"MOON", 2},
        {"POISON", 3},
        {"MARS", 4},
        {"RING", 5},
        {"FINAL", std::nullopt},  // the marker after the last boss is no planet
        {"ice", std::nullopt},    // ids are case-sensitive
        {"", std::nullopt},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(Controller::PlanetSlot(row.planetId), row.slot) << row.planetId;
    }
}

TEST(Player, UnlockItemAppendsANewIdLastAndIgnoresOneAlreadyHeld) {
    struct Row {
        const char* item;
        Strings expected;
    };
    // Taken from a fresh player, so the rows follow the starter list if it changes.
    const Strings starter = Player().unlockedItems;
    // Copies the starter list before adding, which keeps each row's expectation independent of the
    // others.
    auto with = [&](const char* extra) {
        Strings items = starter;
        items.push_back(extra);
        return items;
    };
    const Row rows[] = {
        {"E11", starter},      // already held: same length, same order
        {"E12", with("E12")},  // new: appended last
        {"e11", with("e11")},  // another case is another id
        {"RimChrome", with("RimChrome")},
    };
    for (const auto& row : rows) {
        Player player;
        player.UnlockItem(row.item);
        EXPECT_EQ(player.unlockedItems, row.expected) << row.item;
    }
}

// T11 sits in the middle of the list, so a removal that filled the gap with the last element would
// fail the order check.
TEST(Player, LockItemKeepsTheOrderOfTheOthers) {
    Player player;
    player.LockItem("T11");
    EXPECT_EQ(player.unlockedItems, (Strings{"B11", "E11", "AB11", "MainBodyStandard",
                                             "SecondaryBodyStandard", "RimStandard"}));
}

TEST(Player, LockItemOfAnIdNotHeldChangesNothing) {
    Player player;
    player.LockItem("B12");
    EXPECT_EQ(player.unlockedItems, Player().unlockedItems);
}

// Removal must take out every copy: with B11 at the front and again at the end, dropping just the
// first match would leave the item owned.
TEST(Player, LockItemOfAnIdHeldTwiceLeavesItNotOwned) {
    Player player;
    player.unlockedItems.push_back("B11");  // only an edited file can do this
    player.LockItem("B11");
    EXPECT_EQ(player.unlockedItems, (Strings{"E11", "T11", "AB11", "MainBodyStandard",
                                             "SecondaryBodyStandard", "RimStandard"}));
}

// With no list there is nothing to search, so the queries must answer without reading the empty
// optional: a boss is locked until listed, and neither introduced nor defeated.
TEST(Player, BossQueriesAnswerLockedNotIntroducedNotDefeatedWhileTheListsAreNone) {
    Player player;
    EXPECT_TRUE(player.GetBossIsLocked("YETI"));
    EXPECT_FALSE(player.GetBossIsIntroduced("YETI"));
    EXPECT_FALSE(player.GetBossDefeatedStatus("YETI"));
}

TEST(Player, UnlockBossCreatesTheListWithOneElementAndIgnoresASecondCall) {
    Player player;
    player.UnlockBoss("YETI");
    // An optional equals a plain list only when it holds a value, so this also proves that the
    // list was created.
    EXPECT_EQ(player.unlockedBosses, Strings{"YETI"});
    player.UnlockBoss("YETI");
    EXPECT_EQ(player.unlockedBosses, Strings{"YETI"});
    player.UnlockBoss("SAHRA");
    EXPECT_EQ(player.unlockedBosses, (Strings{"YETI", "SAHRA"}));
    EXPECT_FALSE(player.GetBossIsLocked("YETI"));
    EXPECT_TRUE(player.GetBossIsLocked("yeti"));
}

TEST(Player, IntroduceBossCreatesTheListWithOneElementAndIgnoresASecondCall) {
    Player player;
    player.IntroduceBoss("YETI");
    player.IntroduceBoss("YETI");
    EXPECT_EQ(player.introducedBosses, Strings{"YETI"});
    EXPECT_TRUE(player.GetBossIsIntroduced("YETI"));
    EXPECT_FALSE(player.GetBossIsIntroduced("SAHRA"));
}

// The repeated YETI neither adds an entry nor moves the old one, so the list keeps the order of
// the first defeats.
TEST(Player, DefeatBossRecordsEachBossOnce) {
    Player player;
    player.DefeatBoss("YETI");
    player.DefeatBoss("SAHRA");
    player.DefeatBoss("YETI");
    EXPECT_EQ(player.defeatedBosses, (Strings{"YETI", "SAHRA"}));
    EXPECT_TRUE(player.GetBossDefeatedStatus("SAHRA"));
}

TEST(Player, DefeatingAnyOtherBossNeverOpensTheFinalSeries) {
    Player player;
    player.DefeatBoss("YETI");
    EXPECT_FALSE(player.isChallengingFinalBoss);
}

TEST(Player, DefeatingXiloOpensTheFinalSeriesEvenWhenAlreadyDefeated) {
    Player player;
    player.DefeatBoss("XILO");
    EXPECT_TRUE(player.isChallengingFinalBoss);
    // Cleared by hand to show that the second defeat sets the flag again, although the list
    // already holds XILO and stays at one entry. The flag therefore cannot depend on whether an
    // entry was added.
    player.isChallengingFinalBoss = false;
    player.DefeatBoss("XILO");
    EXPECT_TRUE(player.isChallengingFinalBoss);
    EXPECT_EQ(player.defeatedBosses, Strings{"XILO"});
}

// ICE is there from the start, so two entries after two calls mean that the second call added
// nothing. Unlocking and visiting keep separate lists, and neither call fills the other's.
TEST(Player, UnlockAndVisitPlanetAppendOnceAndAnswerTheQueries) {
    Player player;
    EXPECT_TRUE(player.GetPlanetLockedStatus("SAND"));
    EXPECT_FALSE(player.GetPlanetVisitedStatus("SAND"));
    player.UnlockPlanet("SAND");
    player.UnlockPlanet("SAND");
    player.VisitPlanet("SAND");
    player.VisitPlanet("SAND");
    EXPECT_EQ(player.unlockedPlanets, (Strings{"ICE", "SAND"}));
    EXPECT_EQ(player.visitedPlanets, (Strings{"ICE", "SAND"}));
    EXPECT_FALSE(player.GetPlanetLockedStatus("SAND"));
    EXPECT_TRUE(player.GetPlanetVisitedStatus("SAND"));
    EXPECT_TRUE(player.GetPlanetLockedStatus("sand"));
}

// The points go to the slot of currentPlanetId: MOON is slot 2, so 100 points land in the third
// place. Without a planet, or with FINAL, which has no slot, they are dropped without an error.
TEST(Player, UpdatePlanetReputationRaisesOnlyTheCurrentPlanetsSlot) {
    struct Row {
        std::optional<std::string> currentPlanetId;
        PlanetSlotValues expected;
    };
    const Row rows[] = {
        {"MOON", {0, 0, 100, 0, 0, 0}},
        {"ICE", {100, 0, 0, 0, 0, 0}},
        {"RING", {0, 0, 0, 0, 0, 100}},
        {std::nullopt, {0, 0, 0, 0, 0, 0}},  // no current planet: nothing
        {"FINAL", {0, 0, 0, 0, 0, 0}},       // no slot: nothing
    };
    for (const auto& row : rows) {
        // A fresh player for each row, since reputation adds up and would carry over into the next
        // one.
        Player player;
        player.currentPlanetId = row.currentPlanetId;
        player.UpdatePlanetReputation(100);
        EXPECT_EQ(player.planetReputations, row.expected) << row.currentPlanetId.value_or("none");
    }
}

// Two additions of 900 must give 1800, so neither the single call nor the running total is capped
// at a round limit such as 1000.
TEST(Player, ReputationHasNoUpperBound) {
    Player player;
    player.currentPlanetId = "SAND";
    player.UpdatePlanetReputation(900);
    player.UpdatePlanetReputation(900);
    EXPECT_EQ(player.planetReputations[1], 1800);
}

// POISON is slot 3 and is counted twice. FINAL and the lower-case poison have no slot, so counting
// them writes nowhere, and asking for the count of FINAL answers 0 instead of failing.
TEST(Player, BossAttemptCountsArePerPlanetAndIgnoreTextsWithoutASlot) {
    Player player;
    player.IncreaseBossAttemptCount("POISON");
    player.IncreaseBossAttemptCount("POISON");
    player.IncreaseBossAttemptCount("FINAL");
    player.IncreaseBossAttemptCount("poison");
    EXPECT_EQ(player.bossAttemptCounts, (PlanetSlotValues{0, 0, 0, 2, 0, 0}));
    EXPECT_EQ(player.GetBossAttemptCountOnPlanet("POISON"), 2);
    EXPECT_EQ(player.GetBossAttemptCountOnPlanet("ICE"), 0);
    EXPECT_EQ(player.GetBossAttemptCountOnPlanet("FINAL"), 0);
}

// The reset also switches the series on: a new player has the flag off, and here it ends up true
// with both counters at zero.
TEST(Player, ResetFinalBossResultsReopensTheSeriesFromNothing) {
    Player player;
    player.finalBossRacesCompleted = 5;
    player.finalBossWins = 2;
    player.ResetFinalBossResults();
    EXPECT_TRUE(player.isChallengingFinalBoss);
    EXPECT_EQ(player.finalBossRacesCompleted, 0);
    EXPECT_EQ(player.finalBossWins, 0);
}
