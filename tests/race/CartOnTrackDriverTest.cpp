// The player's cart and the ground of the track, played through the real
// gravcart-driver: hard landings, and carts that leave the track.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/app/DriverProcess.h"

namespace {
constexpr const char* kStartButton = "RacingCanvas/LoadingScreen/Background/StartRaceButton";

class CartOnTrack : public ::testing::Test {
  protected:
    CartOnTrack() { driver.Ok("advance 1"); }

    nlohmann::json Cart() { return driver.Ok("cart"); }
    nlohmann::json Race() { return driver.Ok("race"); }
    // Presses start 2.1 s after the set-up and runs the 3 s countdown to "GO".
    void StartRace(const std::string& arguments) {
        driver.Ok("start-race " + arguments);
        driver.Ok("advance 2.1");
        driver.Ok("click " + std::string(kStartButton));
        driver.Ok("advance 3.1");
        ASSERT_TRUE(driver.Ok("race")["isTiming"]);
    }

    // Game time in steps of 0.1 s until the cart is a wreck; the seconds it took.
    double SecondsUntilWrecked(double atMost) {
        double seconds = 0;
        while (!Cart()["isDestroyed"].get<bool>() && seconds < atMost) {
            driver.Ok("advance 0.1");
            seconds += 0.1;
        }
        return seconds;
    }
    // Game time in steps of 0.1 s until the race shows its result.
    void AdvanceToTheResult(double atMost) {
        for (double t = 0; Race()["condition"].is_null() && t < atMost; t += 0.1)
            driver.Ok("advance 0.1");
    }

    DriverProcess driver;
};

const char* const kTracks[] = {"ICE1",  "ICE2",  "ICE3",  "SAND1",   "SAND2",   "SAND3",
                               "MOON1", "MOON2", "MOON3", "POISON1", "POISON2", "POISON3",
                               "MARS1", "MARS2", "MARS3", "RING1",   "RING2",   "RING3"};
}  // namespace

TEST_F(CartOnTrack, ABoostedUpsideDownLandingStaysOnTheGroundAndCostsDurability) {
    StartRace("ICE1");
    const float fresh = Cart()["currentDurability"];
    // Drive, jump, tip over backwards in the air and boost into the ground.
    const char* keys[] = {"key down X",   "advance 1.5",  "key up X",     "key down Space",
                          "advance 0.01", "key up Space", "advance 0.05", "key down Left",
                          "advance 0.05", "key up Left",  "key down C",   "advance 1.0",
                          "key up C",     "advance 4.8"};
    for (const char* line : keys) driver.Ok(line);
    nlohmann::json cart = Cart();
    const float z = cart["position"][2], y = cart["position"][1];
    EXPECT_GT(z, 100) << "the drive got as far as the hill";
    EXPECT_GT(y, 0.5f) << "the ground near z " << z << " is at about 0.8";
    EXPECT_LT(y, 3.0f);
    EXPECT_LT(cart["currentDurability"].get<float>(), fresh - 500) << "the landing was felt";
}

TEST_F(CartOnTrack, ReversingFromTheStartEndsAtTheBarrierOnEveryTrack) {
    for (const char* track : kTracks) {
        SCOPED_TRACE(track);
        StartRace(track);
        driver.Ok("key down Z");
        driver.Ok("advance 30");
        driver.Ok("key up Z");
        nlohmann::json cart = Cart();
        // Every track starts level at height 0 from z = -60.
        EXPECT_LT(cart["position"][2].get<float>(), -50) << "reversed up to the barrier";
        EXPECT_GT(cart["position"][2].get<float>(), -60) << "and not past it";
        EXPECT_NEAR(cart["position"][1].get<float>(), 0, 1);
        EXPECT_FALSE(cart["isDestroyed"]);
    }
}

TEST_F(CartOnTrack, ACartBelowTheTrackIsAWreckAtOnceAndARaceAloneEndsAsForAnExplosion) {
    StartRace("ICE1");
    driver.Ok("place-cart -10 300");  // the ground there is at about 7
    EXPECT_LE(SecondsUntilWrecked(1), 0.1);
    AdvanceToTheResult(5);
    nlohmann::json race = Race();
    EXPECT_EQ(race["condition"], "NoChallenger");
    EXPECT_EQ(race["playerWin"], true);
    EXPECT_LT(race["elapsedTime"].get<double>(), 1) << "ended by the wreck, not the time limit";
}

TEST_F(CartOnTrack, ACartBeyondTheEndOfTheTrackIsAWreckWithinSeconds) {
    StartRace("ICE1");               // the ground ends at z 1095, height -0.2
    driver.Ok("place-cart 0 1150");  // level with it, over nothing
    EXPECT_LT(SecondsUntilWrecked(10), 2);
}

TEST_F(CartOnTrack, AWreckBelowTheTrackLosesByDistanceToAChallengerWhoDrivesPastIt) {
    // A race of the bot on ICE1, 38.1 s.
    StartRace(
        "ICE1 " +
        (std::filesystem::path(GRAVCART_TEST_DATA_DIR) / "ICEBossChallengeData.xml").string());
    driver.Ok("advance 2");
    driver.Ok("place-cart -10 300");
    EXPECT_LE(SecondsUntilWrecked(1), 0.1);
    AdvanceToTheResult(40);
    nlohmann::json race = Race();
    EXPECT_EQ(race["condition"], "Distance");
    EXPECT_EQ(race["playerWin"], false);
}
