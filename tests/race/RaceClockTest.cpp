#include <cmath>

#include "tests/support/game/RaceFixture.h"

namespace {

using RaceClock = RaceFixture;

TEST_F(RaceClock, StartsOneStepAfterTheCountdownCrossesZero) {
    SetUpRace("ICE1");
    Click("LoadingScreen/Background/StartRaceButton");
    EXPECT_TRUE(timer().isCountingDown);
    EXPECT_FALSE(race().isAwaitingStart);

    // Count down: the text follows the time left, "3" to "1".
    std::string shown;
    std::vector<std::string> sequence;
    while (timer().countDownTimer > 0) {
        Step();
        std::string text = TextOf("UnpausedUI/Countdown");
        if (text != shown) sequence.push_back(shown = text);
        ASSERT_FALSE(timer().isTiming);
    }
    EXPECT_EQ(sequence, (std::vector<std::string>{"3", "2", "1"}));
    EXPECT_TRUE(timer().isCountingDown);

    // The step after the crossing says "GO" and starts the clock, which
    // first moves in the step after that.
    Step();
    EXPECT_EQ(TextOf("UnpausedUI/Countdown"), "GO");
    EXPECT_FALSE(timer().isCountingDown);
    EXPECT_TRUE(timer().isTiming);
    EXPECT_EQ(timer().elapsedTime, 0);
    Step();
    EXPECT_FLOAT_EQ(timer().elapsedTime, engine::Time::fixedDeltaTime);

    // A second after "GO" the countdown goes; the clock shows on.
    engine.Advance(1.05);
    EXPECT_FALSE(Ui("UnpausedUI/Countdown").activeSelf());
    EXPECT_TRUE(Ui("UnpausedUI/Timer").activeSelf());
    EXPECT_EQ(TextOf("UnpausedUI/Timer/Seconds"), timer().seconds);
}

TEST_F(RaceClock, EndsTheRaceAfterThreeMinutesOfRaceTime) {
    SetUpRace("ICE1");
    StartAndRunCountdown();
    engine.Advance(179.9);
    EXPECT_TRUE(timer().isTiming);
    EXPECT_FALSE(race().overTimeLimit);
    engine.Advance(0.2);
    EXPECT_TRUE(race().overTimeLimit);
    EXPECT_FALSE(timer().isTiming);
    // Alone, the race is won all the same.
    ASSERT_TRUE(race().shownResult);
    EXPECT_EQ(race().shownResult->condition, "NoChallenger");
    // The clock keeps its last value for the result and the display.
    EXPECT_GE(timer().elapsedTime, 180);
    EXPECT_LT(timer().elapsedTime, 180.05);
    EXPECT_EQ(TextOf("UnpausedUI/Timer/Minutes"), "03");
}

}  // namespace
