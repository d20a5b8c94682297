#include "engine/physics/Rigidbody.h"
#include "tests/support/game/RaceFixture.h"

namespace {

// A race under way whose cart the test holds at a height of its choosing.
class ElevationWarning : public RaceFixture {
  protected:
    void SetUp() override {
        SetUpRace("ICE1");
        StartAndRunCountdown();
        cart().rigidBody()->SetKinematic(true);
        sceneBackgroundAlpha = race().ElevationWarningBackgroundAlpha;
    }
    // Holds the cart at height y for this many physics steps.
    void HoldAt(float y, int steps) {
        for (int i = 0; i < steps; ++i) {
            gameManager().GetRacingCartRoot()->transform().SetPosition({0, y, 20});
            Step();
        }
    }
    engine::GameObject& WarningUi() { return Ui("UnpausedUI/ElevationWarning"); }
    float BackgroundAlpha() {
        return Ui("UnpausedUI/ElevationWarning/Background").GetComponent<engine::Image>()->color.a;
    }

    float sceneBackgroundAlpha = 0;
};

TEST_F(ElevationWarning, StartsAtExactlyTwoHundredFifty) {
    HoldAt(249.99f, 5);
    EXPECT_FALSE(race().isWarningElevation);
    EXPECT_FALSE(WarningUi().activeSelf());
    HoldAt(250, 1);
    EXPECT_TRUE(race().isWarningElevation);
    EXPECT_TRUE(WarningUi().activeSelf());
}

TEST_F(ElevationWarning, FlashesAndExplodesTheCartAfterTenSecondsUp) {
    HoldAt(250, 25);  // half a second into the fade-out
    EXPECT_LT(BackgroundAlpha(), sceneBackgroundAlpha);
    HoldAt(250, 9 * 50);
    EXPECT_FALSE(cart().isDestroyed);
    HoldAt(250, 30);
    EXPECT_TRUE(cart().isDestroyed);
}

TEST_F(ElevationWarning, DroppingBelowCancelsTheExplosionAndResetsTheLook) {
    HoldAt(260, 5 * 50);  // halfway to the explosion, mid-flash
    ASSERT_TRUE(race().isWarningElevation);
    HoldAt(249, 1);
    EXPECT_FALSE(race().isWarningElevation);
    EXPECT_FALSE(WarningUi().activeSelf());
    EXPECT_EQ(BackgroundAlpha(), sceneBackgroundAlpha);
    EXPECT_EQ(Ui("UnpausedUI/ElevationWarning/Icon").GetComponent<engine::Image>()->color.a, 1);
    EXPECT_EQ(Ui("UnpausedUI/ElevationWarning/WarningText").GetComponent<engine::Text>()->color.a,
              1);
    HoldAt(100, 8 * 50);  // past the 10 s the explosion would have taken
    EXPECT_FALSE(cart().isDestroyed);
    EXPECT_FALSE(WarningUi().activeSelf());
}

}  // namespace
