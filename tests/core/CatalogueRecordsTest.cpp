/*
 * Checks how levels and materials are locked and unlocked, how a planet holds its boss challenge
 * and how the catalogue steps from one planet to the next. Whether something is owned is asked of
 * the Player passed in, whose unlockedItems grow on unlocking. Several tests lean on what a new
 * Player already owns, such as E11, T11 and RimStandard, so changing those starting items can
 * break them.
 */
#include <gtest/gtest.h>

#include "core/Catalogue.h"
#include "core/Player.h"

using namespace Controller;

TEST(Level, EachKindNamesItsType) {
    EXPECT_EQ(BodyLevel().Type, "Body");
    EXPECT_EQ(EngineLevel().Type, "Engine");
    EXPECT_EQ(TireLevel().Type, "Tire");
    EXPECT_EQ(AfterBurnerLevel().Type, "AfterBurner");
}

TEST(Level, IsLockedUnlessTheProfileHoldsExactlyItsName) {
    Player player;
    EngineLevel owned;
    owned.Name = "E11";
    EngineLevel otherCase;
    otherCase.Name = "e11";
    EXPECT_FALSE(owned.IsLocked(player));
    EXPECT_TRUE(otherCase.IsLocked(player));
}

TEST(Level, UnlockLevelOnAnOwnedLevelLeavesTheItemsAsTheyAre) {
    Player player;
    TireLevel owned;
    owned.Name = "T11";
    owned.UnlockLevel(player);
    // Comparing the whole list with a new Player's also catches a second T11 or a changed order.
    EXPECT_EQ(player.unlockedItems, Player().unlockedItems);
}

TEST(Level, UnlockLevelGivesALockedLevelToTheProfile) {
    Player player;
    AfterBurnerLevel bought;
    bought.Name = "AB12";
    bought.UnlockLevel(player);
    EXPECT_FALSE(bought.IsLocked(player));
    // Looks at the end of the list, so unlocking must append.
    EXPECT_EQ(player.unlockedItems.back(), "AB12");
}

TEST(PurchasableMaterial, GetItemLockedStatusAnswersForTheIdPassedIn) {
    Player player;
    PurchasableMaterial chrome;
    chrome.MaterialId = "RimChrome";
    // Called on a locked record, it still answers for the id it is given.
    EXPECT_FALSE(chrome.GetItemLockedStatus(player, "RimStandard"));
    // Called without an object: the method is static and cannot read any record's MaterialId.
    EXPECT_TRUE(PurchasableMaterial::GetItemLockedStatus(player, "RimChrome"));
}

TEST(PurchasableMaterial, UnlockingTwiceOwnsItOnce) {
    Player player;
    PurchasableMaterial chrome;
    chrome.MaterialId = "RimChrome";
    chrome.UnlockPurchasableMaterial(player);
    chrome.UnlockPurchasableMaterial(player);
    EXPECT_EQ(std::count(player.unlockedItems.begin(), player.unlockedItems.end(), "RimChrome"), 1);
}

TEST(Planet, AddBossChallengeReplacesTheStoredOne) {
    Planet planet;
    EXPECT_EQ(planet.GetBossChallenge(), nullptr);
    auto first = std::make_shared<PlayerChallenge>("7", "ICE2", "YETI", Replay());
    planet.AddBossChallenge(first);
    EXPECT_EQ(planet.GetBossChallenge(), first);
    // Null is a valid argument and clears the stored challenge.
    planet.AddBossChallenge(nullptr);
    EXPECT_EQ(planet.GetBossChallenge(), nullptr);
}

TEST(Catalogue, NextPlanetFollowsTheListAndEndsAfterTheLast) {
    Catalogue catalogue;
    for (const char* id : {"ICE", "SAND", "MOON", "POISON", "MARS", "RING"}) {
        auto planet = std::make_shared<Planet>();
        planet->planetId = id;
        catalogue.planets.push_back(planet);
    }
    // Stops the test on null, since the next line dereferences the result.
    ASSERT_NE(catalogue.NextPlanet("MARS"), nullptr);
    EXPECT_EQ(catalogue.NextPlanet("MARS")->planetId, "RING");
    EXPECT_EQ(catalogue.NextPlanet("ICE")->planetId, "SAND");
    EXPECT_EQ(catalogue.NextPlanet("RING"), nullptr);
    // An id that is not in the list gives null just as the last planet does, so a caller cannot
    // tell the two apart.
    EXPECT_EQ(catalogue.NextPlanet("FINAL"), nullptr);
}
