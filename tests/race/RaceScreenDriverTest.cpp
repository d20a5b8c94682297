// What a player sees and hears of a race alone, through the real
// gravcart-driver: the clock, the countdown, the forfeit button, and the
// sounds and the controls after the finish.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/app/DriverProcess.h"

namespace {

constexpr const char* kStartButton = "RacingCanvas/LoadingScreen/Background/StartRaceButton";
constexpr const char* kTimer = "RacingCanvas/UnpausedUI/Timer/";
// Less than a frame of 1/60 s: each advance of it runs exactly one frame.
constexpr const char* kOneFrame = "advance 0.01";

class RaceScreen : public ::testing::Test {
  protected:
    RaceScreen() { driver.Ok("advance 1"); }

    nlohmann::json Race() { return driver.Ok("race"); }
    std::string Text(const std::string& path) { return driver.Ok("find " + path)["text"]; }
    double Elapsed() { return Race()["elapsedTime"]; }
    std::string Clock() {
        return Text(kTimer + std::string("Minutes")) + ":" + Text(kTimer + std::string("Seconds")) +
               ":" + Text(kTimer + std::string("Milliseconds"));
    }
    // A race alone on ICE1, run to "GO".
    void StartRace() {
        driver.Ok("start-race ICE1");
        driver.Ok("advance 2.05");
        driver.Ok("click " + std::string(kStartButton));
        while (!Race()["isTiming"].get<bool>()) driver.Ok(kOneFrame);
    }

    DriverProcess driver;
};

TEST_F(RaceScreen, TheClockShowsTheWholeSecondsAndHundredthsOfTheRaceTime) {
    StartRace();
    struct Moment {
        double raceTime;  // s
        const char* clock;
    } moments[] = {
        {0.62, "00:00:62"},                        // not "00:01:62"
        {1.00, "00:01:00"},  {33.52, "00:33:52"},  // not "00:34:52"
        {59.98, "00:59:98"},                       // not "00:60:98"
        {60.00, "01:00:00"}, {61.50, "01:01:50"},
    };
    std::string last = Clock();
    for (const Moment& m : moments) {
        // Frame by frame over the last half second, the clock never goes back.
        driver.Ok("advance " + std::to_string(std::max(0.0, m.raceTime - Elapsed() - 0.5)));
        while (Elapsed() < m.raceTime - 1e-4) {
            driver.Ok(kOneFrame);
            const std::string shown = Clock();
            EXPECT_GE(shown, last) << "at " << Elapsed() << " s";
            last = shown;
        }
        EXPECT_NEAR(Elapsed(), m.raceTime, 1e-4);
        EXPECT_EQ(Clock(), m.clock) << m.raceTime << " s";
    }
}

TEST_F(RaceScreen, TheForfeitButtonAsksOnceAndASecondPressForfeits) {
    const std::string forfeit = "RacingCanvas/UnpausedUI/Buttons/ForfeitButton";
    StartRace();
    driver.Ok("advance 10.1");
    ASSERT_EQ(Text(forfeit + "/Text"), "FORFEIT");

    // Asked and left alone, the question lapses and the race goes on.
    driver.Ok("click " + forfeit);
    EXPECT_EQ(Text(forfeit + "/Text"), "FORFEIT?");
    EXPECT_FALSE(Race()["forfeitedRace"]);
    driver.Ok("advance 2.9");
    EXPECT_EQ(Text(forfeit + "/Text"), "FORFEIT?");
    driver.Ok("advance 0.2");
    EXPECT_EQ(Text(forfeit + "/Text"), "FORFEIT");
    EXPECT_TRUE(Race()["isTiming"]);

    // Asked again and confirmed, the race ends as a forfeit.
    driver.Ok("click " + forfeit);
    driver.Ok("advance 1");
    EXPECT_FALSE(Race()["forfeitedRace"]);
    driver.Ok("click " + forfeit);
    EXPECT_TRUE(Race()["forfeitedRace"]);
    EXPECT_FALSE(Race()["isTiming"]);

    // The next race's button asks anew.
    StartRace();
    driver.Ok("advance 10.1");
    EXPECT_EQ(Text(forfeit + "/Text"), "FORFEIT");
}

TEST_F(RaceScreen, EachCountdownShowsThreeFromItsFirstFrame) {
    const std::string countdown = "RacingCanvas/UnpausedUI/Countdown";
    for (int race = 1; race <= 2; ++race) {
        driver.Ok("start-race ICE1");
        driver.Ok("advance 2.05");
        driver.Ok("click " + std::string(kStartButton));
        // Before any frame has run.
        EXPECT_TRUE(driver.Ok("find " + countdown)["active"]) << "race " << race;
        EXPECT_EQ(Text(countdown), "3") << "race " << race;
        driver.Ok("advance 3.1");
        ASSERT_EQ(Text(countdown), "GO");
    }
}

// The race's loops, as the sound service names its sources.
std::vector<std::string> RaceLoopsPlaying(const nlohmann::json& sounds) {
    std::vector<std::string> loops;
    for (const std::string path : sounds["playing"]) {
        if (path.find("/Racing/") != std::string::npos && path.find("Loop") != std::string::npos) {
            loops.push_back(path.substr(path.rfind('/') + 1));
        }
    }
    return loops;
}

TEST_F(RaceScreen, TheRaceLoopsStopWhenThePlayersRaceEnds) {
    struct Ending {
        const char* how;
        std::vector<std::string> commands;
    } endings[] = {
        {"over the finish line", {"bot on", "advance 60", "bot off"}},
        {"at the time limit", {"advance 181"}},
    };
    for (const Ending& ending : endings) {
        StartRace();
        driver.Ok("key down X");
        driver.Ok("advance 2");
        driver.Ok("key up X");
        const std::vector<std::string> racing = RaceLoopsPlaying(driver.Ok("sounds"));
        EXPECT_NE(std::find(racing.begin(), racing.end(), "EngineActiveLoop"), racing.end());
        EXPECT_NE(std::find(racing.begin(), racing.end(), "TireLoop"), racing.end());

        for (const std::string& command : ending.commands) driver.Ok(command);
        ASSERT_FALSE(Race()["condition"].is_null()) << ending.how;
        EXPECT_TRUE(driver.Ok("find RacingCanvas/RaceOverUI/ResultUI")["active"]);
        EXPECT_EQ(RaceLoopsPlaying(driver.Ok("sounds")), std::vector<std::string>{})
            << "on the result panel after a race ended " << ending.how;
    }
}

}  // namespace

TEST_F(RaceScreen, PastTheFinishTheHeldControlsNoLongerDriveTheCartOn) {
    StartRace();
    driver.Ok("bot on");
    for (int i = 0; !driver.Ok("cart")["finishLineReached"].get<bool>(); ++i) {
        ASSERT_LT(i, 120 * 60) << "the bot did not reach the finish in two minutes";
        driver.Ok(kOneFrame);
    }
    driver.Ok("bot off");
    for (const char* key : {"X", "C"}) driver.Ok(std::string("key down ") + key);
    nlohmann::json cart = driver.Ok("cart");
    const double fuelAtTheLine = cart["fuelLevel"];

    // Go and boost held: the cart still only rolls out, slower every half second.
    for (int half = 1; half <= 8; ++half) {
        const double speedBefore = cart["velocity"][2];
        driver.Ok("advance 0.5");
        cart = driver.Ok("cart");
        EXPECT_LT(cart["velocity"][2].get<double>(), speedBefore) << half * 0.5 << " s past";
    }
    EXPECT_FALSE(cart["isDriving"].get<bool>());
    EXPECT_FALSE(cart["isBoosting"].get<bool>());
    EXPECT_FALSE(cart["boostsAreEnabled"].get<bool>()) << "no flames past the line";
    EXPECT_DOUBLE_EQ(cart["fuelLevel"].get<double>(), fuelAtTheLine) << "no fuel burnt";
}
