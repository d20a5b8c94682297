// The racer's read-outs beside the clock, through the real gravcart-driver:
// both carts on the progress bar, the speed, the durability left and the
// challenger's name over their cart.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/app/DriverProcess.h"
#include "tests/race/ChallengeFiles.h"

namespace {

constexpr const char* kStartButton = "RacingCanvas/LoadingScreen/Background/StartRaceButton";

class RaceHud : public ::testing::Test {
  protected:
    RaceHud() { driver.Ok("advance 1"); }

    // A race on ICE1, alone or against a challenge file, run to "GO".
    void StartRace(const std::string& challengeFile = {}) {
        driver.Ok("start-race ICE1 " + challengeFile);
        driver.Ok("advance 2.1");
        driver.Ok("click " + std::string(kStartButton));
        driver.Ok("advance 3.1");
    }
    nlohmann::json Hud() { return driver.Ok("hud"); }

    DriverProcess driver;
};

TEST_F(RaceHud, BothCartsMoveAlongTheProgressBarFromTheStartToTheFinish) {
    // Steady at 12 m/s, the challenger is beaten by the bot but still on
    // the track when the player finishes.
    ChallengeFile challenge(driver.dataDir() / "steady.xml", {.speed = 12, .seconds = 120});
    StartRace(challenge.path.string());
    nlohmann::json hud = Hud();
    EXPECT_NEAR(hud["playerProgress"].get<double>(), 0, 0.01);
    EXPECT_NEAR(hud["challengerProgress"].get<double>(), 0, 0.01);
    EXPECT_TRUE(hud["challengerMarkerShown"]);

    driver.Ok("bot on");
    double player = 0, challenger = 0;
    for (int second = 1; second <= 8; ++second) {
        driver.Ok("advance 1");
        hud = Hud();
        EXPECT_GT(hud["playerProgress"].get<double>(), player) << "after " << second << " s";
        EXPECT_GT(hud["challengerProgress"].get<double>(), challenger)
            << "after " << second << " s";
        player = hud["playerProgress"];
        challenger = hud["challengerProgress"];
    }
    // The bar's share is the cart's share of the way to the finish line.
    const double playerZ = driver.Ok("cart")["position"][2];
    const double challengerZ = driver.Ok("playback")["challengerPosition"][2];
    EXPECT_NEAR(player / challenger, playerZ / challengerZ, 0.01);

    driver.Ok("advance 45");
    ASSERT_TRUE(driver.Ok("race")["playerWin"]);
    hud = Hud();
    EXPECT_DOUBLE_EQ(hud["playerProgress"].get<double>(), 1);
    EXPECT_LT(hud["challengerProgress"].get<double>(), 1);
}

TEST_F(RaceHud, TheChallengersNameFloatsOverTheirCart) {
    ChallengeFile challenge(driver.dataDir() / "steady.xml", {.speed = 12});
    StartRace(challenge.path.string());
    driver.Ok("advance 2");
    const nlohmann::json name = Hud()["challengerName"];
    EXPECT_TRUE(name["shown"]);
    EXPECT_EQ(name["text"], "SteadyEddie");
    // On the screen, above the middle where the camera holds the carts.
    EXPECT_GT(name["anchor"][0].get<double>(), 0.05);
    EXPECT_LT(name["anchor"][0].get<double>(), 0.95);
    EXPECT_GT(name["anchor"][1].get<double>(), 0.5);
}

TEST_F(RaceHud, ARaceAloneShowsNoChallengerOnTheBarAndNoName) {
    StartRace();
    driver.Ok("advance 1");
    const nlohmann::json hud = Hud();
    EXPECT_FALSE(hud["challengerMarkerShown"]);
    EXPECT_FALSE(hud["challengerName"]["shown"]);
}

TEST_F(RaceHud, TheSpeedAndTheDurabilityFollowTheCart) {
    StartRace();
    EXPECT_DOUBLE_EQ(Hud()["durability"].get<double>(), 1);

    driver.Ok("key down X");
    driver.Ok("advance 3");
    nlohmann::json cart = driver.Ok("cart");
    nlohmann::json hud = Hud();
    EXPECT_GT(cart["speed"].get<double>(), 20);
    EXPECT_EQ(hud["speed"], std::to_string(std::lround(cart["speed"].get<double>())));
    driver.Ok("key up X");

    // Dropped from 40 m the cart lands hard: the bar shows what is left.
    driver.Ok("place-cart 40 60");
    driver.Ok("advance 4");
    cart = driver.Ok("cart");
    hud = Hud();
    const double left = cart["currentDurability"].get<double>() / 6000;
    ASSERT_LT(left, 1);
    EXPECT_NEAR(hud["durability"].get<double>(), left, 1e-4);
}

}  // namespace
