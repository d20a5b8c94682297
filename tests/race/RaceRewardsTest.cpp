/*
 * Checks the amounts on the result panel and what claiming them does to the player's coins,
 * ribbons and reputation. Most tests set up a race with a wager, call SetWinRewards or
 * SetLossRewards without driving, and then click the claim button, which does the paying. Balances
 * are read after set-up and before the claim, so the comparison covers the claim alone. The last
 * test does drive a race, because it saves that run as a boss's challenge.
 */
#include "core/SaveSystem.h"
#include "tests/replay/playback/BotRace.h"
#include "tests/support/LogSince.h"
#include "tests/support/game/RaceFixture.h"

namespace {

// The result panel of ordinary races, decided directly as the finish would.
class RaceRewards : public RaceFixture {
  protected:
    std::string Amount(const std::string& row) {
        return TextOf("RaceOverUI/ResultUI/" + row + "/Amount");
    }
    // Looks at the whole hierarchy, so an object under a hidden parent counts as hidden even if it
    // is active itself.
    bool Shown(const std::string& path) { return Ui("RaceOverUI/" + path).activeInHierarchy(); }
    // The ICE tracks raced in these tests pay their reputation into entry 0.
    int IceReputation() { return player().planetReputations[0]; }
};

TEST_F(RaceRewards, AWinShowsDoubledAmountsAndTheClaimPaysThemOnce) {
    SetUpRace("ICE1", {.wager = 1000});
    double coins = player().coins;
    int ribbons = player().ribbons;

    race().SetWinRewards("Straight");
    EXPECT_EQ(TextOf("RaceOverUI/ResultUI/ResultText"), "CONGRATULATIONS!");
    EXPECT_EQ(TextOf("RaceOverUI/ResultUI/RewardLabel"), "REWARDS");
    // The three figures match OrdinaryReward for a straight win with 1000 staked: 2000 coins, 50
    // ribbons and 60 reputation. The claim below has to pay exactly what is shown here.
    EXPECT_EQ(Amount("CoinsReward"), "2000");
    EXPECT_EQ(Amount("RibbonsReward"), "50");
    EXPECT_EQ(Amount("ReputationReward"), "60");
    for (const char* row : {"CoinsReward", "RibbonsReward", "ReputationReward"}) {
        EXPECT_TRUE(Shown(std::string("ResultUI/") + row + "/AmountBackgroundDoubled")) << row;
        EXPECT_FALSE(Shown(std::string("ResultUI/") + row + "/AmountBackground")) << row;
    }
    EXPECT_FALSE(Ui("UnpausedUI").activeSelf());
    EXPECT_FALSE(Shown("ResultUI/ClaimRewardButton"));
    EXPECT_FALSE(Shown("ResultUI/DoubleRewardButton"));
    EXPECT_FALSE(Shown("Buttons"));  // the exit buttons wait for the claim

    EXPECT_TRUE(Click("RaceOverUI/ResultUI/ClaimAutoDoubledRewardsButton"));
    EXPECT_EQ(player().coins, coins + 2000);
    EXPECT_EQ(player().ribbons, ribbons + 50);
    EXPECT_EQ(IceReputation(), 60);
    EXPECT_TRUE(Shown("Buttons"));
    // The claim has hidden itself: it cannot pay twice.
    EXPECT_FALSE(Click("RaceOverUI/ResultUI/ClaimAutoDoubledRewardsButton"));
    EXPECT_EQ(player().coins, coins + 2000);
}

TEST_F(RaceRewards, ALossShowsTheLostWagerAndPaysNoCoins) {
    SetUpRace("ICE1", {.wager = 500});
    double coins = player().coins;
    int ribbons = player().ribbons;

    race().SetLossRewards("Distance");
    EXPECT_EQ(TextOf("RaceOverUI/ResultUI/ResultText"), "RACE LOST");
    EXPECT_EQ(TextOf("RaceOverUI/ResultUI/RewardLabel"), "RESULTS");
    EXPECT_EQ(Amount("CoinsReward"), "-500");
    EXPECT_TRUE(Shown("ResultUI/CoinsReward/AmountBackground"));  // the coins row stays plain
    EXPECT_EQ(Amount("RibbonsReward"), "20");
    EXPECT_EQ(Amount("ReputationReward"), "10");

    EXPECT_TRUE(Click("RaceOverUI/ResultUI/ClaimAutoDoubledRewardsButton"));
    // The -500 on the panel only reports the lost stake; the claim must not take it from the
    // balance again.
    EXPECT_EQ(player().coins, coins);
    EXPECT_EQ(player().ribbons, ribbons + 20);
    EXPECT_EQ(IceReputation(), 10);
}

TEST_F(RaceRewards, TheSecondRacesClaimPaysOnlyItsOwnAmounts) {
    SetUpRace("ICE1", {.wager = 1000});
    race().SetWinRewards("Straight");
    ASSERT_TRUE(Click("RaceOverUI/ResultUI/ClaimAutoDoubledRewardsButton"));
    // Read after the first claim, so anything left over from that race would show: paying its
    // amounts again would add 2000 coins, 50 ribbons and 60 reputation, where a forfeit without a
    // wager adds 10 reputation and nothing else.
    double coins = player().coins;
    int ribbons = player().ribbons;
    int reputation = IceReputation();

    SetUpRace("ICE2", {.wager = 0});
    race().SetLossRewards("Forfeit");
    ASSERT_TRUE(Click("RaceOverUI/ResultUI/ClaimAutoDoubledRewardsButton"));
    EXPECT_EQ(player().coins, coins);
    EXPECT_EQ(player().ribbons, ribbons);
    EXPECT_EQ(IceReputation(), reputation + 10);
}

TEST_F(RaceRewards, TheClaimIsSavedInTheProfileFile) {
    SetUpRace("ICE1");
    race().SetWinRewards("NoChallenger");
    ASSERT_TRUE(Click("RaceOverUI/ResultUI/ClaimAutoDoubledRewardsButton"));
    // Reads the profile back through SaveSystem, since the player in memory would hold the new
    // amounts even if the claim had saved nothing.
    Controller::PlayerRef saved = Controller::SaveSystem::LoadPlayerData();
    EXPECT_EQ(saved->ribbons, player().ribbons);
    // 30 is the reputation for a win alone without a wager.
    EXPECT_EQ(saved->planetReputations[0], 30);
}

// The authoring buttons under the panel make the race just driven a boss's
// race for the rest of the run: the planet's boss, or XILO's first of five.
TEST_F(RaceRewards, AFinishedRaceCanBeSavedAsThePlanetsBossAndAsTheFirstFinalBossRace) {
    ASSERT_TRUE(DriveWithTheBot(*this, "ICE1"));
    auto press = [&](const std::string& button) {
        // Invokes the handlers directly instead of through Click, which returns false for a hidden
        // button.
        RequireComponent<engine::Button>(Ui("RaceOverUI/ResultUI/" + button)).onClick.Invoke();
    };
    // Created before the presses, because the "Saved" line it is asked for at the end has to come
    // from them.
    const test_support::LogSince log;
    press("SaveAsPlanetBossButton");
    press("SaveAsFinalBossButton");
    const auto kiru = gameManager().GetCharacter("KIRU");
    // Stops the test here if there is no character or no challenge, as the checks below
    // dereference both.
    ASSERT_TRUE(kiru && kiru->Challenge);
    EXPECT_EQ(kiru->Challenge->trackID, "ICE1");
    EXPECT_EQ(kiru->Challenge->playerUsername, player().username);
    EXPECT_EQ(gameManager().finalBoss.FinalBossChallenges.at(0), kiru->Challenge);
    EXPECT_TRUE(log.HasLine(engine::LogLevel::Info, "Saved"));
}

}  // namespace
