// What the result panel tells of a race, through the real gravcart-driver:
// how it ended, both carts' times and the margin between them.
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "tests/app/DriverProcess.h"
#include "tests/race/ChallengeFiles.h"

namespace {

constexpr const char* kStartButton = "RacingCanvas/LoadingScreen/Background/StartRaceButton";
constexpr const char* kPanel = "RacingCanvas/RaceOverUI/ResultUI/";
constexpr const char* kForfeit = "click RacingCanvas/UnpausedUI/Buttons/ForfeitButton";

std::string Seconds(double s) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", s);
    return text;
}

struct Ending {
    const char* how;
    std::optional<ChallengeSettings> challenger;  // none: a race alone
    std::vector<std::string> drive;               // from "GO" to the panel
    const char* resultText;
    const char* cause;  // empty: no cause shown
    // "clock": what the race clock reads at the end; "distance": short of
    // the line, how far the cart got, in whole metres ("40 M")
    const char* playerTime;
    const char* challengerTime;
    const char* marginStart;  // empty: no margin shown
};

TEST(RaceResultPanel, TellsHowTheRaceEndedWithBothTimesAndTheMargin) {
    const ChallengeSettings slow{.speed = 8, .seconds = 120};  // a record of 117 s
    const ChallengeSettings quick{.speed = 8, .seconds = 8};   // a record of 5 s
    const Ending endings[] = {
        {"won at the line",
         slow,
         {"bot on", "advance 100"},
         "CONGRATULATIONS!",
         "",
         "clock",
         "01:57:00",
         "AHEAD BY "},
        {"lost at the line",
         quick,
         {"bot on", "advance 100"},
         "RACE LOST",
         "",
         "clock",
         "00:05:00",
         "BEHIND BY "},
        {"wrecked off the track",
         slow,
         {"advance 1", "place-cart -30 40", "advance 8"},
         "RACE LOST",
         "WRECKED",
         "distance",
         "01:57:00",
         "BEHIND BY "},
        // The boost burns the tank dry; the stranded player gives up.
        {"out of fuel",
         slow,
         {"key down C", "advance 11", "key up C", kForfeit, kForfeit, "advance 8"},
         "RACE LOST",
         "OUT OF FUEL",
         "distance",
         "01:57:00",
         "BEHIND BY "},
        {"won alone",
         std::nullopt,
         {"bot on", "advance 100"},
         "CONGRATULATIONS!",
         "",
         "clock",
         "",
         ""},
    };
    for (const Ending& ending : endings) {
        SCOPED_TRACE(ending.how);
        DriverProcess driver;
        driver.Ok("advance 1");
        std::optional<ChallengeFile> file;
        if (ending.challenger) file.emplace(driver.dataDir() / "challenge.xml", *ending.challenger);
        driver.Ok("start-race ICE1" + (file ? " " + file->path.string() : std::string()));
        driver.Ok("advance 2.1");
        driver.Ok("click " + std::string(kStartButton));
        driver.Ok("advance 3.1");
        for (const std::string& command : ending.drive) driver.Ok(command);
        ASSERT_FALSE(driver.Ok("race")["condition"].is_null());

        auto find = [&](const std::string& path) {
            return driver.Ok("find " + std::string(kPanel) + path);
        };
        auto text = [&](const std::string& path) -> std::string { return find(path)["text"]; };
        EXPECT_EQ(text("ResultText"), ending.resultText);
        EXPECT_EQ(find("CauseText")["active"], *ending.cause != '\0');
        if (*ending.cause) {
            EXPECT_EQ(text("CauseText"), ending.cause);
        }

        std::string playerTime = ending.playerTime;
        if (playerTime == "clock") {
            const std::string timer = "find RacingCanvas/UnpausedUI/Timer/";
            playerTime = driver.Ok(timer + "Minutes")["text"].get<std::string>() + ":" +
                         driver.Ok(timer + "Seconds")["text"].get<std::string>() + ":" +
                         driver.Ok(timer + "Milliseconds")["text"].get<std::string>();
        }
        const std::string shownTime = text("RaceTimes/Player/TimeText");
        if (playerTime == "distance") {
            // The cause is told once, above; this slot tells how far the cart got.
            EXPECT_TRUE(std::regex_match(shownTime, std::regex("[1-9][0-9]* M"))) << shownTime;
        } else {
            EXPECT_EQ(shownTime, playerTime);
        }

        const bool alone = !ending.challenger;
        EXPECT_EQ(find("RaceTimes/Challenger")["active"], !alone);
        EXPECT_EQ(find("RaceTimes/MarginText")["active"], !alone);
        if (alone) continue;
        EXPECT_EQ(text("RaceTimes/Challenger/Label"), "SteadyEddie");
        EXPECT_EQ(text("RaceTimes/Challenger/TimeText"), ending.challengerTime);
        const std::string margin = text("RaceTimes/MarginText");
        EXPECT_EQ(margin.rfind(ending.marginStart, 0), 0u) << margin;
        if (playerTime == ending.playerTime) continue;
        // Crossed the line: the margin is the difference of the two times.
        const double elapsed = driver.Ok("race")["elapsedTime"];
        const double record = ending.challenger->seconds - 3;
        EXPECT_EQ(margin, ending.marginStart + Seconds(std::abs(record - elapsed)) + " S");
    }
}

}  // namespace
