// The hub's controller on the real game, for what a player cannot reach by
// pressing: other screen shapes and a series counted past its end.
#include <gtest/gtest.h>

#include "engine/ui/Widgets.h"
#include "planets/PlanetHubController.h"
#include "tests/support/game/GameFixture.h"

namespace {

class PlanetHub : public GameFixture {
  protected:
    // Looks the controller up afresh on each call, so no test keeps a reference to it.
    Controller::PlanetHubController& Hub() {
        return engine::RequireComponent<Controller::PlanetHubController>(
            engine.RequirePath("PlanetHubSceneObjects/EventSystem"));
    }
};

TEST_F(PlanetHub, ChoosesTheSixteenByNineBackgroundOnlyForScreensOfThatShape) {
    struct Row {
        int width, height;
        bool is16x9;
    };
    // 1920/1080 and 1280/720 are both 1.78, which is 16:9. The other two miss it on either side:
    // 2340/1080 is 2.17, wider, and 1024/768 is 1.33, narrower.
    for (const Row& row : {Row{1920, 1080, true}, Row{1280, 720, true}, Row{2340, 1080, false},
                           Row{1024, 768, false}}) {
        SCOPED_TRACE(std::to_string(row.width) + "x" + std::to_string(row.height));
        Hub().ChooseBackground(row.width, row.height);
        EXPECT_EQ(Hub().Background16x9->activeSelf(), row.is16x9);
        // The two backgrounds must swap: with both active or both inactive, one of these checks
        // fails.
        EXPECT_EQ(Hub().Background->activeSelf(), !row.is16x9);
    }
}

TEST_F(PlanetHub, ASeriesCountedPastItsFiveRacesStartsAgainFromNothing) {
    // Each starting value differs from the one expected afterwards, so a call that changed nothing
    // would fail every check on the player.
    player().isChallengingFinalBoss = false;
    player().finalBossRacesCompleted = 6;
    player().finalBossWins = 2;
    Hub().UpdateFinalBossUI();
    EXPECT_TRUE(player().isChallengingFinalBoss);
    EXPECT_EQ(player().finalBossRacesCompleted, 0);
    EXPECT_EQ(player().finalBossWins, 0);
    EXPECT_EQ(
        engine::RequireComponent<engine::Text>(Hub().FinalBossUI->RequireChild("RaceCounter")).text,
        "0 / 5");
    // With the wins back at 0, all three stars must show the loss sprite, including any the 2
    // earlier wins might have filled.
    for (const char* star : {"Star1", "Star2", "Star3"})
        EXPECT_EQ(
            engine::RequireComponent<engine::Image>(Hub().FinalBossUI->RequireChild(star)).sprite,
            Hub().LossSprite.sprite);
}

}  // namespace
