#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>

#include "race/RaceRules.h"

namespace {
using namespace Controller::RaceRules;

TEST(TimerTexts, ShowTheWholeMinutesSecondsAndHundredthsThatHavePassed) {
    struct Case {
        float elapsed;
        const char *minutes, *seconds, *hundredths;
    } cases[] = {
        {0, "00", "00", "00"},        {0.62f, "00", "00", "62"},  // not "01" seconds
        {0.995f, "00", "00", "99"},  // a half hundredth does not round up
        {1.0f, "00", "01", "00"},     {5.05f, "00", "05", "05"},  // 50 ms are 5 hundredths
        {33.52f, "00", "33", "52"},                               // not "34" seconds
        {59.6f, "00", "59", "60"},                                // never "60" seconds
        {59.999f, "00", "59", "99"},                              // nor "100" hundredths
        {60.0f, "01", "00", "00"},    {61.004f, "01", "01", "00"},
        {125.555f, "02", "05", "55"}, {179.99f, "02", "59", "99"},  // just before the time limit
        {180.0f, "03", "00", "00"},   {-0.02f, "00", "00", "00"},   // never shown, but not negative
                                                                    // either
    };
    for (const Case& c : cases) {
        TimerTexts texts = FormatTimer(c.elapsed);
        EXPECT_EQ(texts.minutes, c.minutes) << c.elapsed;
        EXPECT_EQ(texts.seconds, c.seconds) << c.elapsed;
        EXPECT_EQ(texts.milliseconds, c.hundredths) << c.elapsed;
    }
}

// Step by step through a whole race, the clock reads the exact time of the
// steps run: two hundredths more each step, never backwards.
TEST(RaceTime, ReadsTheExactTimeOfTheStepsRunForAWholeRace) {
    float elapsed = 0;
    for (int step = 1; step <= 9000; ++step) {
        elapsed = NextStepTime(elapsed, 0.02f);
        const int hundredths = 2 * step;
        char expected[16];
        std::snprintf(expected, sizeof expected, "%02d:%02d:%02d", hundredths / 6000,
                      hundredths / 100 % 60, hundredths % 100);
        ASSERT_EQ(FormatTimeSpan(elapsed), expected) << "step " << step;
    }
    EXPECT_FLOAT_EQ(elapsed, 180);
}

TEST(CountdownText, ReadsThreeTwoOneByNearestWholeSecond) {
    struct Case {
        float left;
        const char* text;
    } cases[] = {
        {3.5f, "3"},                                            // above 3 stays 3
        {2.98f, "3"},                                           // the first step of the countdown
        {2.5f, "3"},                                            // halves away from zero
        {2.49f, "2"},  {1.5f, "2"}, {1.49f, "1"}, {0.3f, "1"},  // below 1 is still "1"
        {-0.01f, "1"},  // the step that crosses 0 still shows "1"
    };
    for (const Case& c : cases) EXPECT_EQ(CountdownText(c.left), c.text) << c.left;
}

TEST(TimeSpanText, ReadsAsTheRaceClock) {
    EXPECT_EQ(FormatTimeSpan(65.4321f), "01:05:43");
    EXPECT_EQ(FormatTimeSpan(5.05f), "00:05:05");
    EXPECT_EQ(FormatTimeSpan(33.52f), "00:33:52");
}

TEST(TimeLimit, EndsTheRaceAtThreeWholeMinutes) {
    EXPECT_FALSE(IsOverTimeLimit(179.99f));
    EXPECT_TRUE(IsOverTimeLimit(180.0f));
    EXPECT_TRUE(IsOverTimeLimit(200.0f));
}

TEST(DistanceDisplay, ShowsFromFiftyAheadOrTwentyFiveBehindOnMultiplesOfFive) {
    struct Case {
        float gap;  // challenger z - player z
        bool active;
        bool shown;
        bool playerAhead;
        std::optional<std::string> text;
    } cases[] = {
        {49.9f, true, false, false, std::nullopt},   // challenger ahead but not by 50
        {50.0f, true, true, false, "50m"},           // exactly 50 ahead
        {52.0f, true, true, false, std::nullopt},    // not a multiple of 5: text kept
        {54.6f, true, true, false, "55m"},           // rounds to 55
        {-24.9f, true, false, false, std::nullopt},  // player ahead but not by 25
        {-25.0f, true, true, true, "25m"},           // exactly 25 behind
        {-37.0f, true, true, true, std::nullopt},    {-40.2f, true, true, true, "40m"},
        {0.0f, true, false, false, std::nullopt},     // level
        {300.0f, false, false, false, std::nullopt},  // no challenger in the race
    };
    for (const Case& c : cases) {
        PositionDisplay d = DistanceDisplay(c.gap, c.active);
        EXPECT_EQ(d.isShown, c.shown) << c.gap;
        if (!c.shown) continue;
        EXPECT_EQ(d.playerIsAhead, c.playerAhead) << c.gap;
        EXPECT_EQ(d.text, c.text) << c.gap;
    }
}

TEST(OrdinaryReward, PaysByResultConditionAndWager) {
    struct Case {
        bool win;
        std::string_view condition;
        double wager;
        RaceReward reward;
    } cases[] = {
        {true, kNoChallenger, 0, {0, 10, 30}},  // alone: no coins, the zero-wager row
        {true, kStraight, 0, {0, 10, 30}},      // a zero wager comes before the condition
        {true, kStraight, 1000, {2000, 50, 60}},   {true, kDistance, 1000, {2000, 40, 50}},
        {true, kNoChallenger, 250, {500, 10, 10}}, {false, kForfeit, 0, {0, 0, 10}},
        {false, kStraight, 500, {0, 30, 20}},  // a loss pays no coins
        {false, kDistance, 500, {0, 20, 10}},      {false, kForfeit, 500, {0, 0, 10}},
    };
    for (const Case& c : cases) {
        RaceReward r = OrdinaryReward(c.win, c.condition, c.wager);
        EXPECT_EQ(r.coins, c.reward.coins) << c.condition << " " << c.wager;
        EXPECT_EQ(r.ribbons, c.reward.ribbons) << c.condition << " " << c.wager;
        EXPECT_EQ(r.reputation, c.reward.reputation) << c.condition << " " << c.wager;
    }
}

TEST(UploadNoticeText, TellsWhyARaceWasNotSharedAndNothingWhenItWas) {
    const std::string refused = "YOUR RACE WAS NOT SHARED, THE SERVER REFUSED IT: ";
    struct Case {
        long status;
        std::string body;
        std::string text;
    } cases[] = {
        {200, "17", ""},  // stored under id 17
        {422, "replayTime 15 s does not fit 1802 samples of 0.02 s",
         refused + "replayTime 15 s does not fit 1802 samples of 0.02 s"},
        {400, "", refused + "HTTP 400"},  // a refusal without a reason
        {404, "not found\nsecond line", refused + "not found"},
        {429, "too many\x01 uploads\xc3\xa9",
         refused + "too many? uploads??"},  // plain characters only
        {422, std::string(300, 'x'), refused + std::string(160, 'x')},
        {0, "", "YOUR RACE WAS NOT SHARED: THE CHALLENGE SERVER COULD NOT BE REACHED"},
        {503, "busy", "YOUR RACE WAS NOT SHARED: THE CHALLENGE SERVER FAILED (HTTP 503)"},
    };
    for (const Case& c : cases) EXPECT_EQ(UploadNoticeText(c.status, c.body), c.text) << c.status;
}

TEST(RaceSummary, NamesTheCauseAndMeasuresTheMarginInTimeOrDistance) {
    // A line at 720 m, reached by the player in 33.52 s where it was reached.
    constexpr float t = 33.52f, line = 720;
    struct Case {
        const char* why;
        RaceEnding ending;
        ResultSummary shown;
    } cases[] = {
        {"alone at the line", {.playerTime = t, .finishZ = line}, {"", "00:33:52", "", ""}},
        {"a tie",
         {.playerTime = t, .hasChallenger = true, .challengerTime = t, .finishZ = line},
         {"", "00:33:52", "00:33:52", "DEAD HEAT"}},
        {"faster by a hundredth",
         {.playerTime = t, .hasChallenger = true, .challengerTime = 33.53f, .finishZ = line},
         {"", "00:33:52", "00:33:53", "AHEAD BY 0.01 S"}},
        {"slower by a second",
         {.playerTime = t, .hasChallenger = true, .challengerTime = 32.5f, .finishZ = line},
         {"", "00:33:52", "00:32:50", "BEHIND BY 1.02 S"}},
        {"the challenger blew up on the way",
         {.playerTime = t,
          .hasChallenger = true,
          .challengerWrecked = true,
          .challengerTime = 20,
          .challengerZ = 500,
          .finishZ = line},
         {"", "00:33:52", "WRECKED", "AHEAD BY 220 M"}},
        {"wrecked short of the line",
         {.playerWrecked = true,
          .playerTime = t,
          .playerZ = 684.6f,
          .hasChallenger = true,
          .challengerTime = 40,
          .finishZ = line},
         {"WRECKED", "685 M", "00:40:00", "BEHIND BY 35 M"}},
        {"stranded with an empty tank",
         {.forfeited = true,
          .tankIsEmpty = true,
          .playerTime = t,
          .playerZ = 300,
          .hasChallenger = true,
          .challengerTime = 40,
          .finishZ = line},
         {"OUT OF FUEL", "300 M", "00:40:00", "BEHIND BY 420 M"}},
        {"given up with fuel left",
         {.forfeited = true, .playerZ = 412.4f, .finishZ = line},
         {"FORFEITED", "412 M", "", ""}},
        {"out of time with an empty tank",
         {.overTimeLimit = true, .tankIsEmpty = true, .playerZ = 610, .finishZ = line},
         {"OUT OF FUEL", "610 M", "", ""}},
        {"out of time",
         {.overTimeLimit = true, .playerZ = 690, .finishZ = line},
         {"TIME UP", "690 M", "", ""}},
        // A cart that rolled back behind the start line got nowhere.
        {"rolled back over the start",
         {.forfeited = true, .playerZ = -3, .finishZ = line},
         {"FORFEITED", "0 M", "", ""}},
        // A wreck counts before an empty tank: the cart did not just stop.
        {"wrecked with an empty tank",
         {.playerWrecked = true, .tankIsEmpty = true, .playerZ = 150, .finishZ = line},
         {"WRECKED", "150 M", "", ""}},
    };
    for (const Case& c : cases) {
        const ResultSummary s = SummarizeRace(c.ending);
        EXPECT_EQ(s.cause, c.shown.cause) << c.why;
        EXPECT_EQ(s.playerTime, c.shown.playerTime) << c.why;
        EXPECT_EQ(s.challengerTime, c.shown.challengerTime) << c.why;
        EXPECT_EQ(s.margin, c.shown.margin) << c.why;
    }
}

}  // namespace
