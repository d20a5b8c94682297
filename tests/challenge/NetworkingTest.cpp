/*
 * Tests the challenge client against a scripted loopback server, where each test picks the exact
 * reply: its body, status, delay or silence. The fixture keeps one small race and the answer
 * fields made from it, and tests alter a field, join the list and serve it. Because there is one
 * Networking instance, StartNetworking initialises it again for each server, and a test sets flags
 * only after that call. Most checks come after Settle; those made before it pin down what a call
 * does at once. The groups cover status, loading, uploading and resetting.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <string>
#include <vector>

#include "tests/challenge/ChallengeTestData.h"
#include "tests/challenge/NetworkingFixture.h"
#include "tests/engine/net/LoopbackServer.h"

using namespace Controller;
using engine::LogLevel;
using Reply = LoopbackServer::Reply;
using Received = LoopbackServer::Received;

namespace {

// Used for array fields 12 and 15 below. A load that meets it must end with no challenge and
// isLoaded false, and log an error.
const std::string kNullArray = "AAEAAAD/////AQAAAAAAAAAKCw==";

class NetworkingTest : public NetworkingFixture {
  protected:
    // Declared before the fields, which are made from it: members are initialised in this order,
    // and swapping them would read a race not yet built.
    PlayerChallenge race = challenge_test::MakeRace(40, 5);
    challenge_test::Fields fields = challenge_test::ResponseFields(race, "812");

    // A server that answers every request with this reply.
    static LoopbackServer::Handler Always(Reply reply) {
        // The reply is captured by value, so the handler can go on giving it after this function
        // has returned.
        return [reply](const Received&) { return reply; };
    }
};

// --- server status ---

TEST_F(NetworkingTest, StatusIsUpOrDownOnlyForThoseExactBodies) {
    // For a recognised body, "before" is the opposite of "after", so the check has to change the
    // flag. For other bodies the two are equal: the flag must stay put. "up\n" is run from both
    // values to show that it neither sets nor clears.
    struct Row {
        int status;
        std::string body;
        bool before, after;
    } rows[] = {
        {200, "up", false, true},    {503, "up", false, true},  // the HTTP code is not examined
        {200, "down", true, false},  {500, "down", true, false},
        {200, "up\n", false, false},                             // a trailing line break is neither
        {200, "up\n", true, true},   {200, "Up", false, false},  // case matters
        {200, "", true, true},       {404, "Not Found", true, true},
    };
    for (const Row& row : rows) {
        LoopbackServer server(Always(Reply::Text(row.body, row.status)));
        Networking& networking = StartNetworking(server.Url());
        // Set after StartNetworking, whose Initialize clears the flag.
        networking.isServerUp = row.before;
        auto check = networking.StartRoutine(networking.CheckServerStatus());
        // No frame has run yet: starting the routine already carries it to its request, so the
        // checking flag is up at once.
        EXPECT_TRUE(networking.GetIsCehckingServer());
        Settle();
        EXPECT_FALSE(check.IsRunning());
        EXPECT_FALSE(networking.isCheckingServer);
        EXPECT_EQ(networking.GetServerStatus(), row.after) << row.status << " '" << row.body << "'";
        ASSERT_EQ(server.Requests().size(), 1u);
        EXPECT_EQ(server.Requests()[0].target, "/ServerStatus.php");
    }
}

TEST_F(NetworkingTest, StatusAnswersAreLogged) {
    {
        LoopbackServer server(Always(Reply::Text("up")));
        Networking& networking = StartNetworking(server.Url());
        networking.StartRoutine(networking.CheckServerStatus());
        Settle();
        EXPECT_TRUE(Logged(LogLevel::Info, "Server is up and running."));
    }
    // The first server is gone by now, as its scope has closed; this one listens at its own
    // address, so the client is started again.
    LoopbackServer server(Always(Reply::Text("down", 503)));
    Networking& networking = StartNetworking(server.Url());
    networking.StartRoutine(networking.CheckServerStatus());
    Settle();
    EXPECT_TRUE(Logged(LogLevel::Warning, "The server is down. \nError: HTTP 503 \nText: down"));
}

TEST_F(NetworkingTest, AStatusCheckThatCannotConnectKeepsTheLastAnswer) {
    Networking& networking =
        StartNetworking("http://127.0.0.1:" + std::to_string(UnusedLoopbackPort()));
    // Differs from the false that Initialize leaves, so a true at the end can only be the kept
    // value.
    networking.isServerUp = true;
    networking.StartRoutine(networking.CheckServerStatus());
    Settle();
    EXPECT_TRUE(networking.isServerUp);
    EXPECT_FALSE(networking.isCheckingServer);
}

// --- loading a challenge ---

TEST_F(NetworkingTest, LoadAsksForTheTrackAndGroupAndMakesTheChallengeCurrent) {
    LoopbackServer server(Always(Reply::Text(challenge_test::Join(fields))));
    Networking& networking = StartNetworking(server.Url());
    networking.CallLoadChallenge("ICE1", "3");
    // The call returns before any answer is handled; the result needs frames to run.
    EXPECT_FALSE(networking.isLoaded);
    Settle();
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(server.Requests()[0].method, "GET");
    EXPECT_EQ(server.Requests()[0].target, "/LoadChallenge.php?TrackID=ICE1&VehiclePowerGroup=3");
    EXPECT_TRUE(networking.GetIsLoaded());
    PlayerChallengeRef c = networking.GetChallenge();
    ASSERT_TRUE(c);
    EXPECT_EQ(c->challengeId, "812");
    EXPECT_EQ(c->trackID, "");
    EXPECT_EQ(c->playerUsername, "Frosty Racer");
    EXPECT_EQ(c->replay->wheelPositions, race.replay->wheelPositions);
    EXPECT_TRUE(Logged(LogLevel::Info, "Challenge #812 loaded successfully."));
}

TEST_F(NetworkingTest, LoadOutcomeFollowsTheShapeOfTheAnswer) {
    // Works on a copy, so each row changes one field of an otherwise valid answer. Indexes follow
    // ResponseFields: 0 is the id, 1 to 4 are the levels, 8 to 15 the arrays, 18 the name.
    auto with = [&](size_t field, std::string text) {
        challenge_test::Fields f = fields;
        f[field] = std::move(text);
        return challenge_test::Join(f);
    };
    // Cuts or pads the list to n fields: 18 drops the driver's name, 20 adds a "more" at the end.
    auto count = [&](size_t n) {
        challenge_test::Fields f = fields;
        f.resize(n, "more");
        return challenge_test::Join(f);
    };
    // Three outcomes occur. A usable answer gives true and a challenge. An answer that means
    // "none", an HTTP error or a refused cart gives true without one. A body that cannot be read
    // as a challenge gives false without one. The HTTP 500 row carries 19 good fields, so it shows
    // that the status decides before the body, unlike in the server check. The wrong-kind row puts
    // the durability array into the boost field.
    struct Row {
        const char* why;
        Reply reply;
        bool isLoaded, hasChallenge;
    } rows[] = {
        {"19 fields", Reply::Text(count(19)), true, true},
        {"20 fields: the last is ignored", Reply::Text(count(20)), true, true},
        {"18 fields: malformed", Reply::Text(count(18)), false, false},
        {"empty body: malformed", Reply::Text(""), false, false},
        {"the failure marker as id", Reply::Text(with(0, "FailedLoadingChallenge")), true, false},
        {"the failure marker alone", Reply::Text("FailedLoadingChallenge"), true, false},
        {"HTTP 404: none for that track", Reply::Text("no challenge", 404), true, false},
        {"HTTP 500", Reply::Text(count(19), 500), true, false},
        {"an array that is not one", Reply::Text(with(10, "AAAA")), false, false},
        {"an array of the wrong kind", Reply::Text(with(13, fields[12])), false, false},
        {"an array that is null", Reply::Text(with(12, kNullArray)), false, false},
        // The race could not build the cart: the lobby races without it.
        {"a body level of 9: refused", Reply::Text(with(1, "9")), true, false},
        {"an engine level of 12: refused", Reply::Text(with(2, "12")), true, false},
        {"an afterburner level of -1: refused", Reply::Text(with(4, "-1")), true, false},
        {"a tire level of 8: the last there is", Reply::Text(with(3, "8")), true, true},
    };
    for (const Row& row : rows) {
        LoopbackServer server(Always(row.reply));
        Networking& networking = StartNetworking(server.Url());
        networking.CallLoadChallenge("ICE1", "3");
        Settle();
        EXPECT_EQ(networking.isLoaded, row.isLoaded) << row.why;
        EXPECT_EQ(networking.CurrentChallenge != nullptr, row.hasChallenge) << row.why;
    }
}

TEST_F(NetworkingTest, AChallengeWithALevelOutsideTheCatalogueIsRefusedWithAWarning) {
    // Field 2 is the engine level, and 12 lies above the highest level, 8.
    fields[2] = "12";
    LoopbackServer server(Always(Reply::Text(challenge_test::Join(fields))));
    Networking& networking = StartNetworking(server.Url());
    networking.CallLoadChallenge("ICE1", "3");
    Settle();
    EXPECT_TRUE(Logged(LogLevel::Warning,
                       "Challenge #812 has a cart level outside 0 to 8; no challenge loaded."));

    // The same for one that comes from a file.
    race.replay->configuration->TireLevel = 9;
    networking.SetChallenge(std::make_shared<PlayerChallenge>(race));
    EXPECT_TRUE(networking.isLoaded);
    EXPECT_EQ(networking.CurrentChallenge, nullptr);
}

TEST_F(NetworkingTest, TheDriversNameIsKeptCleanWhicheverWayTheChallengeCame) {
    // The length is given because the text holds a zero byte, where a plain C string would end: 4
    // + 1 + 1 + 3 + 1 + 3 = 13. The literal is split after \x07 because the E that follows is a
    // hex digit and would become part of the escape.
    fields[18] = std::string(
        "Evil\0\x1B[2J\x07"
        "Eve",
        13);
    LoopbackServer server(Always(Reply::Text(challenge_test::Join(fields))));
    Networking& networking = StartNetworking(server.Url());
    networking.CallLoadChallenge("ICE1", "3");
    Settle();
    ASSERT_NE(networking.CurrentChallenge, nullptr);
    // The three control bytes are dropped and the printable rest of the sequence stays, leaving 10
    // of the 13 characters.
    EXPECT_EQ(networking.CurrentChallenge->playerUsername, "Evil[2JEve");

    // 0xC3 opens a two-byte UTF-8 character, but a space follows instead of the second byte. Such
    // a name is emptied as a whole, not mended byte by byte.
    race.playerUsername = "Not\xC3 UTF-8";
    networking.SetChallenge(std::make_shared<PlayerChallenge>(race));
    ASSERT_NE(networking.CurrentChallenge, nullptr);
    EXPECT_EQ(networking.CurrentChallenge->playerUsername, "");
}

TEST_F(NetworkingTest, AFailedLoadIsLoggedWithItsErrorAndBody) {
    LoopbackServer server(Always(Reply::Text("no challenge", 404)));
    Networking& networking = StartNetworking(server.Url());
    networking.CallLoadChallenge("ICE1", "3");
    Settle();
    EXPECT_TRUE(Logged(LogLevel::Warning,
                       "Challenge receiving failed. \nError: HTTP 404 \nText: no challenge"));
    EXPECT_TRUE(Logged(LogLevel::Info, "There were no valid player challenges to return"));
}

TEST_F(NetworkingTest, ANullArrayIsLoggedAsAnError) {
    // Field 15 is the jump array.
    fields[15] = kNullArray;
    LoopbackServer server(Always(Reply::Text(challenge_test::Join(fields))));
    Networking& networking = StartNetworking(server.Url());
    networking.CallLoadChallenge("ICE1", "3");
    Settle();
    EXPECT_TRUE(
        Logged(LogLevel::Error, "One or more fields read from the database was null on return"));
}

TEST_F(NetworkingTest, ALoadThatTimesOutEndsWithoutAChallenge) {
    LoopbackServer server(Always(Reply::Silent()));
    Networking& networking = StartNetworking(server.Url());
    // Set before the call and kept short, because the server never answers and only the timeout
    // can end this load.
    networking.loadTimeoutSeconds = 0.2;
    networking.CallLoadChallenge("ICE1", "3");
    EXPECT_TRUE(RunUntil([&] { return networking.isLoaded; }));
    EXPECT_EQ(networking.CurrentChallenge, nullptr);
    EXPECT_TRUE(LoggedPart("Challenge receiving failed. \nError: "));
}

TEST_F(NetworkingTest, ALoadClearsThePreviousChallengeAtOnce) {
    // The silent server keeps the request open, so what is seen after the call is the call's own
    // doing and not the effect of an answer.
    LoopbackServer server(Always(Reply::Silent()));
    Networking& networking = StartNetworking(server.Url());
    networking.SetChallenge(std::make_shared<PlayerChallenge>(race));
    EXPECT_TRUE(networking.isLoaded);
    networking.CallLoadChallenge("ICE1", "3");
    EXPECT_FALSE(networking.isLoaded);
    EXPECT_EQ(networking.CurrentChallenge, nullptr);
}

TEST_F(NetworkingTest, OfTwoLoadsInFlightTheLastToFinishWins) {
    challenge_test::Fields slow = fields, fast = fields;
    slow[0] = "slow";
    fast[0] = "fast";
    LoopbackServer server([&](const Received& r) {
        // The track picks the reply: the load that starts first is held back 300 ms and so
        // finishes last.
        if (r.target.find("TrackID=ICE1") != std::string::npos) {
            return Reply::Text(challenge_test::Join(slow)).After(std::chrono::milliseconds(300));
        }
        return Reply::Text(challenge_test::Join(fast));
    });
    Networking& networking = StartNetworking(server.Url());
    networking.CallLoadChallenge("ICE1", "3");
    networking.CallLoadChallenge("ICE2", "3");
    EXPECT_TRUE(RunUntil([&] { return networking.isLoaded; }));
    EXPECT_EQ(networking.CurrentChallenge->challengeId, "fast");
    Settle();
    // The second load does not cancel the first, so the late answer replaces the challenge already
    // shown.
    EXPECT_EQ(networking.CurrentChallenge->challengeId, "slow");
}

TEST_F(NetworkingTest, QueryValuesAreUrlEncoded) {
    LoopbackServer server(Always(Reply::Text("", 404)));
    Networking& networking = StartNetworking(server.Url() + "/");  // trailing slash dropped
    // The space, "&" and "=" must arrive as %20, %26 and %3D. Unescaped, this track name would add
    // a power group of 9 to the query ahead of the real one.
    networking.CallLoadChallenge("ICE 1&VehiclePowerGroup=9", "3");
    Settle();
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(server.Requests()[0].target,
              "/LoadChallenge.php?TrackID=ICE%201%26VehiclePowerGroup%3D9&VehiclePowerGroup=3");
}

// --- uploading a race ---

TEST_F(NetworkingTest, UploadPostsTheFormAndLogsSuccess) {
    LoopbackServer server(Always(Reply::Text("913")));
    Networking& networking = StartNetworking(server.Url());
    networking.CallSaveChallenge(race, 5000);
    Settle();
    auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].target, "/SaveChallenge.php");
    auto form = challenge_test::DecodeForm(requests[0].body);
    // Two more than the 19 fields of an answer: the track at 1 and the power group at 6. That is
    // why the wheel positions sit at 12 here and at 10 in an answer.
    ASSERT_EQ(form.size(), 21u);
    EXPECT_EQ(form[0], (std::pair<std::string, std::string>{"challengeId", "1"}));
    EXPECT_EQ(form[6], (std::pair<std::string, std::string>{"replayVehiclePowerGroup", "3"}));
    EXPECT_EQ(form[12].second, race.replay->wheelPositions);
    EXPECT_EQ(form[20], (std::pair<std::string, std::string>{"replayUsername", "Frosty Racer"}));
    EXPECT_TRUE(Logged(LogLevel::Info, "Challenge recorded successfully."));
}

TEST_F(NetworkingTest, UploadSendsTheGroupOfTheVehiclePower) {
    struct Row {
        int power;
        const char* group;
    } rows[] = {
        {3750, "1"},   // last power of group 1
        {3751, "2"},   // first power of group 2
        {16000, "8"},  // last power of the top group
        {16001, "0"},  // above every band
        {0, "1"},
    };
    LoopbackServer server(Always(Reply::Text("1")));
    Networking& networking = StartNetworking(server.Url());
    // All uploads start before a frame runs, so they are in flight together and may reach the
    // server in any order.
    for (const Row& row : rows) networking.CallSaveChallenge(race, row.power);
    Settle();
    auto requests = server.Requests();
    ASSERT_EQ(requests.size(), std::size(rows));
    // Compared without regard to order, but with duplicates counted: group "1" is expected twice,
    // for powers 3750 and 0.
    std::multiset<std::string> sent, expected;
    for (const auto& r : requests) sent.insert(challenge_test::DecodeForm(r.body)[6].second);
    for (const Row& row : rows) expected.insert(row.group);
    EXPECT_EQ(sent, expected);
}

TEST_F(NetworkingTest, UploadTakesTheRecordAsItWasWhenCalled) {
    // The delay keeps the upload open while the record is changed below.
    LoopbackServer server(Always(Reply::Text("1").After(std::chrono::milliseconds(50))));
    Networking& networking = StartNetworking(server.Url());
    networking.CallSaveChallenge(race, 5000);
    race.playerUsername = "Renamed Later";
    race.trackID = "MOON3";
    // Changed in place through the pointer, so holding on to the configuration would not be
    // enough: the level must have been read during the call. Form field 2 still has to show
    // MakeRace's 3.
    race.replay->configuration->BodyLevel = 8;  // the profile's build may change meanwhile
    Settle();
    auto form = challenge_test::DecodeForm(server.Requests().at(0).body);
    EXPECT_EQ(form[1].second, "ICE1");
    EXPECT_EQ(form[2].second, "3");
    EXPECT_EQ(form[20].second, "Frosty Racer");
}

TEST_F(NetworkingTest, AFailedUploadIsLoggedWithItsErrorAndBody) {
    LoopbackServer server(Always(Reply::Text("database is locked", 500)));
    Networking& networking = StartNetworking(server.Url());
    networking.CallSaveChallenge(race, 5000);
    Settle();
    EXPECT_TRUE(Logged(LogLevel::Warning,
                       "Challenge recording failed. \nError: HTTP 500 \nText: database is locked"));
}

TEST_F(NetworkingTest, AnUploadThatCannotBeBuiltFailsOnALaterFrame) {
    LoopbackServer server(Always(Reply::Text("1")));
    Networking& networking = StartNetworking(server.Url());
    int endsAnnounced = 0;
    engine::Connection listening =
        networking.onSaveChallengeEnded.Connect([&] { ++endsAnnounced; });
    // This text cannot be read as an array, so building the form fails and there is no request to
    // send.
    race.replay->jumpConditions = "not an array";
    networking.CallSaveChallenge(race, 5000);
    EXPECT_FALSE(LoggedPart("Challenge recording failed."));
    // The end must not be announced from inside the call, or listeners would run before the caller
    // has finished its own step.
    EXPECT_EQ(endsAnnounced, 0);  // the race that asked has not yet turned its exits off
    // Frames are run directly because Settle waits for requests, and here none is in flight.
    Frames(2);
    EXPECT_EQ(endsAnnounced, 1);
    EXPECT_TRUE(LoggedPart("Challenge recording failed. \nError: replay array text"));
    EXPECT_TRUE(server.Requests().empty());
}

// --- state ---

TEST_F(NetworkingTest, InitializeClearsEveryFlagAndTheChallenge) {
    // Nothing is sent in this test, so the address is only stored and no server needs to listen
    // there.
    Networking& networking = StartNetworking("http://127.0.0.1:1");
    networking.SetChallenge(std::make_shared<PlayerChallenge>(race));
    networking.isServerUp = true;
    networking.isCheckingServer = true;
    // SetChallenge has raised isLoaded and the other two flags were raised by hand, so each has
    // something to clear. The address comes out the same because the engine's settings have not
    // changed.
    networking.Initialize();
    EXPECT_EQ(networking.CurrentChallenge, nullptr);
    EXPECT_FALSE(networking.isLoaded);
    EXPECT_FALSE(networking.isServerUp);
    EXPECT_FALSE(networking.isCheckingServer);
    EXPECT_EQ(networking.baseAddress, "http://127.0.0.1:1");
}

TEST_F(NetworkingTest, ResetIsLoadedKeepsTheChallengeAndResetNetworkingDropsIt) {
    Networking& networking = StartNetworking("http://127.0.0.1:1");
    networking.SetChallenge(std::make_shared<PlayerChallenge>(race));
    networking.ResetIsLoaded();
    EXPECT_FALSE(networking.isLoaded);
    // ResetIsLoaded lowers only the flag, so a false isLoaded does not prove that there is no
    // challenge. Dropping the challenge takes ResetNetworking.
    EXPECT_NE(networking.CurrentChallenge, nullptr);
    networking.ResetNetworking();
    EXPECT_EQ(networking.CurrentChallenge, nullptr);
}

}  // namespace
