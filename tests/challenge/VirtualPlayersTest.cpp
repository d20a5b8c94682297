#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "challenge/FakeNetworking.h"
#include "challenge/FakeUser.h"
#include "core/GameManager.h"
#include "tests/challenge/ChallengeTestData.h"
#include "tests/challenge/NetworkingFixture.h"
#include "tests/server/ServerProcess.h"

// The game manager's virtual players against the real gravcart-server on
// loopback, in game time: minutes of waits run in moments.

using namespace Controller;
using Kind = FakeRequestEnd::Kind;

namespace {

TEST(FakeNetworkingGroups, HaveTheirOwnBandsAtBothEnds) {
    struct Row {
        int power, group;
    } rows[] = {
        {2799, 0},                                                  // below the first band
        {2800, 1},                                                  // its first power
        {3400, 1},                                                  // what virtual players report
        {3750, 1},  {3751, 2}, {13650, 7}, {13651, 8}, {15999, 8},  // the last of group 8
        {16000, 9},                                                 // a group of its own
        {16001, 0},                                                 // above every band
    };
    for (const Row& row : rows)
        EXPECT_EQ(FakeNetworking::GetVehiclePowerGroup(row.power), row.group) << row.power;
}

class VirtualPlayersTest : public NetworkingFixture {
  protected:
    void SetUp() override {
        NetworkingFixture::SetUp();
        networking = &StartNetworking(server.BaseUrl());
        gameManager = &scene->CreateRoot("GAMEMANAGER").AddComponent<GameManager>(catalogue);
    }

    // A race on the start-up's track and group, so that players can start.
    void StoreStartUpChallenge() {
        networking->CallSaveChallenge(challenge_test::MakeRace(360, 3, "ICE1"), 3000);
        Settle();
        ASSERT_TRUE(LoggedPart("Challenge recorded successfully.")) << server.Log();
    }

    // Runs `seconds` of game time in frames, requests completing as they go.
    void Run(double seconds) {
        const double end = engine.time().time + seconds;
        while (engine.time().time < end) {
            http.WaitForActivity(std::chrono::milliseconds(1));
            Frames(1);
        }
    }
    // Runs until `done`, at most `seconds` of game time; whether it came.
    bool RunUntil(const std::function<bool()>& done, double seconds) {
        const double end = engine.time().time + seconds;
        while (!done() && engine.time().time < end) Run(1.0 / 60);
        return done();
    }

    size_t VirtualPlayers() { return engine.FindGameObjectsWithTag(kVirtualPlayerTag).size(); }
    size_t Count(Kind kind) const {
        return static_cast<size_t>(std::count_if(requests.begin(), requests.end(),
                                                 [kind](auto& r) { return r.kind == kind; }));
    }
    size_t ServerLoads() const {
        std::string log = server.Log();
        size_t n = 0;
        for (size_t at = 0; (at = log.find("path=/LoadChallenge.php", at)) != std::string::npos;
             ++at)
            ++n;
        return n;
    }

    server_test::ServerProcess server;
    Catalogue catalogue;
    Networking* networking = nullptr;
    GameManager* gameManager = nullptr;
    std::vector<FakeRequestEnd> requests;
    engine::Connection recording = FakeNetworking::onRequestEnded.Connect(
        [this](const FakeRequestEnd& end) { requests.push_back(end); });
};

TEST_F(VirtualPlayersTest, StartingTwiceStartsOneSimulation) {
    StoreStartUpChallenge();
    gameManager->StartBuffer();
    gameManager->StartBuffer();
    Run(2);  // a virtual player's first request comes 3 s after it starts at the earliest
    EXPECT_TRUE(gameManager->isBuffering);
    EXPECT_FALSE(gameManager->bufferSequence.IsRunning());
    EXPECT_EQ(VirtualPlayers(), 1u);
    ASSERT_TRUE(server.WaitForLog("path=/LoadChallenge.php"));
    EXPECT_EQ(ServerLoads(), 1u) << "one start-up load";
    EXPECT_EQ(gameManager->fakeReplayVehiclePower, 3400);
    ASSERT_TRUE(gameManager->fakeSave);
    EXPECT_EQ(gameManager->fakeSave, networking->CurrentChallenge);
}

TEST_F(VirtualPlayersTest, APartOfAPlayerCountsAsAWholeOne) {
    StoreStartUpChallenge();
    struct Row {
        float concurrentPlayers;
        size_t started;
    } rows[] = {{1, 1}, {2.5f, 3}, {3, 3}};
    for (const Row& row : rows) {
        const size_t before = VirtualPlayers();
        gameManager->concurrentPlayers = row.concurrentPlayers;
        gameManager->StartBuffer();
        Run(2);
        EXPECT_EQ(VirtualPlayers() - before, row.started) << row.concurrentPlayers;
        gameManager->StopBuffer();
    }
}

TEST_F(VirtualPlayersTest, WithoutAStartUpChallengeNoPlayerStartsUntilStopped) {
    gameManager->StartBuffer();
    Run(30);
    EXPECT_TRUE(gameManager->bufferSequence.IsRunning());
    EXPECT_EQ(VirtualPlayers(), 0u);
    gameManager->StopBuffer();
    EXPECT_FALSE(gameManager->isBuffering);
    EXPECT_FALSE(gameManager->bufferSequence.IsRunning());
    Run(200);
    EXPECT_EQ(VirtualPlayers(), 0u);
    EXPECT_TRUE(requests.empty());
}

TEST_F(VirtualPlayersTest, EachCycleLoadsFromOnePlanetThenUploadsTheChallengeAgain) {
    StoreStartUpChallenge();
    gameManager->StartBuffer();
    Run(1.0 / 60);
    const double startedAt = engine.time().time;
    ASSERT_TRUE(RunUntil([&] { return Count(Kind::Save) == 3; }, 3 * 300));

    // The first request: a wait of up to 90 s, then one of 3 to 9 s.
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.front().kind, Kind::Load);
    EXPECT_GE(requests.front().startedAt - startedAt, 3 - 0.05);
    EXPECT_LE(requests.front().startedAt - startedAt, 99 + 0.05);

    // Every cycle loads at least once before its upload; all on one planet,
    // its tracks 1 and 2; once uploaded to, a track has challengers.
    const std::string planet =
        requests.front().trackId.substr(0, requests.front().trackId.size() - 1);
    size_t loadsInCycle = 0;
    for (const FakeRequestEnd& request : requests) {
        SCOPED_TRACE(request.trackId);
        // A track nobody has uploaded to yet answers 404.
        EXPECT_TRUE(request.success || (request.kind == Kind::Load && request.status == 404));
        EXPECT_TRUE(request.trackId == planet + "1" || request.trackId == planet + "2");
        if (request.kind == Kind::Load) {
            ++loadsInCycle;
        } else {
            EXPECT_GE(loadsInCycle, 1u);
            EXPECT_LE(loadsInCycle, 10u);
            loadsInCycle = 0;
        }
    }
}

TEST_F(VirtualPlayersTest, AfterStopAWaitingPlayerStillUploadsOnceAndEnds) {
    StoreStartUpChallenge();
    gameManager->StartBuffer();
    ASSERT_TRUE(RunUntil([&] { return !requests.empty(); }, 100));
    gameManager->StopBuffer();
    Run(400);  // longer than any cycle
    ASSERT_EQ(Count(Kind::Save), 1u);
    EXPECT_EQ(requests.back().kind, Kind::Save) << "nothing after the upload";
    EXPECT_TRUE(requests.back().success) << server.Log();
}

TEST_F(VirtualPlayersTest, TheirClientUploadsNoNameAndReadsNone) {
    // A virtual player's upload: 20 fields, the group of its own bands.
    auto& fake = scene->CreateRoot("FakeUser").AddComponent<FakeNetworking>();
    fake.Initialize();
    PlayerChallenge race = challenge_test::MakeRace(340, 7, "MARS2", "Not Sent");
    fake.CallSaveChallenge(race, 3400);
    Settle();
    ASSERT_EQ(Count(Kind::Save), 1u);
    EXPECT_TRUE(requests.back().success) << server.Log();

    // The game's client sees a nameless driver; the virtual player's own
    // client calls every driver "username".
    networking->CallLoadChallenge("MARS2", "1");
    fake.CallLoadChallenge("MARS2", "1");
    Settle();
    ASSERT_TRUE(networking->CurrentChallenge);
    EXPECT_EQ(networking->CurrentChallenge->playerUsername, "");
    ASSERT_TRUE(fake.isLoaded);
    ASSERT_TRUE(fake.GetChallenge());
    EXPECT_EQ(fake.GetChallenge()->playerUsername, "username");
    EXPECT_EQ(fake.GetChallenge()->replay->rootPositions, race.replay->rootPositions);
}

}  // namespace
