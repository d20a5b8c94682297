/*
 * Checks the debug access to a running race: switching the bot on the player's cart on and off,
 * and describing the cart and the race camera, with the cart's state also turned into JSON.
 */
#include <nlohmann/json.hpp>

#include "cart/CartDebug.h"
#include "tests/support/game/RaceFixture.h"

TEST_F(RaceFixture, TheBotCanBeSwitchedOffAndLetsGoOfTheControls) {
    SetUpRace("ICE1");
    ASSERT_TRUE(Controller::CartDebug::SetBotEnabled(engine, true));
    PressStart();
    RunCountdown();
    RunFor(1);
    // No driving control has been pressed, so the flag comes from the bot.
    EXPECT_TRUE(cart().isDriving);
    Controller::CartDebug::SetBotEnabled(engine, false);
    EXPECT_FALSE(Controller::CartDebug::IsBotEnabled(engine));
    // Switching off has to clear the controls at once, with no step in between; a flag left set
    // would keep the cart driving with nobody at the controls.
    EXPECT_FALSE(cart().isDriving);
    EXPECT_FALSE(cart().leftSideButtonPressed);
    EXPECT_FALSE(cart().rightSideButtonPressed);
}

TEST_F(RaceFixture, TheDebugViewReportsTheCart) {
    SetUpRace("ICE1", {.partLevel = 2});
    const auto state = Controller::CartDebug::DescribePlayerCart(engine);
    ASSERT_TRUE(state.has_value());
    EXPECT_FLOAT_EQ(state->fuelLevel, cart().fuelLevel);
    EXPECT_EQ(state->wheelsTouching, 4);
    EXPECT_FALSE(state->finishLineReached);
    const auto json = Controller::CartDebug::ToJson(*state);
    // Readers of the JSON find values by these names, so renaming one fails here.
    for (const char* field :
         {"position", "velocity", "speed", "currentDurability", "fuelLevel", "isDestroyed",
          "wheelsTouching", "boostsAreActive", "boostsAreEnabled", "finishLineReached"}) {
        EXPECT_TRUE(json.contains(field)) << field;
    }
    const auto camera = Controller::CartDebug::DescribeRaceCamera(engine);
    ASSERT_TRUE(camera.has_value());
    EXPECT_EQ(camera->following, "cart_root(Clone)");
}
