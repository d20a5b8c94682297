// The drive controls as a player works them, through the real
// gravcart-driver: the keyboard's keys and the on-screen buttons under a
// mouse or a finger.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/app/DriverProcess.h"

namespace {

constexpr float kTilt = 23000;  // N·m, the cart's full tilt torque

// What the controls hold, as the cart reports it.
struct Held {
    bool isDriving = false;
    bool isBoosting = false;
    bool stopButtonPressed = false;
    float bodyTorque = 0;
};

class DrivingControls : public ::testing::Test {
  protected:
    DrivingControls() {
        driver.Ok("advance 1");
        driver.Ok("start-race ICE1");
        driver.Ok("advance 0.1");
    }

    Held Cart() {
        nlohmann::json cart = driver.Ok("cart");
        return {cart["isDriving"], cart["isBoosting"], cart["stopButtonPressed"],
                cart["bodyTorque"]};
    }
    // One command, then a frame for the cart to read it.
    void Do(const std::string& command) {
        driver.Ok(command);
        driver.Ok("advance 0.02");
    }

    DriverProcess driver;
};

void ExpectHeld(const Held& actual, const Held& expected, const std::string& why) {
    EXPECT_EQ(actual.isDriving, expected.isDriving) << why;
    EXPECT_EQ(actual.isBoosting, expected.isBoosting) << why;
    EXPECT_EQ(actual.stopButtonPressed, expected.stopButtonPressed) << why;
    EXPECT_FLOAT_EQ(actual.bodyTorque, expected.bodyTorque) << why;
}

TEST_F(DrivingControls, EachKeyChangesOnlyItsOwnControlAndHeldKeysCombine) {
    struct Case {
        const char* why;
        std::vector<std::string> keys;  // "+X" presses X, "-X" releases it
        Held held;
    } cases[] = {
        {"boost pressed and released while go is held leaves the drive on",
         {"+X", "+C", "-C"},
         {.isDriving = true}},
        {"go and boost combine", {"+X", "+C"}, {.isDriving = true, .isBoosting = true}},
        {"releasing go while boost is held keeps the boost driving",
         {"+C", "+X", "-X"},
         {.isDriving = true, .isBoosting = true}},
        {"stop pressed while go is held brakes", {"+X", "+Z"}, {.stopButtonPressed = true}},
        {"stop pressed while boost is held brakes", {"+C", "+Z"}, {.stopButtonPressed = true}},
        {"releasing stop gives the drive back to go", {"+X", "+Z", "-Z"}, {.isDriving = true}},
        {"go pressed over stop drives, and releasing it brakes again",
         {"+Z", "+X", "-X"},
         {.stopButtonPressed = true}},
        {"the later tilt key wins", {"+Left", "+Right"}, {.bodyTorque = kTilt}},
        {"releasing it tilts back the other way",
         {"+Left", "+Right", "-Right"},
         {.bodyTorque = -kTilt}},
        {"a tilt key leaves the drive alone", {"+X", "+Left", "-Left"}, {.isDriving = true}},
        {"the drive keys leave the tilt alone", {"+Right", "+Z", "-Z"}, {.bodyTorque = kTilt}},
        {"all released, nothing is held", {"+X", "+C", "+Z", "-C", "-Z", "-X"}, {}},
    };
    for (const Case& c : cases) {
        for (const std::string& key : c.keys) {
            Do(std::string("key ") + (key[0] == '+' ? "down " : "up ") + key.substr(1));
        }
        ExpectHeld(Cart(), c.held, c.why);
        // Every key up, and a fresh cart for the next case.
        for (const char* key : {"X", "C", "Z", "Left", "Right"})
            driver.Ok(std::string("key up ") + key);
        driver.Ok("start-race ICE1");
        driver.Ok("advance 0.1");
    }
}

}  // namespace
