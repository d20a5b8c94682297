#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "race/RaceRules.h"

namespace {
using namespace Controller::RaceRules;

TEST(TimerTexts, RoundSecondsAndHundredthsInsteadOfTruncating) {
    struct Case {
        float elapsed;
        const char *minutes, *seconds, *hundredths;
    } cases[] = {
        {0, "00", "00", "00"},
        {59.6f, "00", "60", "60"},     // 59.6 s rounds up to "60" seconds in minute "00"
        {5.05f, "00", "05", "05"},     // 5.05 s: 50 ms are 5 hundredths
        {61.004f, "01", "01", "00"},   // 4 ms round down to 0 hundredths
        {125.555f, "02", "06", "56"},  // 5.555 s: seconds round up, hundredths 55.5 up
        {179.98f, "02", "60", "98"},   // just before the time limit
    };
    for (const Case& c : cases) {
        TimerTexts texts = FormatTimer(c.elapsed);
        EXPECT_EQ(texts.minutes, c.minutes) << c.elapsed;
        EXPECT_EQ(texts.seconds, c.seconds) << c.elapsed;
        EXPECT_EQ(texts.milliseconds, c.hundredths) << c.elapsed;
    }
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

TEST(TimeSpanText, ShowsMinutesSecondsAndUnpaddedMilliseconds) {
    EXPECT_EQ(FormatTimeSpan(65.4321f), "01:05:432");
    EXPECT_EQ(FormatTimeSpan(5.05f), "00:05:50");
    EXPECT_EQ(FormatTimeSpan(3600.5f), "00:00:500");  // minutes wrap at an hour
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

}  // namespace
