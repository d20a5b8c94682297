/*
 * Checks the command language of the driver itself: what it answers to bad lines, object lookups,
 * keys, log requests, name filtering and quitting. Each test gets its own process and data folder
 * from the fixture, which first advances the game by one second.
 */
#include <gtest/gtest.h>

#include "tests/app/DriverProcess.h"

namespace {

class Driver : public ::testing::Test {
  protected:
    void SetUp() override { driver.Ok("advance 1"); }
    DriverProcess driver;
};

TEST_F(Driver, BadInputIsAnsweredWithAnErrorAndNeverStopsTheDriver) {
    const char* badLines[] = {
        "fly to the moon",   // unknown command
        "advance",           // missing argument
        "advance soon",      // not a number
        "advance -1",        // negative time
        "place-cart 1",      // missing distance
        "place-cart 1 1e9",  // beyond any track
        "place-cart 1 10",   // no race yet
        "advance 1e400",     // out of range
        "advance nan",
        "key sideways X",
        "key down Q",
        "pointer wave MainMenuCanvas",
        "mouse wave MainMenuCanvas",
        "mouse down No/Such/Thing",
        "finger down 12 MainMenuCanvas/Title",
        "finger down 0",
        "click Nowhere/At/All",
        "click MainMenuCanvas/Title",  // not a button
        "type MainMenuCanvas/Title hello",
        "find",
        "log many",
        "scene now",
        "\xff\xfe garbage \x01",
    };
    // Send is used because Ok would fail the test on the very refusal expected here. One process
    // takes all the lines in turn, so each also proves that the line before did not stop it.
    for (const char* line : badLines) {
        auto answer = driver.Send(line);
        ASSERT_TRUE(answer.is_object()) << line;
        EXPECT_EQ(answer["ok"], false) << line;
        EXPECT_TRUE(answer["error"].is_string() && !answer["error"].get<std::string>().empty())
            << line;
    }
    // After all the refusals the driver still answers, and none of the lines has left the main
    // menu.
    EXPECT_EQ(driver.Ok("scene")["scene"], "MainMenu");
}

TEST_F(Driver, FindDescribesObjectsAndTheirWidgets) {
    auto title = driver.Ok("find MainMenuCanvas/Title");
    EXPECT_EQ(title["exists"], true);
    EXPECT_EQ(title["active"], true);
    EXPECT_EQ(title["text"], "GRAVCART");
    auto hidden = driver.Ok("find LoadingCanvas/LoadingScreen/Background/Slider");
    // An inactive object is still found and still reports its widget's value.
    EXPECT_EQ(hidden["active"], false);
    EXPECT_TRUE(hidden.contains("value"));
    EXPECT_EQ(driver.Ok("find No/Such/Thing")["exists"], false);
}

TEST_F(Driver, KeysAndLogAnswer) {
    driver.Ok("key down X");
    driver.Ok("key up X");
    auto lines = driver.Ok("log 5")["lines"];
    EXPECT_TRUE(lines.is_array());
    // The argument is an upper limit; fewer lines are accepted.
    EXPECT_LE(lines.size(), 5u);
}

TEST_F(Driver, FilterAnswersWhatTheGameManagersNameFilterMakesOfAText) {
    const struct {
        const char* text;
        const char* output;
        bool dirty;
    } cases[] = {
        {"fuuuuck off", "******* off", true},
        {"5h1t", "****", true},
        {"Zoë Ñandú", "Zoë Ñandú", false},
        {"", "", false},
    };
    // Masking keeps the length: the seven letters of the first word become seven stars, and the
    // text after it stays.
    for (const auto& c : cases) {
        auto answer = driver.Ok(std::string("filter ") + c.text);
        EXPECT_EQ(answer["output"], c.output) << c.text;
        EXPECT_EQ(answer["dirty"], c.dirty) << c.text;
    }
}

TEST_F(Driver, QuitSavesAndExitsCleanly) {
    driver.Ok("quit");
    // Zero means a normal exit, since Finish returns -1 for a process ended by a signal.
    EXPECT_EQ(driver.Finish(), 0);
}

}  // namespace
