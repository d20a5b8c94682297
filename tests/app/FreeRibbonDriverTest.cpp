/*
 * Tests the main menu button that gives a ribbon for a watched video. The "ads" commands play the
 * part of the advert service: they make a placement ready and report a video finished, skipped or
 * failed. The tests then read the button's state, the ribbon count and the log.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>

#include "tests/app/DriverProcess.h"

namespace {

const std::string kButton = "MainMenuCanvas/FreeRibbonButton";

nlohmann::json LastLog(DriverProcess& driver) { return driver.Ok("log 1")["lines"][0]; }

class FreeRibbon : public ::testing::Test {
  protected:
    FreeRibbon() : driver(folder.path()) { driver.Ok("advance 1"); }
    int Ribbons() { return driver.Ok("profile")["profile"]["ribbons"]; }
    bool Usable() { return driver.Ok("menu")["freeRibbon"]["usable"]; }

    // Declared before the driver, so the folder exists when the process starts and is removed only
    // after it has ended.
    test_support::TempFolder folder{"ribbon"};
    DriverProcess driver;
};

TEST_F(FreeRibbon, TheButtonAnswersOnlyOnceItsPlacementIsReady) {
    EXPECT_TRUE(driver.Ok("ads")["initialized"]);
    EXPECT_TRUE(driver.Ok("ads")["testMode"]);
    EXPECT_FALSE(Usable());
    EXPECT_FALSE(driver.Send("click " + kButton)["ok"]);
    // Another placement becoming ready must not enable the button.
    driver.Ok("ads ready banner");
    EXPECT_FALSE(Usable());
    driver.Ok("ads ready");
    EXPECT_TRUE(Usable());
    driver.Ok("click " + kButton);
    // The braces make a JSON array of one string, so exactly one video was shown.
    EXPECT_EQ(driver.Ok("ads")["shown"], (nlohmann::json{"rewardedVideo"}));
    // A video does not take the button away again.
    driver.Ok("ads finished");
    EXPECT_TRUE(Usable());
}

TEST_F(FreeRibbon, AFinishedVideoGivesOneRibbonSavedAtOnce) {
    const int before = Ribbons();
    driver.Ok("ads ready");
    driver.Ok("click " + kButton);
    driver.Ok("ads finished banner");  // the placement of a finished video is not compared
    EXPECT_EQ(Ribbons(), before + 1);
    // A second process on the same folder sees only what is already on disk, while the first is
    // still running.
    DriverProcess again(folder.path());  // no quit: the save came at once
    EXPECT_EQ(again.Ok("profile")["profile"]["ribbons"], before + 1);
}

TEST_F(FreeRibbon, SkippedFailedAndErrorGiveNothingAndLogAsTheyShould) {
    const int before = Ribbons();
    const struct {
        const char* event;
        const char* level;
        const char* text;  // null: nothing logged
    } cases[] = {
        {"skipped", nullptr, nullptr},
        {"failed", "warning", "The ad did not finish due to an error."},
        {"error", "error", "Attempting to play the add resulted in an error."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.event);
        // Comparing with the line before the event shows that a skipped video logged nothing new
        // at the end.
        const auto lastBefore = LastLog(driver);
        driver.Ok(std::string("ads ") + c.event);
        EXPECT_EQ(Ribbons(), before);
        if (c.text) {
            EXPECT_EQ(LastLog(driver), (nlohmann::json{{"level", c.level}, {"text", c.text}}));
        } else {
            EXPECT_EQ(LastLog(driver), lastBefore);
        }
    }
}

TEST_F(FreeRibbon, AFinishedVideoWhileTheButtonIsNotInTheSceneIsIgnored) {
    const int before = Ribbons();
    driver.Ok("goto PlanetHub");
    driver.Ok("ads finished");
    EXPECT_EQ(Ribbons(), before);
    // Back in the menu the same event pays again, and the total of one shows that the ignored one
    // was not paid late.
    driver.Ok("goto MainMenu");
    driver.Ok("ads finished");
    EXPECT_EQ(Ribbons(), before + 1);
}

TEST(FreeRibbonGameId, AnUnknownOrEmptyGameIdIsLoggedAsTheAdvertsError) {
    for (const char* id : {"", "another-game"}) {
        SCOPED_TRACE(id);
        test_support::TempFolder folder{"ribbon"};
        std::ofstream(folder.path() / "settings.ini") << "ads_game_id = " << id << "\n";
        DriverProcess driver(folder.path());
        driver.Ok("advance 1");
        EXPECT_FALSE(driver.Ok("ads")["initialized"]);
        // Searches the last 50 lines, because the error need not be the newest one.
        const auto lines = driver.Ok("log 50")["lines"];
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const auto& line) {
            return line["level"] == "error" &&
                   line["text"] == "Attempting to play the add resulted in an error.";
        })) << lines;
    }
}

}  // namespace
