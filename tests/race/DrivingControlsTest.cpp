// The drive controls as a player works them, through the real
// gravcart-driver: the keyboard's keys and the on-screen buttons under a
// mouse or a finger.
#include <gtest/gtest.h>

#include <algorithm>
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

// One pointer action on a control, and what the cart holds after it.
TEST_F(DrivingControls, AControlLooksHeldWhileItsKeyHoldsIt) {
    const char* controls[] = {"StopButton", "GoButton",    "BoostButton",
                              "LeftButton", "RightButton", "JumpButton"};
    auto expectLit = [&](std::vector<std::string> lit, const std::string& why) {
        for (const char* control : controls) {
            const bool expected = std::find(lit.begin(), lit.end(), control) != lit.end();
            EXPECT_EQ(driver.Ok(std::string("find RacingCanvas/UnpausedUI/Buttons/") +
                                control)["heldByKey"],
                      expected)
                << why << ": " << control;
        }
    };
    Do("key down X");
    Do("key down Left");
    expectLit({"GoButton", "LeftButton"}, "go and left held");
    Do("key up X");
    expectLit({"LeftButton"}, "go let go");
    // The next race's cart has seen no key go down: nothing is lit.
    driver.Ok("start-race ICE1");
    driver.Ok("advance 0.1");
    expectLit({}, "a new race");
}

struct Step {
    const char* action;   // "mouse down", "finger move 1", ...
    const char* control;  // the control it acts on; none for "mouse away"
    Held held;
    std::vector<std::string> looksPressed;  // exactly these controls look pressed
};

// The start button pressed: the loading screen no longer covers the controls.
class PointerControls : public DrivingControls {
  protected:
    PointerControls() {
        driver.Ok("advance 2.05");
        driver.Ok("click RacingCanvas/LoadingScreen/Background/StartRaceButton");
        driver.Ok("advance 0.02");
    }
    void Play(const std::vector<Step>& steps) {
        for (const Step& step : steps) {
            std::string command = step.action;
            if (*step.control) command += " " + Path(step.control);
            Do(command);
            const std::string why = std::string(step.action) + " " + step.control;
            ExpectHeld(Cart(), step.held, why);
            for (const char* control : {"StopButton", "GoButton", "BoostButton", "LeftButton",
                                        "RightButton", "JumpButton"}) {
                const bool expected = std::find(step.looksPressed.begin(), step.looksPressed.end(),
                                                control) != step.looksPressed.end();
                EXPECT_EQ(driver.Ok("find " + Path(control))["pressed"], expected)
                    << why << ": " << control;
            }
        }
    }
    static std::string Path(const std::string& control) {
        return "RacingCanvas/UnpausedUI/Buttons/" + control;
    }
};

TEST_F(PointerControls, AMouseHoldsAControlOnlyWhileItsButtonIsDownOverIt) {
    Play({
        {"mouse move", "GoButton", {}, {}},  // hovering does not drive
        {"mouse move", "BoostButton", {}, {}},
        {"mouse down", "GoButton", {.isDriving = true}, {"GoButton"}},
        {"mouse move", "BoostButton", {.isDriving = true, .isBoosting = true}, {"BoostButton"}},
        {"mouse up", "BoostButton", {}, {}},
        {"mouse down", "RightButton", {.bodyTorque = kTilt}, {"RightButton"}},
        {"mouse away", "", {}, {}},  // leaving the window lets go
    });
}

TEST_F(PointerControls, AFingerHoldsWhatItTouchesAndSlidesOnTo) {
    Play({
        {"finger down 0", "GoButton", {.isDriving = true}, {"GoButton"}},
        {"finger down 1",
         "LeftButton",
         {.isDriving = true, .bodyTorque = -kTilt},
         {"GoButton", "LeftButton"}},
        {"finger move 1",
         "RightButton",
         {.isDriving = true, .bodyTorque = kTilt},
         {"GoButton", "RightButton"}},
        {"finger up 1", "RightButton", {.isDriving = true}, {"GoButton"}},
        {"finger up 0", "GoButton", {}, {}},
    });
}

}  // namespace
