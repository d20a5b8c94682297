// Whole races through the real gravcart-driver against a real
// gravcart-server on loopback, read and pressed the way a player would.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <thread>

#include "tests/app/DriverProcess.h"
#include "tests/race/ChallengeFiles.h"
#include "tests/server/ChallengeForms.h"
#include "tests/server/HttpClient.h"
#include "tests/server/ServerProcess.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> SplitFields(const std::string& body) {
    std::vector<std::string> fields(1);
    for (char c : body) {
        if (c == '~') {
            fields.emplace_back();
        } else {
            fields.back() += c;
        }
    }
    return fields;
}

constexpr const char* kStartButton = "RacingCanvas/LoadingScreen/Background/StartRaceButton";
constexpr const char* kCountdown = "RacingCanvas/UnpausedUI/Countdown";
constexpr const char* kForfeit = "RacingCanvas/UnpausedUI/Buttons/ForfeitButton";
constexpr const char* kClaim = "RacingCanvas/RaceOverUI/ResultUI/ClaimAutoDoubledRewardsButton";
constexpr const char* kExitButtons = "RacingCanvas/RaceOverUI/Buttons";
constexpr const char* kSkip = "RacingCanvas/RaceOverUI/SkipWaitingUI/Button";
constexpr const char* kUploadNotice = "RacingCanvas/RaceOverUI/UploadNotice";

class RaceThroughDriver : public ::testing::Test {
  protected:
    // The driver's own data folder, its settings pointing at the test's server.
    RaceThroughDriver() : driver({}, server.BaseUrl()), folder(driver.dataDir()) {
        driver.Ok("advance 1");
    }

    nlohmann::json Race() { return driver.Ok("race"); }
    nlohmann::json Find(const std::string& path) { return driver.Ok("find " + path); }
    std::string Text(const std::string& path) { return Find(path)["text"]; }
    std::string Amount(const std::string& row) {
        return Text("RacingCanvas/RaceOverUI/ResultUI/" + row + "/Amount");
    }
    nlohmann::json Profile() { return driver.Ok("profile")["profile"]; }

    // Start button pressed 2 s after the set-up; runs to "GO".
    void StartRace(const std::string& arguments) {
        driver.Ok("start-race " + arguments);
        driver.Ok("advance 2.05");
        ASSERT_TRUE(Find(kStartButton)["active"]);
        driver.Ok("click " + std::string(kStartButton));
        AdvanceUntil([&] { return Race()["isTiming"].get<bool>(); }, 4);
    }
    // Game time in small strides until `done`, at most `seconds` of it.
    template <class Done>
    void AdvanceUntil(Done done, double seconds, double stride = 0.1) {
        for (double t = 0; !done(); t += stride) {
            ASSERT_LT(t, seconds) << "not reached in " << seconds << " s of game time";
            driver.Ok("advance " + std::to_string(stride));
        }
    }
    // The upload runs in wall time; the exit buttons come back when it ends.
    void WaitForTheUpload() {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!Find(kExitButtons + std::string("/HubButton"))["interactable"].get<bool>()) {
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the upload never ended";
            driver.Ok("advance 0.05");
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    // Claims the result; checks what it paid and that it cannot pay again.
    void ClaimAndExpect(int ribbons, int reputation) {
        nlohmann::json before = Profile();
        driver.Ok("click " + std::string(kClaim));
        nlohmann::json after = Profile();
        EXPECT_EQ(after["coins"], before["coins"]);  // every race here has a wager of 0
        EXPECT_EQ(after["ribbons"].get<int>(), before["ribbons"].get<int>() + ribbons);
        EXPECT_EQ(after["planetReputations"][0].get<int>(),
                  before["planetReputations"][0].get<int>() + reputation);
        EXPECT_FALSE(driver.Send("click " + std::string(kClaim))["ok"]);
        EXPECT_EQ(Profile()["ribbons"], after["ribbons"]);
        EXPECT_TRUE(Find(kExitButtons)["active"]);
    }
    void ExpectLoss(const std::string& condition) {
        nlohmann::json race = Race();
        EXPECT_EQ(race["condition"], condition);
        EXPECT_EQ(race["playerWin"], false);
        EXPECT_EQ(Text("RacingCanvas/RaceOverUI/ResultUI/ResultText"), "RACE LOST");
        // A wager of 0: the zero row of the losses, and no coins lost.
        EXPECT_EQ(Amount("CoinsReward"), "0");
        EXPECT_EQ(Amount("RibbonsReward"), "0");
        EXPECT_EQ(Amount("ReputationReward"), "10");
    }
    // The forfeit button asks once; the second press forfeits.
    void Forfeit() {
        ASSERT_TRUE(Find(kForfeit)["active"]);
        driver.Ok("click " + std::string(kForfeit));
        ASSERT_EQ(Text(kForfeit + std::string("/Text")), "FORFEIT?");
        driver.Ok("click " + std::string(kForfeit));
    }
    // The bot drives until the cart is past `z`.
    void DriveBeyond(float z) {
        driver.Ok("bot on");
        AdvanceUntil([&] { return Find("racing_cart_root/cart_root(Clone)")["position"][2] > z; },
                     90, 0.5);
        driver.Ok("bot off");
    }

    server_test::ServerProcess server;
    DriverProcess driver;
    fs::path folder;
};

TEST_F(RaceThroughDriver, AloneTheFinishWinsNoChallengerAndUploadsTheReplay) {
    // Set-up: the start button shows after 2 s.
    driver.Ok("start-race ICE1");
    EXPECT_TRUE(Race()["isAwaitingStart"]);
    driver.Ok("advance 1.9");
    EXPECT_FALSE(Find(kStartButton)["active"]);
    driver.Ok("advance 0.15");
    ASSERT_TRUE(Find(kStartButton)["active"]);
    driver.Ok("click " + std::string(kStartButton));

    // Countdown, one frame at a time: "3", "2", "1", then "GO" in the step
    // after the time left crossed 0, and the clock only in the step after.
    std::vector<std::string> shown;
    nlohmann::json crossing, previous = Race();
    while (true) {
        driver.Ok("advance 0.01");
        nlohmann::json race = Race();
        std::string text = Text(kCountdown);
        if (shown.empty() || shown.back() != text) shown.push_back(text);
        if (race["isTiming"]) {
            crossing = previous;
            EXPECT_EQ(race["elapsedTime"], 0.0);
            break;
        }
        previous = race;
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"3", "2", "1", "GO"}));
    EXPECT_TRUE(crossing["isCountingDown"]);
    EXPECT_LE(crossing["countDownTimer"].get<double>(), 0.0);
    AdvanceUntil([&] { return Race()["elapsedTime"].get<double>() > 0; }, 0.1, 0.01);
    EXPECT_NEAR(Race()["elapsedTime"].get<double>(), 0.02, 1e-6);

    // The bot drives through the finish line.
    driver.Ok("bot on");
    AdvanceUntil([&] { return !Race()["condition"].is_null(); }, 120, 0.5);
    driver.Ok("bot off");
    nlohmann::json race = Race();
    EXPECT_EQ(race["condition"], "NoChallenger");
    EXPECT_EQ(race["playerWin"], true);
    EXPECT_FALSE(race["isTiming"]);
    EXPECT_EQ(Text("RacingCanvas/RaceOverUI/ResultUI/ResultText"), "CONGRATULATIONS!");
    EXPECT_EQ(Amount("CoinsReward"), "0");
    EXPECT_EQ(Amount("RibbonsReward"), "10");
    EXPECT_EQ(Amount("ReputationReward"), "30");
    EXPECT_FALSE(Find(kExitButtons)["active"]);
    ClaimAndExpect(10, 30);

    // The replay goes up 3.1 s after the finish; the exit buttons wait for it.
    EXPECT_FALSE(Find(kExitButtons + std::string("/HubButton"))["interactable"]);
    WaitForTheUpload();
    server_test::HttpResult stored =
        server_test::Get(server.BaseUrl() + "/LoadChallenge.php?TrackID=ICE1&VehiclePowerGroup=1");
    ASSERT_EQ(stored.status, 200) << stored.body;
    std::vector<std::string> fields = SplitFields(stored.body);
    ASSERT_EQ(fields.size(), 19u);
    EXPECT_EQ(fields[1], "0");  // the default cart's levels
    EXPECT_EQ(fields[5], "MainBodyStandard");
    EXPECT_EQ(fields[17], "False");
    EXPECT_EQ(fields[18], Profile()["username"]);
    EXPECT_NEAR(std::stod(fields[16]), race["elapsedTime"].get<double>(), 1e-3);
    // 3 s of countdown, the race and 3 s past the line, one sample a step.
    size_t samples = Replay::ConvertStringToBoolArray(fields[15]).size();
    EXPECT_NEAR(static_cast<double>(samples), (race["elapsedTime"].get<double>() + 6) * 50, 5);

    EXPECT_FALSE(Find(kUploadNotice)["active"]);

    driver.Ok("click " + std::string(kExitButtons) + "/HubButton");
    EXPECT_EQ(driver.Ok("scene")["scene"], "PlanetHub");
}

TEST_F(RaceThroughDriver, ARaceTheServerRefusesTellsThePlayerWhyAndStillLetsThemLeave) {
    StartRace("ICE1");
    driver.Ok("bot on");
    driver.Ok("advance 5");
    // A cart carried 100 m ahead in one step: no cart drives that.
    const nlohmann::json cart = driver.Ok("cart");
    const double y = cart["position"][1], z = cart["position"][2];
    driver.Ok("place-cart " + std::to_string(y + 40) + " " + std::to_string(z + 100));
    AdvanceUntil([&] { return !Race()["condition"].is_null(); }, 120, 0.5);
    driver.Ok("bot off");
    driver.Ok("click " + std::string(kClaim));
    WaitForTheUpload();

    const nlohmann::json notice = Find(kUploadNotice);
    EXPECT_TRUE(notice["active"]);
    EXPECT_EQ(notice["text"].get<std::string>().rfind(
                  "YOUR RACE WAS NOT SHARED, THE SERVER REFUSED IT: the cart moves ", 0),
              0u)
        << notice["text"];
    EXPECT_NE(notice["text"].get<std::string>().find("faster than any cart"), std::string::npos);
    EXPECT_EQ(
        server_test::Get(server.BaseUrl() + "/LoadChallenge.php?TrackID=ICE1&VehiclePowerGroup=1")
            .status,
        404);
    driver.Ok("click " + std::string(kExitButtons) + "/HubButton");
    EXPECT_EQ(driver.Ok("scene")["scene"], "PlanetHub");
}

TEST_F(RaceThroughDriver, ARaceThatCannotReachTheServerSaysSo) {
    StartRace("ICE1");
    server.Kill();
    driver.Ok("bot on");
    AdvanceUntil([&] { return !Race()["condition"].is_null(); }, 120, 0.5);
    driver.Ok("bot off");
    WaitForTheUpload();
    EXPECT_EQ(Text(kUploadNotice),
              "YOUR RACE WAS NOT SHARED: THE CHALLENGE SERVER COULD NOT BE REACHED");
}

TEST_F(RaceThroughDriver, AForfeitAgainstAChallengerLosesByForfeit) {
    ChallengeFile challenge(folder / "challenger.xml", {.speed = 10, .seconds = 60});
    StartRace("ICE1 " + challenge.path.string());
    EXPECT_TRUE(Race()["isPlaying"]);
    driver.Ok("advance 10.1");
    Forfeit();
    EXPECT_TRUE(Race()["forfeitedRace"]);
    AdvanceUntil([&] { return !Race()["condition"].is_null(); }, 1);
    ExpectLoss("Forfeit");
    ClaimAndExpect(0, 10);
    WaitForTheUpload();
    // A forfeited race is still a drive a cart drove.
    EXPECT_FALSE(Find(kUploadNotice)["active"]);
}

TEST_F(RaceThroughDriver, TheTimeLimitEndsAStandingRaceAsAForfeit) {
    ChallengeFile challenge(folder / "challenger.xml", {.speed = 10, .seconds = 60});
    StartRace("ICE1 " + challenge.path.string());
    driver.Ok("advance 179.8");
    EXPECT_TRUE(Race()["isTiming"]);
    EXPECT_TRUE(Race()["condition"].is_null());
    AdvanceUntil([&] { return Race()["overTimeLimit"].get<bool>(); }, 0.5, 0.05);
    EXPECT_FALSE(Race()["isTiming"]);
    ExpectLoss("Forfeit");
    ClaimAndExpect(0, 10);
    // Three minutes standing at the line is a drive a cart drove.
    WaitForTheUpload();
    EXPECT_FALSE(Find(kUploadNotice)["active"]);
}

// A cart blown up near the finish (a forfeit there is no forfeit) with a
// slow challenger still far behind: the race waits for the challenger.
class WaitForTheOpponent : public RaceThroughDriver {
  protected:
    void SetUp() override {
        challenge.emplace(folder / "challenger.xml", ChallengeSettings{.speed = 6, .seconds = 200});
        StartRace("ICE1 " + challenge->path.string());
        DriveBeyond(505);
        Forfeit();
        nlohmann::json race = Race();
        EXPECT_FALSE(race["forfeitedRace"]);
        EXPECT_FALSE(race["isTiming"]);
        // The wreck lingers 3 s, then the race waits without a result.
        driver.Ok("advance 3.2");
        race = Race();
        ASSERT_TRUE(race["awaitingOpponentResults"]);
        EXPECT_TRUE(race["condition"].is_null());
        EXPECT_TRUE(Find("RacingCanvas/RaceOverUI/AwaitingOpponent")["active"]);
        EXPECT_TRUE(Find(kSkip)["active"]);
        EXPECT_FALSE(Find("RacingCanvas/RaceOverUI/ResultUI")["active"]);
    }
    std::optional<ChallengeFile> challenge;
};

TEST_F(WaitForTheOpponent, EndsAsALossByDistanceWhenTheChallengerPassesTheWreck) {
    AdvanceUntil([&] { return !Race()["condition"].is_null(); }, 120, 0.5);
    nlohmann::json race = Race();
    EXPECT_FALSE(race["awaitingOpponentResults"]);
    EXPECT_TRUE(race["isPlaying"]);  // the challenger drives on
    EXPECT_FALSE(Find(kSkip)["active"]);
    EXPECT_FALSE(Find("RacingCanvas/RaceOverUI/AwaitingOpponent")["active"]);
    ExpectLoss("Distance");
    ClaimAndExpect(0, 10);
    // A wreck's recording ends at the explosion; it is still a real drive.
    WaitForTheUpload();
    EXPECT_FALSE(Find(kUploadNotice)["active"]);
}

TEST_F(WaitForTheOpponent, TheSkipButtonEndsItAsALossByDistanceInTheNextStep) {
    driver.Ok("click " + std::string(kSkip));
    EXPECT_TRUE(Race()["playerSkippedWaiting"]);
    EXPECT_FALSE(Find(kSkip)["active"]);
    driver.Ok("advance 0.05");
    nlohmann::json race = Race();
    EXPECT_FALSE(race["playerSkippedWaiting"]);
    EXPECT_FALSE(race["awaitingOpponentResults"]);
    ExpectLoss("Distance");
    ClaimAndExpect(0, 10);
}

TEST_F(RaceThroughDriver, AChallengeWhoseCartCannotBeBuiltIsRefusedAndTheRaceRunsAlone) {
    Controller::PlayerChallenge challenge = MakeChallenge({});
    challenge.replay->configuration->EngineLevel = 12;
    std::ofstream(folder / "unbuildable.xml") << Controller::Xml::WritePlayerChallenge(challenge);

    EXPECT_TRUE(driver.Ok("start-race ICE1 " + (folder / "unbuildable.xml").string())["challenge"]
                    .is_null());
    driver.Ok("advance 2.05");
    ASSERT_TRUE(Find(kStartButton)["active"]);
    driver.Ok("click " + std::string(kStartButton));
    AdvanceUntil([&] { return Race()["isTiming"].get<bool>(); }, 4);
    EXPECT_FALSE(Race()["isPlaying"]);
    nlohmann::json log = driver.Ok("log 100");
    bool warned = false;
    for (const auto& line : log["lines"]) {
        warned |=
            line["level"] == "warning" &&
            line["text"] == "Challenge #42 has a cart level outside 0 to 8; no challenge loaded.";
    }
    EXPECT_TRUE(warned);
}

TEST_F(RaceThroughDriver, AChallengeWhoseReplayCannotBeDecodedIsRacedAloneWithAWarning) {
    // A challenger far slower than the player: a race decided against it would be a win "Straight".
    Controller::PlayerChallenge challenge = MakeChallenge({.speed = 2, .seconds = 60});
    challenge.replay->rootPositions = "not an array";
    std::ofstream(folder / "undecodable.xml") << Controller::Xml::WritePlayerChallenge(challenge);

    EXPECT_EQ(driver.Ok("start-race ICE1 " + (folder / "undecodable.xml").string())["challenge"],
              "42");
    driver.Ok("advance 2.05");
    driver.Ok("click " + std::string(kStartButton));
    AdvanceUntil([&] { return Race()["isTiming"].get<bool>(); }, 4);
    EXPECT_FALSE(Race()["isPlaying"]);
    EXPECT_FALSE(driver.Ok("hud")["challengerMarkerShown"]) << "no ghost in the other lane";
    const nlohmann::json log = driver.Ok("log 100");
    bool warned = false;
    for (const auto& line : log["lines"]) {
        const std::string text = line["text"];
        warned |= line["level"] == "warning" &&
                  text.starts_with("Challenge #42 cannot be played back: root_positions") &&
                  text.ends_with("; racing alone.");
    }
    EXPECT_TRUE(warned) << log.dump();

    driver.Ok("bot on");
    AdvanceUntil([&] { return !Race()["condition"].is_null(); }, 90, 0.5);
    EXPECT_EQ(Race()["condition"], "NoChallenger");
    EXPECT_EQ(Race()["playerWin"], true);
}

TEST_F(RaceThroughDriver, AClaimWhoseSaveFailsPaysOnceTellsThePlayerAndSavesWhenItCan) {
    constexpr const char* kSaveNotice = "RacingCanvas/RaceOverUI/ResultUI/SaveNotice";
    auto savedRibbons = [&] {
        std::ifstream file(folder / "PlayerData.xml");
        std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        size_t at = text.find("<ribbons>");
        return at == std::string::npos ? -1 : std::stoi(text.substr(at + 9));
    };
    // Alone, a forfeit wins "NoChallenger": 10 ribbons to claim.
    StartRace("ICE1");
    driver.Ok("advance 10.1");
    Forfeit();
    AdvanceUntil([&] { return !Race()["condition"].is_null(); }, 5);
    ASSERT_EQ(Race()["condition"], "NoChallenger");
    const int ribbons = Profile()["ribbons"];
    ASSERT_EQ(savedRibbons(), ribbons);

    // A folder where the save writes its temporary file: the save fails.
    const fs::path blocker = folder / "PlayerData.xml.tmp";
    fs::create_directory(blocker);
    nlohmann::json claim = driver.Send("click " + std::string(kClaim));
    EXPECT_EQ(claim["ok"], true) << claim.dump();
    EXPECT_EQ(Profile()["ribbons"], ribbons + 10);
    EXPECT_FALSE(driver.Send("click " + std::string(kClaim))["ok"]);
    EXPECT_EQ(Profile()["ribbons"], ribbons + 10);
    EXPECT_TRUE(Find(kSaveNotice)["active"]);
    EXPECT_TRUE(Find(kExitButtons)["active"]);
    EXPECT_EQ(savedRibbons(), ribbons);

    // The game tries again; once the save goes through, the notice goes.
    fs::remove(blocker);
    AdvanceUntil([&] { return !Find(kSaveNotice)["active"].get<bool>(); }, 10);
    EXPECT_EQ(savedRibbons(), ribbons + 10);
    EXPECT_EQ(Profile()["ribbons"], ribbons + 10);
}

// The player forfeits at 10 s and claims; the challenger drives on.
class AfterARaceLeftEarly : public RaceThroughDriver {
  protected:
    void ForfeitAndClaim() {
        driver.Ok("advance 10.1");
        Forfeit();
        AdvanceUntil([&] { return !Race()["condition"].is_null(); }, 5);
        driver.Ok("click " + std::string(kClaim));
        WaitForTheUpload();
    }
    nlohmann::json Playback() { return driver.Ok("playback"); }
    // The scene's placeholder until a race with a challenger builds its cart.
    nlohmann::json ChallengerCart() {
        nlohmann::json clone = Find("racing_challenger_cart_root/challenger_cart_root(Clone)");
        return clone["exists"] ? clone : Find("racing_challenger_cart_root/challenger_cart_root");
    }
};

TEST_F(AfterARaceLeftEarly, TheNextSetUpStopsThePlaybackAndTheRecordingItLeftRunning) {
    ChallengeFile challenge(folder / "challenger.xml", {.speed = 10, .seconds = 60});
    struct Row {
        const char* why;
        std::string loadBefore;  // a load for a track nobody raced: ends with none
        bool withChallenger;
    } rows[] = {
        {"the same challenger again", "", true},
        {"a race alone", "load-challenge ICE2 1", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        StartRace("ICE1 " + challenge.path.string());
        ForfeitAndClaim();
        ASSERT_TRUE(Playback()["isPlaying"]);
        driver.Ok("click " + std::string(kExitButtons) + "/GarageButton");
        if (!row.loadBefore.empty()) {
            driver.Ok(row.loadBefore);
            driver.Ok("wait-http 10");
        }

        driver.Ok("start-race ICE1");
        nlohmann::json playback = Playback();
        EXPECT_FALSE(playback["isPlaying"]);
        EXPECT_FALSE(playback["isRecording"]);
        EXPECT_EQ(playback["currentFrame"], 0);
        EXPECT_EQ(playback["recordedSamples"], 0);
        EXPECT_FALSE(playback["hasReplay"]);
        // Nothing drives the new challenger before the start.
        driver.Ok("advance 2.05");
        EXPECT_EQ(Playback()["currentFrame"], 0);
        nlohmann::json cart = ChallengerCart();
        EXPECT_EQ(cart["active"], row.withChallenger);
        if (row.withChallenger) {
            EXPECT_NEAR(cart["position"][2].get<double>(), 0, 1);
        }
        driver.Ok("click " + std::string(kStartButton));
        driver.Ok("advance 0.5");
        EXPECT_EQ(Playback()["isPlaying"], row.withChallenger);
        EXPECT_NEAR(Playback()["recordedSamples"].get<double>(), 25, 2);
        AdvanceUntil([&] { return Race()["isTiming"].get<bool>(); }, 3);
        ForfeitAndClaim();
        driver.Ok("click " + std::string(kExitButtons) + "/GarageButton");
    }
}

TEST_F(AfterARaceLeftEarly, AChallengeThatArrivesDuringARaceAloneWaitsForTheNextRace) {
    server_test::HttpResult upload = server_test::PostForm(
        server.BaseUrl() + "/SaveChallenge.php",
        server_test::EncodeForm(server_test::MakeChallengeFields(
            {.samples = 400, .trackId = "ICE1", .vehiclePowerGroup = 1, .username = "Latecomer"})));
    ASSERT_EQ(upload.status, 200) << upload.body;

    // The set-up runs before the answer can arrive: this race is alone.
    driver.Ok("load-challenge ICE1 1");
    driver.Ok("start-race ICE1");
    driver.Ok("wait-http 10");
    ASSERT_EQ(driver.Ok("networking")["challenge"]["playerUsername"], "Latecomer");
    driver.Ok("advance 2.05");
    driver.Ok("click " + std::string(kStartButton));
    driver.Ok("advance 3.5");
    EXPECT_FALSE(Playback()["isPlaying"]);
    EXPECT_FALSE(ChallengerCart()["active"]);
    ForfeitAndClaim();
    EXPECT_EQ(Race()["condition"], "NoChallenger");
    EXPECT_EQ(Race()["playerWin"], true);

    // The next race runs against it.
    driver.Ok("click " + std::string(kExitButtons) + "/RaceLobbyButton");
    EXPECT_EQ(driver.Ok("start-race ICE1")["challenge"].is_null(), false);
    driver.Ok("advance 2.05");
    driver.Ok("click " + std::string(kStartButton));
    driver.Ok("advance 0.5");
    EXPECT_TRUE(Playback()["isPlaying"]);
    EXPECT_TRUE(ChallengerCart()["active"]);
}

}  // namespace
