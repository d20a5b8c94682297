#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "cart/CartDebug.h"
#include "content/tracks/TrackDefinition.h"
#include "race/TimerController.h"
#include "tests/support/game/RaceFixture.h"

namespace {
// The level whose vehicle power is nearest the planet's typical challenger.
int LevelForPlanet(const Controller::Catalogue& c, const std::string& planet) {
    int target = 0;
    for (const auto& p : c.planets) {
        if (p->planetId == planet) target = p->avgVehiclePower;
    }
    int best = 0, bestGap = 1 << 30;
    for (int l = 0; l < static_cast<int>(c.BodyLevels.size()); ++l) {
        int power = c.BodyLevels[l]->ItemPower + c.EngineLevels[l]->ItemPower +
                    c.TireLevels[l]->ItemPower + c.AfterBurnerLevels[l]->ItemPower;
        if (std::abs(power - target) < bestGap) {
            bestGap = std::abs(power - target);
            best = l;
        }
    }
    return best;
}

std::string PlanetOf(const std::string& trackId) {
    return trackId.substr(0, trackId.find_first_of("0123456789"));
}
}  // namespace

class BotRace : public RaceFixture, public ::testing::WithParamInterface<const char*> {};

TEST_P(BotRace, TheBotReachesTheFinishOnItsPlanetsGravityInItsLane) {
    const std::string id = GetParam();
    SetUpRace(id, {.partLevel = LevelForPlanet(catalogue(), PlanetOf(id))});
    ASSERT_TRUE(Controller::CartDebug::SetBotEnabled(engine, true));
    PressStart();
    RunCountdown();
    double seconds = 0;
    float widest = 0, tilted = 0;
    // The race ends itself at the finish line (or its time limit).
    while (timer().isTiming) {
        Steps(1);
        seconds += engine::Time::fixedDeltaTime;
        widest = std::max(widest, std::fabs(body().position().x));
        tilted = std::max(tilted, std::fabs((body().rotation() * engine::Vector3::Up()).x));
    }
    const auto state = Controller::CartDebug::DescribePlayerCart(engine);
    ASSERT_TRUE(state.has_value());
    EXPECT_TRUE(state->finishLineReached) << "stopped at z " << state->position.z << " of "
                                          << content::tracks::FindBuiltInTrack(id)->finishZ;
    EXPECT_FALSE(state->isDestroyed);
    EXPECT_LT(seconds, 170) << "well inside the time limit";
    EXPECT_LT(widest, 1e-3f) << "the cart drives in the plane x = 0";
    EXPECT_LT(tilted, 1e-3f) << "and only pitches";
    if (std::getenv("GRAVCART_BOT_TIMES")) std::printf("%s: %.1f s\n", id.c_str(), seconds);
}

INSTANTIATE_TEST_SUITE_P(EveryTrack, BotRace,
                         ::testing::Values("ICE1", "ICE2", "ICE3", "SAND1", "SAND2", "SAND3",
                                           "MOON1", "MOON2", "MOON3", "POISON1", "POISON2",
                                           "POISON3", "MARS1", "MARS2", "MARS3", "RING1", "RING2",
                                           "RING3"));

TEST_F(RaceFixture, TheBotCanBeSwitchedOffAndLetsGoOfTheControls) {
    SetUpRace("ICE1");
    ASSERT_TRUE(Controller::CartDebug::SetBotEnabled(engine, true));
    PressStart();
    RunCountdown();
    RunFor(1);
    EXPECT_TRUE(cart().isDriving);
    Controller::CartDebug::SetBotEnabled(engine, false);
    EXPECT_FALSE(Controller::CartDebug::IsBotEnabled(engine));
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
    for (const char* field :
         {"position", "velocity", "speed", "currentDurability", "fuelLevel", "isDestroyed",
          "wheelsTouching", "boostsAreActive", "boostsAreEnabled", "finishLineReached"}) {
        EXPECT_TRUE(json.contains(field)) << field;
    }
    const auto camera = Controller::CartDebug::DescribeRaceCamera(engine);
    ASSERT_TRUE(camera.has_value());
    EXPECT_EQ(camera->following, "cart_root(Clone)");
}
