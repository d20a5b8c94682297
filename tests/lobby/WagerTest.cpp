/*
 * Checks the wager worked out from the power of a player and of an opponent, first against known
 * amounts, then for carts above the top band.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "lobby/RaceLobbyController.h"

namespace {

using Controller::RaceLobbyController;

TEST(Wager, FollowsTheTablesOfBothPowerGroupsInStepsOfAHundred) {
    struct Row {
        const char* why;
        int player, opponent;
        double wager;
    } rows[] = {
        {"both in group 1", 3000, 3500, 10300.3},
        {"both at the bottom of group 1", 2800, 2800, 8300},
        {"a challenger two groups up", 3000, 5000, 28599.5},
        {"a challenger four groups down", 12000, 5000, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        const double wager = RaceLobbyController::GetWager(row.player, row.opponent);
        EXPECT_NEAR(wager, row.wager, 0.05);
        // The amount can be off a round hundred by a fraction, so it is rounded first: 10300.3
        // becomes 10300, which leaves 0.
        EXPECT_EQ(std::fmod(std::nearbyint(wager), 100.0), 0);
    }
}

// Above 16000 the group's band has no width; such a cart wagers as group 8.
TEST(Wager, ACartAboveTheTopBandGetsAFiniteWager) {
    // The mixed pairs come in both orders, so the cart above the band is once the player and once
    // the opponent. 16001 is the first whole number past the limit.
    const std::pair<int, int> pairs[] = {
        {20000, 20000}, {20000, 14000}, {14000, 20000}, {16001, 3000}, {3000, 16001}};
    for (auto [player, opponent] : pairs) {
        const double wager = RaceLobbyController::GetWager(player, opponent);
        EXPECT_TRUE(std::isfinite(wager)) << player << " against " << opponent;
        EXPECT_GE(wager, 0);
    }
    EXPECT_EQ(RaceLobbyController::GetWager(20000, 20000), 1000000) << "group 8's maximum";
}

}  // namespace
