/*
 * Presses one main menu button in a game connected to a real challenge server and reads from the
 * "menu" answer whether virtual players are running and how many have started. The server gets its
 * challenge first, then settings.ini is written, and only then does the game start. The
 * load_test_players setting alone decides whether the button does anything.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/app/DriverProcess.h"
#include "tests/server/ChallengeForms.h"
#include "tests/server/HttpClient.h"
#include "tests/server/ServerProcess.h"
#include "tests/support/TempFolder.h"

namespace {

const std::string kBufferButton = "MainMenuCanvas/Background/Buttons/BufferButton";

// The main menu's "BufferButton" against a real server that holds the
// start-up challenge (track ICE1, group 1).
class BufferButton : public ::testing::Test {
  protected:
    void SetUp() override {
        server_test::HttpResult stored = server_test::PostForm(
            server.BaseUrl() + "/SaveChallenge.php",
            server_test::EncodeForm(server_test::MakeChallengeFields(
                {.samples = 330, .trackId = "ICE1", .vehiclePowerGroup = 1})));
        // A fatal failure in SetUp keeps the test body from running, so no game is started against
        // an empty server.
        ASSERT_EQ(stored.status, 200) << stored.body;
    }

    // A game whose settings.ini holds `extraSettings` beside the server.
    DriverProcess& StartGame(const std::string& extraSettings) {
        std::ofstream(folder.path() / "settings.ini")
            << "challenge_server_url = " << server.BaseUrl() << "\n"
            << extraSettings;
        // The settings file is closed by now, as its stream was a temporary, so the game finds it
        // complete.
        driver.emplace(folder.path());
        driver->Ok("advance 1");
        return *driver;
    }
    // Presses the button and runs past the start-up load and 2 s of game.
    void PressAndRun() {
        driver->Ok("click " + kBufferButton);
        // Waits for outstanding requests in real time; "advance" then moves only the game's clock.
        driver->Ok("wait-http 10");
        driver->Ok("advance 2");
    }
    nlohmann::json VirtualPlayers() { return driver->Ok("menu")["virtualPlayers"]; }

    server_test::ServerProcess server;
    test_support::TempFolder folder{"buffer"};
    // Declared last, so it is destroyed first: the game ends before its folder and its server go.
    // Empty until StartGame(), which must run before the helpers that use it.
    std::optional<DriverProcess> driver;
};

TEST_F(BufferButton, DoesNothingInAPlayersGame) {
    StartGame("");
    PressAndRun();
    EXPECT_EQ(VirtualPlayers(), (nlohmann::json{{"running", false}, {"started", 0}}));
}

TEST_F(BufferButton, StartsAndStopsTheLoadTestsVirtualPlayers) {
    DriverProcess& game = StartGame("load_test_players = 2.5\n");
    PressAndRun();
    // A fractional setting still starts whole players: 2.5 gives three.
    EXPECT_EQ(VirtualPlayers(), (nlohmann::json{{"running", true}, {"started", 3}}));
    // The same button works as a switch, so a second press stops the run.
    game.Ok("click " + kBufferButton);
    EXPECT_EQ(VirtualPlayers()["running"], false);
}

}  // namespace
