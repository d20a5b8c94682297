// A race uploaded by one player and raced against by another, through two
// real gravcart-driver sessions and a real gravcart-server on loopback: the
// challenger's cart follows the uploaded samples in the lane x = -8, one
// sample per physics step, and the race is decided by the finish rules.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <sstream>
#include <thread>

#include "core/StorageXml.h"
#include "tests/app/DriverProcess.h"
#include "tests/server/ServerProcess.h"

namespace {

constexpr const char* kStartButton = "RacingCanvas/LoadingScreen/Background/StartRaceButton";
constexpr double kStep = 0.02;
constexpr double kTolerance = 1e-3;

// Physics steps run by the game time `time` (the driver's clock starts at 0).
long StepsBy(double time) { return static_cast<long>(std::floor(time / kStep + 1e-6)); }

Replay ReadReplay(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return *Controller::Xml::ReadPlayerChallenge(text.str()).replay;
}

class ChallengeRace : public ::testing::Test {
  protected:
    // Game time in strides until `done`, at most `seconds` of it.
    template <class Done>
    static void AdvanceUntil(DriverProcess& driver, Done done, double seconds,
                             double stride = 0.5) {
        for (double t = 0; !done(); t += stride) {
            ASSERT_LT(t, seconds) << "not reached in " << seconds << " s of game time";
            driver.Ok("advance " + std::to_string(stride));
        }
    }
    // The set-up, the start button 2 s later, and the accelerator held if asked.
    static double StartRace(DriverProcess& driver, bool drive) {
        driver.Ok("advance 1");
        driver.Ok("start-race ICE1");
        driver.Ok("advance 2.05");
        driver.Ok("click " + std::string(kStartButton));
        if (drive) driver.Ok("key down X");
        return driver.Ok("advance 0")["time"].get<double>();
    }
    static bool LogHas(DriverProcess& driver, const std::string& text) {
        const nlohmann::json log = driver.Ok("log 200");
        for (const auto& line : log["lines"]) {
            if (line["text"].get<std::string>().find(text) != std::string::npos) return true;
        }
        return false;
    }

    // The uploader's race: held accelerator on ICE1, no challenger, uploaded
    // when it ends. Its replay, as the uploader's game saved it.
    Replay UploadARace() {
        DriverProcess uploader({}, server.BaseUrl());
        StartRace(uploader, true);
        AdvanceUntil(
            uploader, [&] { return uploader.Ok("playback")["hasReplay"].get<bool>(); }, 190);
        WaitForLogLine(uploader, "Challenge recorded successfully.");
        const std::string path = uploader.Ok("save-replay ICE")["path"];
        return ReadReplay(path);
    }
    // Runs game time and wall time until the upload's log line shows.
    static void WaitForLogLine(DriverProcess& driver, const std::string& line) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!LogHas(driver, line)) {
            ASSERT_LT(std::chrono::steady_clock::now(), deadline)
                << "no \"" << line << "\" in " << driver.Ok("log 20")["lines"].dump();
            driver.Ok("advance 0.5");
            driver.Ok("wait-http 5");
        }
    }
    // A new player downloads the uploaded race for ICE1 in group 1 (the
    // default cart's power, 3400).
    static void Download(DriverProcess& racer, size_t samples) {
        racer.Ok("advance 1");
        racer.Ok("load-challenge ICE1 1");
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!racer.Ok("networking")["isLoaded"].get<bool>()) {
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the challenge did not load";
            racer.Ok("wait-http 5");
        }
        const auto challenge = racer.Ok("networking")["challenge"];
        ASSERT_TRUE(challenge.is_object());
        EXPECT_EQ(challenge["samples"].get<size_t>(), samples);
    }

    server_test::ServerProcess server;
};

TEST_F(ChallengeRace, TheDownloadedChallengerFollowsTheUploadedSamplesOnePerStep) {
    const Replay uploaded = UploadARace();
    const FloatArray2D root = uploaded.GetRootPositions();
    const int n = root.lengths[0];
    ASSERT_GT(n, 500);

    DriverProcess racer({}, server.BaseUrl());
    Download(racer, static_cast<size_t>(n));
    const long startStep = StepsBy(StartRace(racer, true));

    // Step by step through the first seconds: sample k shows in step k + 1.
    for (int i = 0; i < 300; ++i) {
        const double time = racer.Ok("advance 0.02")["time"];
        const auto playback = racer.Ok("playback");
        const int frame = playback["currentFrame"];
        ASSERT_EQ(frame, StepsBy(time) - startStep) << "at " << time;
        ASSERT_TRUE(playback["isPlaying"].get<bool>());
        const auto& at = playback["challengerPosition"];
        ASSERT_NEAR(at[0].get<double>(), -8, kTolerance) << "frame " << frame;
        ASSERT_NEAR(at[1].get<double>(), root.At(frame - 1, 1), kTolerance) << "frame " << frame;
        ASSERT_NEAR(at[2].get<double>(), root.At(frame - 1, 2), kTolerance) << "frame " << frame;
        const double vz = playback["challengerVelocity"][2];
        if (frame < 5) {
            ASSERT_EQ(vz, 0) << "frame " << frame;
        } else {
            ASSERT_NEAR(vz, (root.At(frame, 2) - root.At(frame - 1, 2)) / kStep, 1e-2)
                << "frame " << frame;
        }
    }

    // To the end: the last two samples never show.
    AdvanceUntil(
        racer, [&] { return !racer.Ok("playback")["isPlaying"].get<bool>(); }, 200);
    const auto end = racer.Ok("playback");
    EXPECT_EQ(end["currentFrame"].get<int>(), n - 2);
    EXPECT_NEAR(end["challengerPosition"][2].get<double>(), root.At(n - 3, 2), kTolerance);
    EXPECT_NEAR(end["destroyedZ"].get<double>(), root.At(n - 1, 2), kTolerance);

    // Both drove to the line: the faster race time wins, a tie goes to the player.
    AdvanceUntil(
        racer, [&] { return !racer.Ok("race")["condition"].is_null(); }, 30);
    const auto race = racer.Ok("race");
    EXPECT_EQ(race["condition"], "Straight");
    const bool playerFaster = race["elapsedTime"].get<double>() <= uploaded.time;
    EXPECT_EQ(race["playerWin"].get<bool>(), playerFaster)
        << race["elapsedTime"] << " against " << uploaded.time;
}

TEST_F(ChallengeRace, APlayerWhoNeverDrivesLosesByForfeitAtTheTimeLimit) {
    const Replay uploaded = UploadARace();
    DriverProcess racer({}, server.BaseUrl());
    Download(racer, uploaded.GetJumpConditions().size());
    StartRace(racer, false);

    AdvanceUntil(
        racer, [&] { return !racer.Ok("race")["condition"].is_null(); }, 200, 5);

    const auto race = racer.Ok("race");
    EXPECT_EQ(race["condition"], "Forfeit");
    EXPECT_FALSE(race["playerWin"].get<bool>());
    EXPECT_TRUE(race["overTimeLimit"].get<bool>());
}

}  // namespace
