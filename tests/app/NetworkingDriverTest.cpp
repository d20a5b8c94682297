/*
 * Checks the game's challenge client end to end: driver commands start requests, a wait lets them
 * finish, and the networking state shows what the client made of the answers. Requests run in the
 * background, so a test can look at the state before the wait to see one pending and after it to
 * see the outcome. Most tests talk to a real server process, and the last one points the game at
 * an address where nothing answers.
 */
#include <gtest/gtest.h>

#include <string>

#include "server/ChallengeUpload.h"
#include "server/Gzip.h"
#include "server/SqliteChallengeStore.h"
#include "tests/app/DriverProcess.h"
#include "tests/server/ChallengeForms.h"
#include "tests/server/HttpClient.h"
#include "tests/server/ServerProcess.h"

namespace {

// The game's challenge client through the driver, against a real server.
class NetworkingThroughTheDriver : public ::testing::Test {
  protected:
    // Declared before the driver, which needs the server's address to start. Members are destroyed
    // in reverse order, so the game also ends before its server.
    server_test::ServerProcess server;
    DriverProcess driver{{}, server.BaseUrl()};

    void SetUp() override { driver.Ok("advance 1"); }
    nlohmann::json State() { return driver.Ok("networking"); }
};

TEST_F(NetworkingThroughTheDriver, StatusCheckFindsTheServerUp) {
    auto before = State();
    EXPECT_EQ(before["isServerUp"], false);
    EXPECT_TRUE(before["challenge"].is_null());
    driver.Ok("server-status");
    EXPECT_EQ(State()["isCheckingServer"], true);
    driver.Ok("wait-http 10");
    auto after = State();
    EXPECT_EQ(after["isCheckingServer"], false);
    EXPECT_EQ(after["isServerUp"], true);
}

// A finished load with no challenge is a normal result: isLoaded turns true and the challenge
// stays null.
TEST_F(NetworkingThroughTheDriver, LoadOfATrackWithNoChallengesEndsWithNone) {
    driver.Ok("load-challenge ICE1 1");
    EXPECT_EQ(State()["isLoaded"], false);
    auto waited = driver.Ok("wait-http 10");
    EXPECT_EQ(waited["inFlight"], 0);
    auto state = State();
    EXPECT_EQ(state["isLoaded"], true);
    EXPECT_TRUE(state["challenge"].is_null());
}

TEST_F(NetworkingThroughTheDriver, ADownloadedDriversNameIsKeptAsCleanText) {
    using namespace std::string_literals;
    // Control characters are dropped but the printable rest of a terminal code stays, so ESC[2J
    // leaves "[2J". The s suffix on the second name keeps the bytes after its NUL; a plain literal
    // would end at "Nu".
    struct Row {
        const char* why;
        std::string uploaded, kept;
        std::string track;  // one challenge per track, so each load finds its row's
    } rows[] = {
        {"a terminal code and a bell", "\x1B[2J\x1B[31mRed\x07", "[2J[31mRed", "ICE1"},
        {"a NUL and line feeds", "Nu\0ll\r\n"s, "Null", "ICE2"},
        {"bytes that are not UTF-8: the lobby renames it", "Bad\xFF\xFE", "", "ICE3"},
        {"letters beyond ASCII", "B\xC3\xB8rge", "B\xC3\xB8rge", "SAND1"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        // The server now refuses such names, so they go straight into its
        // database, as an older server stored them.
        server::ChallengeUpload upload = server::ParseChallengeUpload(server_test::EncodeForm(
            server_test::MakeChallengeFields({.samples = 330, .trackId = row.track})));
        // The name has to be replaced before the challenge is put together, because the stored
        // response body is formatted from the upload as well.
        upload.username = row.uploaded;
        server::PreparedChallenge challenge{
            .trackId = upload.trackId,
            .vehiclePowerGroup = upload.vehiclePowerGroup,
            .username = upload.username,
            .bodyAfterId = server::DeflateText(server::FormatLoadResponseAfterId(upload))};
        server::SqliteChallengeStore(server.DatabasePath().string())
            .SaveAll(std::span(&challenge, 1));
        // Asking the server directly shows that it still sends the raw name, so the cleaning seen
        // below is the game's own work.
        server_test::HttpResult stored = server_test::Get(
            server.BaseUrl() + "/LoadChallenge.php?TrackID=" + row.track + "&VehiclePowerGroup=3");
        ASSERT_NE(stored.body.find(row.uploaded), std::string::npos) << "the server changed it";

        driver.Ok("load-challenge " + row.track + " 3");
        driver.Ok("wait-http 10");
        EXPECT_EQ(State()["challenge"]["playerUsername"], row.kept);
    }
}

TEST(NetworkingWithoutServer, AStatusCheckAgainstNothingLeavesTheServerDown) {
    DriverProcess driver{{}, "http://127.0.0.1:1"};
    driver.Ok("advance 1");
    driver.Ok("server-status");
    // The wait has to end on a failed connection too, with the check no longer pending.
    driver.Ok("wait-http 10");
    auto state = driver.Ok("networking");
    EXPECT_EQ(state["isCheckingServer"], false);
    EXPECT_EQ(state["isServerUp"], false);
    EXPECT_EQ(driver.Send("load-challenge ICE1")["ok"], false);
}

}  // namespace
