#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "tests/server/HttpClient.h"
#include "tests/server/ServerProcess.h"
#include "tests/support/game/GameFixture.h"

// gravcart-seed against the real gravcart-server on loopback, and the game's
// own client loading what it seeded.

namespace {

// A few tracks of different planets, the weakest and the strongest group.
constexpr const char* kTracks[] = {"ICE1", "MOON2", "RING3"};
constexpr int kGroups[] = {1, 8};

class SeedTest : public GameFixture {
  protected:
    explicit SeedTest(std::string uploadsPerMinute = "0")
        : server({.extraArguments = {"--uploads-per-minute", std::move(uploadsPerMinute)}}) {}

    server_test::ServerProcess server;
    test_support::TempFolder output{"seed"};

    // Runs gravcart-seed on `races` (by default the test's tracks and
    // groups), one build each; its exit code, and what it printed in `printed`.
    int Seed(const std::string& extraOptions, std::string& printed,
             const std::string& races = "--tracks ICE1,MOON2,RING3 --groups 1,8") {
        const auto file = output.path() / "seed.out";
        const std::string command = std::string(GRAVCART_SEED_PATH) + " --server " +
                                    server.BaseUrl() + " " + races + " --per-group 1 " +
                                    extraOptions + " >" + file.string() + " 2>&1";
        const int status = std::system(command.c_str());
        std::stringstream text;
        text << std::ifstream(file).rdbuf();
        printed = text.str();
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // The number of uploads the server has answered, whatever the answer.
    int UploadsAnswered() const {
        const std::string log = server.Log();
        int uploads = 0;
        for (auto at = log.find("path=/SaveChallenge.php"); at != std::string::npos;
             at = log.find("path=/SaveChallenge.php", at + 1))
            ++uploads;
        return uploads;
    }

    // The challenger the game's client loads for the track and group; none
    // when the server has none.
    Controller::PlayerChallengeRef Load(const std::string& trackId, int group) {
        Controller::Networking& client = networking();
        client.baseAddress = server.BaseUrl();
        client.CallLoadChallenge(trackId, std::to_string(group));
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!client.isLoaded && std::chrono::steady_clock::now() < deadline) {
            RunFor(1.0 / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_TRUE(client.isLoaded) << trackId << " group " << group;
        return client.CurrentChallenge;
    }
};

TEST_F(SeedTest, AFreshServerHasABotRaceOfTheRightGroupOnEverySeededTrack) {
    std::string printed;
    ASSERT_EQ(Seed("", printed), 0) << printed << server.Log();
    EXPECT_NE(printed.find("seeded 6 races"), std::string::npos) << printed;

    for (const char* track : kTracks) {
        for (int group : kGroups) {
            SCOPED_TRACE(std::string(track) + " group " + std::to_string(group));
            Controller::PlayerChallengeRef challenger = Load(track, group);
            ASSERT_TRUE(challenger);
            const Replay& replay = *challenger->replay;
            // The bot's build belongs to the group it was filed under.
            EXPECT_EQ(Controller::GameManager::GetVehiclePowerGroup(
                          gameManager().GetVehiclePower(*replay.configuration)),
                      group);
            // A whole race: well past the start, over the line or wrecked,
            // and more samples than the countdown's 150.
            EXPECT_GT(replay.time, 5.0f);
            EXPECT_GT(replay.GetJumpConditions().size(), 150u);
            EXPECT_FALSE(challenger->playerUsername.empty());
        }
    }
    // Nothing was seeded for a group it was not asked for.
    EXPECT_FALSE(Load("ICE1", 4));
}

TEST_F(SeedTest, SeedingAgainWithOnlyEmptyAddsNothingWhereChallengersAre) {
    std::string printed;
    ASSERT_EQ(Seed("--only-empty", printed), 0) << printed;
    EXPECT_NE(printed.find("seeded 6 races"), std::string::npos) << printed;
    ASSERT_EQ(Seed("--only-empty", printed), 0) << printed;
    EXPECT_NE(printed.find("seeded 0 races"), std::string::npos) << printed;
    // The server saw the six uploads of the first run only.
    EXPECT_EQ(UploadsAnswered(), 6);
}

TEST_F(SeedTest, AnUnreachableServerFailsTheSeedWithItsReason) {
    server.Kill();
    std::string printed;
    EXPECT_EQ(Seed("", printed), 1);
    EXPECT_NE(printed.find("gravcart-seed:"), std::string::npos) << printed;
}

// A server that holds an address to 30 uploads a minute after a burst of 10.
class SeedRateLimitedTest : public SeedTest {
  protected:
    SeedRateLimitedTest() : SeedTest("30") {}
};

TEST_F(SeedRateLimitedTest, UploadsRefusedForTheRateGoUpAgainUntilEveryRaceIsStored) {
    // This address spends its burst first, so the seed's first upload meets
    // the limit however fast the races run.
    for (int i = 0; i < 10; ++i)
        server_test::PostForm(server.BaseUrl() + "/SaveChallenge.php", "spent=1");
    std::string printed;
    ASSERT_EQ(Seed("", printed, "--tracks ICE1 --groups 1,8"), 0) << printed << server.Log();
    EXPECT_NE(printed.find("seeded 2 races"), std::string::npos) << printed;
    EXPECT_NE(server.Log().find("status=429"), std::string::npos);
    EXPECT_GT(UploadsAnswered(), 10 + 2);
}

}  // namespace
