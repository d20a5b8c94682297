/*
 * Runs the challenge client against a real server process and checks whole round trips: status,
 * upload, download, refusal and lost connection. Each test connects through StartNetworking,
 * starts requests, and calls Settle before it looks at the results, because answers only arrive
 * while frames run. Results are read from the client's public state and from its log lines. A
 * second fixture starts the server with a self-signed certificate to see the client turn it down.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "tests/challenge/ChallengeTestData.h"
#include "tests/challenge/NetworkingFixture.h"
#include "tests/server/ServerProcess.h"

// The challenge client against the real gravcart-server on loopback.

using namespace Controller;
using engine::LogLevel;

namespace {

// The server is a member, so it is running before the test body and each test has a process of its
// own. Connect must come first in a test: it writes the server's address to the settings and
// initialises the client.
class NetworkingServerTest : public NetworkingFixture {
  protected:
    server_test::ServerProcess server;

    Networking& Connect() { return StartNetworking(server.BaseUrl()); }
};

TEST_F(NetworkingServerTest, TheServerReportsItselfUp) {
    Networking& networking = Connect();
    networking.StartRoutine(networking.CheckServerStatus());
    Settle();
    EXPECT_TRUE(networking.isServerUp);
    EXPECT_TRUE(Logged(LogLevel::Info, "Server is up and running."));
}

TEST_F(NetworkingServerTest, AnUploadedRaceComesBackAsTheSameChallenge) {
    // A full-length race: 180 s of physics steps, about 1.3 MB of arrays.
    PlayerChallenge race = challenge_test::MakeRace(9300, 11, "SAND2", "Dune Runner");
    // Both values are set apart from the arrays so that the round trip has something to lose: the
    // time is compared as an exact float below, and a dropped flag would come back false.
    race.replay->time = 179.96f;
    race.replay->getsDestroyed = true;
    Networking& networking = Connect();

    // Upload: power 6000 is group 3.
    networking.CallSaveChallenge(race, 6000);
    Settle();
    // Stops here if the upload failed, since the download below would then have nothing to find.
    // The server's own log is printed as the reason.
    ASSERT_TRUE(Logged(LogLevel::Info, "Challenge recorded successfully.")) << server.Log();

    // Download it for the same track and group.
    networking.CallLoadChallenge("SAND2", "3");
    Settle();
    // isLoaded only says that the load has ended, which is also true when no challenge was found;
    // the pointer is therefore checked separately.
    ASSERT_TRUE(networking.isLoaded);
    PlayerChallengeRef loaded = networking.CurrentChallenge;
    ASSERT_TRUE(loaded) << server.Log();
    EXPECT_EQ(loaded->playerUsername, "Dune Runner");
    // The track is not among the 19 fields of an answer, so a downloaded challenge has none.
    EXPECT_EQ(loaded->trackID, "");
    const Replay& got = *loaded->replay;
    const Replay& sent = *race.replay;
    EXPECT_EQ(got.rootPositions, sent.rootPositions);
    EXPECT_EQ(got.rootRotations, sent.rootRotations);
    EXPECT_EQ(got.wheelPositions, sent.wheelPositions);
    EXPECT_EQ(got.wheelXRotations, sent.wheelXRotations);
    EXPECT_EQ(got.durabilityConditions, sent.durabilityConditions);
    EXPECT_EQ(got.boostConditions, sent.boostConditions);
    EXPECT_EQ(got.streamConditions, sent.streamConditions);
    EXPECT_EQ(got.jumpConditions, sent.jumpConditions);
    EXPECT_EQ(got.time, 179.96f);
    EXPECT_TRUE(got.getsDestroyed);
    // Dereferenced to compare the levels and materials; the two pointers themselves differ.
    EXPECT_EQ(*got.configuration, *sent.configuration);
    EXPECT_TRUE(
        Logged(LogLevel::Info, "Challenge #" + loaded->challengeId + " loaded successfully."));
}

TEST_F(NetworkingServerTest, AChallengeIsFoundOnlyUnderItsTrackAndGroup) {
    Networking& networking = Connect();
    networking.CallSaveChallenge(challenge_test::MakeRace(330, 2, "MOON1"), 16001);  // group 0
    Settle();
    struct Row {
        const char* track;
        const char* group;
        bool found;
    } rows[] = {
        {"MOON1", "0", true},
        {"MOON1", "8", false},
        {"MOON2", "0", false},
    };
    // The row that finds the challenge runs first, so the later rows also need each load to drop
    // the challenge before it. isLoaded must be true in all three, found or not.
    for (const Row& row : rows) {
        networking.CallLoadChallenge(row.track, row.group);
        Settle();
        EXPECT_TRUE(networking.isLoaded) << row.track << " " << row.group;
        EXPECT_EQ(networking.CurrentChallenge != nullptr, row.found)
            << row.track << " " << row.group;
    }
}

TEST_F(NetworkingServerTest, AnEmptyStoreAnswersNoChallengeAndTheLoadEnds) {
    Networking& networking = Connect();
    networking.CallLoadChallenge("ICE1", "1");
    Settle();
    EXPECT_TRUE(networking.isLoaded);
    EXPECT_EQ(networking.CurrentChallenge, nullptr);
    // The warning is put together from the HTTP status and the body of the server's answer.
    EXPECT_TRUE(Logged(LogLevel::Warning,
                       "Challenge receiving failed. \nError: HTTP 404 \nText: no challenge for "
                       "this track and group"));
    EXPECT_TRUE(Logged(LogLevel::Info, "There were no valid player challenges to return"));
}

TEST_F(NetworkingServerTest, ARaceNoCartCouldDriveIsRefusedWithTheServersReason) {
    PlayerChallenge race = challenge_test::MakeRace(1302, 4, "MARS1");
    // MakeRace gives 1302 samples a race time of about 20 s, so half of it is the 10 s named in
    // the server's reason below. The arrays are left alone; only the time no longer fits them.
    race.replay->time /= 2;
    Networking& networking = Connect();
    int ended = 0;
    engine::Connection counting = networking.onSaveChallengeEnded.Connect([&] { ++ended; });

    networking.CallSaveChallenge(race, 3000);
    Settle();
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(networking.lastSaveResponse.status, 422);
    const std::string reason = "replayTime 10 s does not fit 1302 samples of 0.02 s";
    EXPECT_EQ(networking.lastSaveResponse.body, reason);
    EXPECT_TRUE(Logged(LogLevel::Warning,
                       "Challenge recording failed. \nError: HTTP 422 \nText: " + reason));

    // The next, honest upload is stored and says so.
    networking.CallSaveChallenge(challenge_test::MakeRace(1302, 4, "MARS1"), 3000);
    Settle();
    EXPECT_EQ(networking.lastSaveResponse.status, 200);
    EXPECT_TRUE(networking.lastSaveResponse.success);
}

TEST_F(NetworkingServerTest, AStoppedServerFailsLoadsAndLeavesTheStatusAsItWas) {
    Networking& networking = Connect();
    networking.StartRoutine(networking.CheckServerStatus());
    Settle();
    // The flag has to be true before the server goes away; otherwise the check at the end could
    // not tell a kept answer from the initial false.
    ASSERT_TRUE(networking.isServerUp);
    server.Kill();

    networking.StartRoutine(networking.CheckServerStatus());
    networking.CallLoadChallenge("ICE1", "1");
    networking.CallSaveChallenge(challenge_test::MakeRace(), 3000);
    Settle();
    // A check that gets no answer says nothing about the status, so the flag keeps its last value.
    // The load, in contrast, must end, or whoever waits for isLoaded would wait for good.
    EXPECT_TRUE(networking.isServerUp);
    EXPECT_TRUE(networking.isLoaded);
    EXPECT_EQ(networking.CurrentChallenge, nullptr);
    // Only the fixed start is matched, because the rest is the connection error's own text.
    EXPECT_TRUE(LoggedPart("Challenge receiving failed. \nError: "));
    EXPECT_TRUE(LoggedPart("Challenge recording failed. \nError: "));
}

// The server over HTTPS with a certificate that nobody trusts.
class NetworkingUntrustedServerTest : public NetworkingFixture {
  protected:
    // The base SetUp runs first to put the data folder in place. The server can start only after
    // the key and certificate exist, which is why it is an optional filled here and not a plain
    // member.
    void SetUp() override {
        NetworkingFixture::SetUp();
        std::string key = (folder / "key.pem").string(), cert = (folder / "cert.pem").string();
        std::string make =
            "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 "
            "-keyout " +
            key + " -out " + cert + " >/dev/null 2>&1";
        // The skip returns from SetUp with the server still empty. GoogleTest then leaves out the
        // test body, so its use of the optional is not reached.
        if (std::system(make.c_str()) != 0) GTEST_SKIP() << "openssl could not make a certificate";
        server_test::ServerProcessSettings settings;
        settings.extraArguments = {"--cert", cert, "--key", key};
        server.emplace(settings);
    }

    std::optional<server_test::ServerProcess> server;
};

TEST_F(NetworkingUntrustedServerTest, IsNeverTrustedWithAChallenge) {
    // Makes sure the server really speaks HTTPS; over plain HTTP the rest would not test the
    // certificate at all.
    ASSERT_EQ(server->BaseUrl().rfind("https://", 0), 0u);
    Networking& networking = StartNetworking(server->BaseUrl());
    networking.StartRoutine(networking.CheckServerStatus());
    networking.CallLoadChallenge("ICE1", "1");
    Settle();
    EXPECT_FALSE(networking.isServerUp);
    EXPECT_TRUE(networking.isLoaded);
    EXPECT_EQ(networking.CurrentChallenge, nullptr);
    EXPECT_TRUE(LoggedPart("certificate")) << "the load failure names the certificate";
}

}  // namespace
