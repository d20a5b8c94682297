// The player's cart and the ground of the track, played through the real
// gravcart-driver: hard landings, and carts that leave the track.
#include <gtest/gtest.h>

#include <string>

#include "tests/app/DriverProcess.h"

namespace {
constexpr const char* kStartButton = "RacingCanvas/LoadingScreen/Background/StartRaceButton";

class CartOnTrack : public ::testing::Test {
  protected:
    CartOnTrack() { driver.Ok("advance 1"); }

    nlohmann::json Cart() { return driver.Ok("cart"); }
    // Presses start 2.1 s after the set-up and runs the 3 s countdown to "GO".
    void StartRaceAlone(const std::string& track) {
        driver.Ok("start-race " + track);
        driver.Ok("advance 2.1");
        driver.Ok("click " + std::string(kStartButton));
        driver.Ok("advance 3.1");
        ASSERT_TRUE(driver.Ok("race")["isTiming"]);
    }

    DriverProcess driver;
};
}  // namespace

TEST_F(CartOnTrack, ABoostedUpsideDownLandingStaysOnTheGroundAndCostsDurability) {
    StartRaceAlone("ICE1");
    const float fresh = Cart()["currentDurability"];
    // Drive, jump, tip over backwards in the air and boost into the ground.
    const char* keys[] = {"key down X",   "advance 1.5",  "key up X",     "key down Space",
                          "advance 0.01", "key up Space", "advance 0.05", "key down Left",
                          "advance 0.05", "key up Left",  "key down C",   "advance 1.0",
                          "key up C",     "advance 4.8"};
    for (const char* line : keys) driver.Ok(line);
    nlohmann::json cart = Cart();
    const float z = cart["position"][2], y = cart["position"][1];
    EXPECT_GT(z, 100) << "the drive got as far as the hill";
    EXPECT_GT(y, 0.5f) << "the ground near z " << z << " is at about 0.8";
    EXPECT_LT(y, 3.0f);
    EXPECT_LT(cart["currentDurability"].get<float>(), fresh - 500) << "the landing was felt";
}
