/*
 * Runs whole races in this process against challengers built in code and checks what the race
 * makes of them, from set-up to the decision. A test builds a challenger, edits its replay while
 * it still holds the reference, then sets up the race, runs the countdown and lets the bot drive
 * until a result appears. The order matters, because set-up itself reads the replay, corrects its
 * cart levels and rejects one it cannot decode. The remaining cases decide a race a second time
 * and step the physics to check the distance display.
 */
#include "cart/CartDebug.h"
#include "engine/physics/Rigidbody.h"
#include "tests/race/ChallengeFiles.h"
#include "tests/support/game/RaceFixture.h"

namespace {

// Races against a made-up challenger, in this process.
class RaceAgainstChallenger : public RaceFixture {
  protected:
    // Returns a shared reference, so a test can go on changing the replay after handing the
    // challenger to SetUpRace; the tie test relies on this.
    Controller::PlayerChallengeRef Challenger(const ChallengeSettings& settings) {
        return std::make_shared<Controller::PlayerChallenge>(MakeChallenge(settings));
    }
    // The bot drives until the race is decided.
    void DriveToTheResult() {
        // Fatal assertions need a function that returns void, so the result is left in
        // race().shownResult for the caller to read.
        ASSERT_TRUE(Controller::CartDebug::SetBotEnabled(engine, true));
        for (int frame = 0; !race().shownResult; ++frame) {
            // 120 * 60 frames of 1/60 s are 7200 frames, or two minutes of game time; the cap
            // turns a race that is not decided into a failure instead of an endless loop.
            ASSERT_LT(frame, 120 * 60) << "no result in two minutes";
            engine.RunFrame(1.0f / 60.0f);
        }
        // Some tests run several races on the same engine, so the bot is switched off before the
        // next one is set up.
        Controller::CartDebug::SetBotEnabled(engine, false);
    }
};

TEST_F(RaceAgainstChallenger, BuildsTheChallengersCartAndATwinOfEveryFuelPickup) {
    auto challenger = Challenger({});
    // Set before SetUpRace because set-up writes the allowed level back into this same
    // configuration: 8 goes in, 0 is read below, and the body built is the one from entry 0.
    challenger->replay->configuration->BodyLevel = 8;  // above what a new profile owns
    SetUpRace("ICE1", {.challenge = challenger});

    EXPECT_EQ(challenger->replay->configuration->BodyLevel, 0);
    engine::GameObject* cart = gameManager().GetRacingChallengerCartRoot();
    ASSERT_NE(cart, nullptr);
    EXPECT_EQ(cart->name(), "challenger_cart_root(Clone)");
    EXPECT_EQ(cart->transform().position(), (engine::Vector3{-8, 0, 0}));
    EXPECT_EQ(engine.FindWithTag("RacingChallengerBody")->name(),
              gameManager().ChallengerBodyLevels[0]->Template + "(Clone)");
    EXPECT_NE(engine.FindWithTag("RacingChallengerTireBackLeft"), nullptr);

    const auto& pickups = race().currentTrackObject->RequireChild("PlayerBoosts").children();
    const auto& twins = engine.RequirePath("RacingSceneObjects/Tracks/ChallengerBoosts").children();
    // The sizes must match before the loop uses one index for both lists, and the list must not be
    // empty or the loop would pass without checking a pickup.
    ASSERT_EQ(twins.size(), pickups.size());
    ASSERT_FALSE(pickups.empty());
    for (size_t i = 0; i < pickups.size(); ++i) {
        // Twins sit 8 to the side like the challenger's cart, so a pickup at x = 3 has its twin at
        // x = -5.
        engine::Vector3 expected = pickups[i]->transform().position() + engine::Vector3{-8, 0, 0};
        EXPECT_NEAR(engine::Vector3::Distance(twins[i]->transform().position(), expected), 0, 1e-4);
        bool isSmall = pickups[i]->CompareTag("FuelSmall");
        EXPECT_EQ(twins[i]->name(),
                  std::string(isSmall ? "ChallengerFuelSmall" : "ChallengerFuelLarge") + "(Clone)");
    }
}

TEST_F(RaceAgainstChallenger, AtTheFinishTheFasterTimeWinsStraight) {
    struct Case {
        float challengerTime;
        bool challengerExploded;
        bool playerWins;
    } cases[] = {
        {500, false, true},  // the challenger took longer
        {5, false, false},   // the challenger was faster
        {5, true, true},     // faster, but its cart blew up: an intact player wins
    };
    for (const Case& c : cases) {
        auto challenger =
            Challenger({.speed = 10, .seconds = 60, .getsDestroyed = c.challengerExploded});
        // Overwrites just the time that is compared at the finish. The speed and length given to
        // MakeChallenge stay the same in each case, so only this time and the exploded flag tell
        // the cases apart.
        challenger->replay->time = c.challengerTime;
        SetUpRace("ICE1", {.challenge = challenger});
        StartAndRunCountdown();
        DriveToTheResult();
        EXPECT_EQ(race().shownResult->condition, "Straight") << c.challengerTime;
        EXPECT_EQ(race().shownResult->playerWin, c.playerWins) << c.challengerTime;
    }
}

TEST_F(RaceAgainstChallenger, EqualTimesGoToThePlayer) {
    auto challenger = Challenger({.speed = 10, .seconds = 60});
    // A time of 5 makes the player lose the first decision, so the win expected further down can
    // only come from the second one.
    challenger->replay->time = 5;
    SetUpRace("ICE1", {.challenge = challenger});
    StartAndRunCountdown();
    DriveToTheResult();
    ASSERT_FALSE(race().shownResult->playerWin);
    // Decided again with the challenger's time equal to the player's.
    challenger->replay->time = timer().elapsedTime;
    // No frame is run between this call and the checks, so the routine has to reach its decision
    // before StartRoutine returns.
    race().StartRoutine(race().DetermineRaceResult());
    EXPECT_TRUE(race().shownResult->playerWin);
    EXPECT_EQ(race().shownResult->condition, "Straight");
}

TEST_F(RaceAgainstChallenger, AnUndecodableReplayGivesTheStakeBackAndFightsNoBoss) {
    for (const bool isBoss : {false, true}) {
        auto challenger = Challenger({});
        // Spoils the replay before set-up, which then has to fall back to a race without a
        // challenger.
        challenger->replay->jumpConditions = "not an array";
        gameManager().IsChallengingBoss = isBoss;
        const double coinsBefore = gameManager().player->coins;  // the stake already taken
        SetUpRace("ICE1", {.challenge = challenger, .wager = 250});

        EXPECT_FALSE(race().raceChallenge) << isBoss;
        EXPECT_DOUBLE_EQ(gameManager().player->coins, coinsBefore + 250) << isBoss;
        EXPECT_DOUBLE_EQ(gameManager().currentPlayerChallengeWager, 0) << isBoss;
        EXPECT_FALSE(gameManager().IsChallengingBoss) << isBoss;
        StartAndRunCountdown();
        DriveToTheResult();
        EXPECT_EQ(race().shownResult->condition, "NoChallenger") << isBoss;
        // The returned stake must not count as a wager too: 250 left in place would pay 500 coins
        // for a win without a challenger, by the table in OrdinaryReward.
        EXPECT_EQ(TextOf("RaceOverUI/ResultUI/CoinsReward/Amount"), "0") << isBoss;
    }
}

TEST_F(RaceAgainstChallenger, TheDistanceDisplayShowsAChallengerFiftyAhead) {
    SetUpRace("ICE1", {.challenge = Challenger({.speed = 20, .seconds = 60})});
    StartAndRunCountdown();
    // A kinematic body is not moved by forces, so the gap equals the distance the challenger has
    // rolled.
    cart().rigidBody()->SetKinematic(true);  // the player stays at the start
    engine::GameObject& display = Ui("UnpausedUI/PositionUI");
    // The challenger rolls at 20 m/s: 49 m ahead after 2.45 s, 50 m after 2.5 s.
    Steps(122);
    // 122 steps of 0.02 s are 2.44 s, or 48.8 m at 20 m/s, just under the threshold of 50.
    EXPECT_FALSE(display.activeSelf());
    Steps(4);
    // Four more steps make 2.52 s and 50.4 m, which passes the threshold and rounds to 50.
    EXPECT_TRUE(display.activeSelf());
    EXPECT_EQ(TextOf("UnpausedUI/PositionUI/Text"), "50m");
    Steps(5);  // 52 m: the number waits for the next multiple of 5
    EXPECT_EQ(TextOf("UnpausedUI/PositionUI/Text"), "50m");
    EXPECT_EQ(Ui("UnpausedUI/PositionUI/ForwardArrow").GetComponent<engine::Image>()->color,
              race().arrowActiveColor);
    EXPECT_EQ(Ui("UnpausedUI/PositionUI/BackArrow").GetComponent<engine::Image>()->color,
              race().arrowInactiveColor);
}

}  // namespace
