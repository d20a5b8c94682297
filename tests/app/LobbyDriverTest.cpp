/*
 * Plays the race lobby in a driven game process against a real server process. Most tests upload
 * challenges for ICE, start a game, enter from the hub and wait until an offer stands, then press
 * the lobby's buttons and compare its JSON state, the visible texts and the coins. Server replies
 * arrive in real time while the game's clock moves only on command, so waiting alternates between
 * the two. Other tests cover an empty, unreachable or offline server, the boss race, replaced
 * names, the stage and the carts.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <regex>
#include <set>
#include <string>

#include "tests/app/DriverProcess.h"
#include "tests/app/EditedProfile.h"
#include "tests/server/ChallengeForms.h"
#include "tests/server/HttpClient.h"
#include "tests/server/ServerProcess.h"

namespace {

// This and kBoxes are bare paths that need "find " or "click " in front, whereas kOpponent and
// kButtons already contain their command word.
const std::string kWager = "RaceLobbyCanvas/ChallengeUI/Background/WagerInfo/";
const std::string kOpponent =
    "find RaceLobbyCanvas/ChallengeUI/Background/PlayerInfos/OpponentInfo/";
const std::string kButtons = "click RaceLobbyCanvas/ChallengeUI/Buttons/";
const std::string kBoxes = "RaceLobbyCanvas/NotificationBoxes/";

// Uploads one challenge per ICE track through the server's own endpoint; a
// challenger who took `raceSeconds`, by default one that finished at once.
void SeedIceTracks(server_test::ServerProcess& server, int group, const std::string& username,
                   int raceSeconds = 0) {
    for (const char* track : {"ICE1", "ICE2", "ICE3"}) {
        // A race is recorded at 50 samples per second on top of a fixed part for the countdown and
        // run-out, so 170 s adds 8500 samples.
        auto fields = server_test::MakeChallengeFields(
            {.samples = raceSeconds * 50 + server_test::kCountdownAndRunOutSamples,
             .trackId = track,
             .vehiclePowerGroup = group,
             .username = username});
        auto result = server_test::PostForm(server.BaseUrl() + "/SaveChallenge.php",
                                            server_test::EncodeForm(fields));
        // A failed assertion returns from this helper only; the calling test carries on with fewer
        // challenges stored.
        ASSERT_EQ(result.status, 200) << result.body;
    }
}

// A fresh game whose lobby asks a real server; a new player stands on ICE in
// group 1, and ICE's challengers are of group 1 too, so the lobby asks for
// group 1 or 2.
class RaceLobby : public ::testing::Test {
  protected:
    // Seeding uploads more than an address's burst allows.
    server_test::ServerProcess server{{.extraArguments = {"--uploads-per-minute", "0"}}};
    // Declared after the server, so the game process is released before the server it talks to.
    std::unique_ptr<DriverProcess> driver;

    // An empty url means the fixture's own server. When a game is already running, the new process
    // is created before the old one is released, and the new game shares nothing with it but the
    // server.
    void StartGame(const std::string& url = {}, const std::filesystem::path& folder = {}) {
        driver = std::make_unique<DriverProcess>(folder, url.empty() ? server.BaseUrl() : url);
        driver->Ok("advance 1");
    }
    nlohmann::json Lobby() { return driver->Ok("lobby"); }
    double Coins() { return driver->Ok("profile")["profile"]["coins"].get<double>(); }
    // Runs requests and game time until `done` holds; fails after 10 s of game time.
    void RunUntil(const std::function<bool()>& done) {
        // Forty rounds of 0.25 s make up the 10 s. The condition is tested before each step, so
        // one that already holds costs no game time. The failure below leaves only this helper,
        // not the test that called it.
        for (int round = 0; round < 40; ++round) {
            if (done()) return;
            driver->Ok("wait-http 10");
            driver->Ok("advance 0.25");
        }
        FAIL() << "the lobby never got there: " << Lobby().dump();
    }
    void EnterFromTheHubAndFindAChallenger() {
        driver->Ok("goto PlanetHub");
        driver->Ok("click PlanetHubCanvas/LocationButtons/Background/RaceButton");
        ASSERT_EQ(driver->Ok("scene")["scene"], "RaceLobby");
        // skipRunning tells that the offer's expiry timer runs, which makes it the sign that a
        // challenger has been found.
        RunUntil([&] { return Lobby()["skipRunning"] == true; });
    }
};

TEST_F(RaceLobby, FindsAChallengerOfAnAllowedGroupOnATrackOfThePlanetAndOffersTheTableWager) {
    SeedIceTracks(server, 1, "Frosty Racer");
    SeedIceTracks(server, 2, "Frosty Racer");
    // Group 6 lies outside what the lobby may ask for, so its different name would give away a
    // wrong search.
    SeedIceTracks(server, 6, "Far Away Racer");
    StartGame();
    EnterFromTheHubAndFindAChallenger();
    auto lobby = Lobby();
    EXPECT_TRUE(std::regex_match(lobby["trackId"].get<std::string>(), std::regex("ICE[123]")));
    // The track's name and number have to agree, such as ICE2 with 2.
    EXPECT_EQ(lobby["trackId"], "ICE" + std::to_string(lobby["trackNumber"].get<int>()));
    EXPECT_EQ(lobby["challengerUsername"], "Frosty Racer");
    EXPECT_EQ(driver->Ok(kOpponent + "OpponentNameText")["text"], "Frosty Racer");
    EXPECT_TRUE(std::regex_match(
        driver->Ok(kOpponent + "OpponentVehiclePowerText")["text"].get<std::string>(),
        std::regex("TOTAL VP:  [0-9]+")));
    const double wager = lobby["wagerAmount"];
    EXPECT_GT(wager, 0);
    // Rounding to the nearest whole number first keeps a tiny floating-point error from leaving a
    // remainder close to 100.
    EXPECT_EQ(std::fmod(std::nearbyint(wager), 100.0), 0) << wager;
    // Both amounts are equal until the player raises or lowers the wager.
    EXPECT_EQ(lobby["unmodifiedWagerAmount"], wager);
    EXPECT_EQ(driver->Ok("find " + kWager + "PlayerGoldText")["text"], "/ 100.0k");
    EXPECT_TRUE(lobby["waiting"].is_null());
    EXPECT_TRUE(driver->Ok("find race_lobby_challenger_cart_root")["active"]);
}

TEST_F(RaceLobby, RaisingAndLoweringMoveTheWagerByATenthAndRaceTakesItOnceAndStartsTheRace) {
    SeedIceTracks(server, 1, "Frosty Racer");
    SeedIceTracks(server, 2, "Frosty Racer");
    StartGame();
    EnterFromTheHubAndFindAChallenger();
    const double offered = Lobby()["wagerAmount"];
    driver->Ok("click " + kWager + "IncreaseWagerButton");
    EXPECT_NEAR(Lobby()["wagerAmount"].get<double>(), offered * 1.1, 1e-6);
    driver->Ok("click " + kWager + "DecreaseWagerButton");
    driver->Ok("click " + kWager + "DecreaseWagerButton");
    const double lowered = Lobby()["wagerAmount"];
    // Each press works on the current wager, so lowering doesn't undo a raise exactly: an offer of
    // 42,600 goes to 46,860, then 42,174, then 37,956.6.
    EXPECT_NEAR(lowered, offered * 1.1 * 0.9 * 0.9, 1e-6);
    // A lowered wager is always approved; further presses while the
    // challenger answers take nothing more.
    const double coins = Coins();
    // Kept to show that the race is run against the very challenger who was offered.
    const std::string challengeId = driver->Ok("networking")["challenge"]["challengeId"];
    driver->Ok(kButtons + "RaceButton");
    EXPECT_EQ(Lobby()["waiting"], "WAITING. . .");
    for (int press = 0; press < 9; ++press) driver->Ok(kButtons + "RaceButton");
    // Long enough for the challenger's answer, after which the approved race starts by itself.
    driver->Ok("advance 3.1");
    EXPECT_EQ(driver->Ok("scene")["scene"], "Racing");
    EXPECT_NEAR(Coins(), coins - lowered, 1e-6);
    EXPECT_EQ(driver->Ok("networking")["challenge"]["challengeId"], challengeId);
}

TEST_F(RaceLobby, ARaiseBeyondTheCoinsIsRefusedAndAHighRaiseIsSoonerOrLaterDeclined) {
    SeedIceTracks(server, 1, "Frosty Racer");
    SeedIceTracks(server, 2, "Frosty Racer");
    // The offer is 42,600 and the coins stop the raises at 91,316: each
    // approval is a draw with a chance of 0.47. Each game seeds the lobby's
    // draws, so every run plays the same games: the first approved, the
    // second declined.
    bool declined = false;
    int approved = 0;
    for (int game = 0; game < 8 && !declined; ++game) {
        StartGame();
        // The seed has to be set after StartGame, because it belongs to the new process, and
        // before the lobby is entered, so that the lobby's draws already follow it.
        driver->Ok("lobby-seed " + std::to_string(game + 1));
        EnterFromTheHubAndFindAChallenger();
        // Raise until the coins stop it: the last raises change nothing.
        for (int i = 0; i < 40; ++i) driver->Ok("click " + kWager + "IncreaseWagerButton");
        // Eight raises take 42,600 to about 91,316.9. A ninth would need about 100,448.6, more
        // than the 100,000 coins, so the two checks below pin the wager to the last affordable
        // step.
        const double raised = Lobby()["wagerAmount"];
        EXPECT_LE(raised, 100000);
        EXPECT_GT(raised * 1.1, 100000);
        driver->Ok(kButtons + "RaceButton");
        driver->Ok("advance 3.1");
        declined = Lobby()["box"] == "declined";
        if (!declined) {
            EXPECT_EQ(driver->Ok("scene")["scene"], "Racing");
            EXPECT_NEAR(Coins(), 100000 - raised, 1e-6);
            ++approved;
            // An approved raise has used up this game, so the next round starts a new one with the
            // next seed and full coins.
            continue;
        }
        EXPECT_EQ(driver->Ok("find " + kBoxes +
                             "ChallengeDeclinedNotificationBox/Background/Text")["text"],
                  "Frosty Racer\nWAGER REFUSED");
        EXPECT_EQ(Coins(), 100000) << "a refused wager takes no coins";
        driver->Ok("click " + kBoxes + "ChallengeDeclinedNotificationBox/Background/ReturnButton");
        EXPECT_TRUE(Lobby()["box"].is_null());
        // Closing the refusal leads to another search without any further press.
        RunUntil([&] { return Lobby()["skipRunning"] == true; });
    }
    EXPECT_TRUE(declined) << "a wager raised about twofold is approved about one time in two";
    EXPECT_GT(approved, 0) << "the seeds no longer play an approved raise first";
}

TEST_F(RaceLobby, AnOfferLeftStandingExpiresAndItsBoxLeadsToANewSearch) {
    SeedIceTracks(server, 1, "Frosty Racer");
    SeedIceTracks(server, 2, "Frosty Racer");
    StartGame();
    EnterFromTheHubAndFindAChallenger();
    // The offer may already be up to one 0.25 s step old when the helper notices it, so 19.5 s
    // still stays below 20 s.
    driver->Ok("advance 19.5");
    EXPECT_TRUE(Lobby()["box"].is_null()) << "no offer expires before 20 s";
    // With 44.5 s gone in all, the offer has to have expired, whatever moment was drawn for it.
    driver->Ok("advance 25");
    EXPECT_EQ(Lobby()["box"], "skipped");
    EXPECT_EQ(
        driver->Ok("find " + kBoxes + "ChallengerSkippedNotificationBox/Background/Text")["text"],
        "Frosty Racer\nCHALLENGE EXPIRED");
    driver->Ok("click " + kBoxes + "ChallengerSkippedNotificationBox/Background/ReturnButton");
    EXPECT_EQ(Lobby()["waiting"], "SEARCHING FOR OPPONENT");
    RunUntil([&] { return Lobby()["skipRunning"] == true; });
}

TEST_F(RaceLobby, AServerWithoutChallengesIsAskedSixTimesThenThePlayerRacesAlone) {
    StartGame();
    // The usual helper can't be used, since it waits for an offer that an empty server never
    // gives.
    driver->Ok("goto RaceLobby");
    RunUntil([&] { return driver->Ok("scene")["scene"] == "Racing"; });
    EXPECT_TRUE(driver->Ok("networking")["challenge"].is_null());
    EXPECT_EQ(Lobby()["failedLoadCounter"], 0);
    EXPECT_EQ(Coins(), 100000);
    // The log comes from another process, so the test waits for an entry to appear before it
    // counts.
    ASSERT_TRUE(server.WaitForLog("LoadChallenge"));
    const std::string log = server.Log();
    int loads = 0, checks = 0;
    // Each search resumes one character after the last hit, so every request is counted once and
    // the loop ends at npos.
    for (size_t at = log.find("/LoadChallenge.php"); at != std::string::npos;
         at = log.find("/LoadChallenge.php", at + 1))
        ++loads;
    for (size_t at = log.find("/ServerStatus.php"); at != std::string::npos;
         at = log.find("/ServerStatus.php", at + 1))
        ++checks;
    EXPECT_EQ(loads, 6);
    EXPECT_EQ(checks, 2) << "on entering, and after the fifth empty load";
}

TEST_F(RaceLobby, ADownServerShowsItsBoxWhoseRetryChecksAgainAndWhoseReturnGoesToTheHub) {
    // A loopback port where no server is expected to listen stands in for a server that is down;
    // the fixture's own server isn't used.
    StartGame("http://127.0.0.1:1");
    driver->Ok("goto RaceLobby");
    RunUntil([&] { return Lobby()["box"] == "serverDown"; });
    EXPECT_TRUE(Lobby()["waiting"].is_null());
    driver->Ok("click " + kBoxes + "ServerDownNotificationBox/Background/RetryButton");
    EXPECT_EQ(Lobby()["waiting"], "CHECKING CONNECTION");
    EXPECT_TRUE(Lobby()["box"].is_null());
    // The box was closed by the retry, so seeing it again proves that a second check was made and
    // failed.
    RunUntil([&] { return Lobby()["box"] == "serverDown"; });
    driver->Ok("click " + kBoxes + "ServerDownNotificationBox/Background/ReturnButton");
    EXPECT_EQ(driver->Ok("scene")["scene"], "PlanetHub");
    EXPECT_EQ(Coins(), 100000);
}

TEST_F(RaceLobby, OfflineTheLobbyTriesForThreeSecondsThenShowsTheNoInternetBox) {
    StartGame();
    // The server is up throughout; only the game is told that it has no connection.
    driver->Ok("online off");
    driver->Ok("goto RaceLobby");
    EXPECT_EQ(Lobby()["waiting"], "CONNECTING");
    driver->Ok("advance 3.1");
    EXPECT_EQ(Lobby()["box"], "noInternet");
    driver->Ok("click " + kBoxes +
               "FailedConnectingToTheInternetNotificationBox/Background/RetryButton");
    EXPECT_TRUE(Lobby()["box"].is_null()) << "retry only closes the box";
    // Since the retry starts nothing by itself, the lobby is entered anew to bring the box back
    // for its other button.
    driver->Ok("goto RaceLobby");
    driver->Ok("advance 3.1");
    driver->Ok("click " + kBoxes +
               "FailedConnectingToTheInternetNotificationBox/Background/ReturnButton");
    EXPECT_EQ(driver->Ok("scene")["scene"], "PlanetHub");
    // The fixture's server was the one configured, so a request made in spite of being offline
    // would show up in its log.
    EXPECT_EQ(server.Log().find("/ServerStatus.php"), std::string::npos) << "no request offline";
}

TEST(RaceLobbyNames, AnOwnEmptyDefaultOrDirtyNameIsShownAsAGeneratedRacerAndACleanOneAsUploaded) {
    // The rows show what counts as unusable: blanks alone are the same as empty, and neither
    // capitals, stretched letters nor digits in place of letters get a name through. The last row
    // holds a two-byte UTF-8 letter and has to come back unchanged.
    struct Row {
        const char* uploaded;
        bool renamed;
    } rows[] = {
        {"defaultRacer", true},  // the new player's own name
        {"", true},
        {"   ", true},
        {"DEFAULTRACER", true},
        {"fuck", true},
        {"fuuuuck", true},
        {"5h1t", true},
        {"Frosty Racer", false},
        {"B\xC3\xB8rge", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string("\"") + row.uploaded + "\"");
        // Every row has a server of its own, so the only name to be found is the row's. Its six
        // uploads pass with the default upload limit.
        server_test::ServerProcess server;
        SeedIceTracks(server, 1, row.uploaded);
        SeedIceTracks(server, 2, row.uploaded);
        DriverProcess driver({}, server.BaseUrl());
        driver.Ok("advance 1");
        driver.Ok("goto RaceLobby");
        // Thirty rounds of 0.1 s allow 3 s of game time for the search.
        for (int round = 0; round < 30 && driver.Ok("lobby")["skipRunning"] != true; ++round) {
            driver.Ok("wait-http 10");
            driver.Ok("advance 0.1");
        }
        const std::string shown = driver.Ok("lobby")["challengerUsername"];
        if (row.renamed) {
            EXPECT_TRUE(std::regex_match(shown, std::regex("RACER#[0-9]{6}"))) << shown;
            // "RACER#" is six characters long, so what remains is the six-digit number.
            const int number = std::stoi(shown.substr(6));
            EXPECT_GE(number, 150000);
            EXPECT_LT(number, 899999);
        } else {
            EXPECT_EQ(shown, row.uploaded);
        }
        // The label on the screen has to show the replaced name too, not the uploaded one.
        EXPECT_EQ(driver.Ok(kOpponent + "OpponentNameText")["text"], shown);
    }
}

// The slash in front of the name makes the whole last part of the path match, so a sound whose
// name merely ends the same way isn't taken for it.
bool Playing(DriverProcess& driver, const std::string& sound) {
    // The list is copied into a variable first; looping directly over a part of the temporary
    // reply could leave the loop with a destroyed object.
    const nlohmann::json playing = driver.Ok("sounds")["playing"];
    for (const auto& path : playing)
        if (path.get<std::string>().ends_with("/" + sound)) return true;
    return false;
}

TEST_F(RaceLobby, BothCartsStandBuiltWithTurningTiresOnTheStageOfIceWithItsBlizzard) {
    SeedIceTracks(server, 1, "Frosty Racer");
    SeedIceTracks(server, 2, "Frosty Racer");
    StartGame();
    EnterFromTheHubAndFindAChallenger();
    driver->Ok("goto RaceLobby");  // a second visit builds the carts again
    RunUntil([&] { return Lobby()["skipRunning"] == true; });
    auto lobby = Lobby();
    // Exactly one piece per part is expected. A piece left over from the first visit would make
    // the count 2, a part that wasn't rebuilt would make it 0.
    for (const char* cart : {"playerCart", "challengerCart"}) {
        SCOPED_TRACE(cart);
        EXPECT_TRUE(lobby[cart]["active"]);
        for (const char* part : {"Body", "Engine", "Afterburner", "TireFrontLeft", "TireFrontRight",
                                 "TireBackLeft", "TireBackRight"})
            EXPECT_EQ(lobby[cart]["parts"][part].size(), 1u) << part << ": " << lobby[cart].dump();
    }
    const auto before = lobby["playerCart"]["tireRotation"];
    driver->Ok("advance 0.5");
    EXPECT_NE(Lobby()["playerCart"]["tireRotation"], before) << "the tires turn";
    EXPECT_EQ(lobby["planet"], "ICE");
    // All six stages can be found by path, and only the one of the current planet may be active.
    for (const char* scene :
         {"IceScene", "SandScene", "MoonScene", "PoisonScene", "MarsScene", "RingScene"})
        EXPECT_EQ(driver->Ok(std::string("find RaceLobbySceneObjects/") + scene)["active"],
                  std::string(scene) == "IceScene")
            << scene;
    EXPECT_TRUE(Playing(*driver, "Blizzard"));
    driver->Ok(kButtons + "ReturnButton");
    EXPECT_EQ(driver->Ok("scene")["scene"], "PlanetHub");
    EXPECT_FALSE(Playing(*driver, "Blizzard")) << "leaving the lobby stops the blizzard";
}

TEST_F(RaceLobby, OnSandTheStageIsTheDunesWithTheSandstormAndThePlayersCartAlone) {
    // The edited profile is a named local so that it lives as long as the test that uses its path.
    const EditedProfile sand(
        std::vector<EditedProfile::Edit>{{"<current_planet_id>ICE<", "<current_planet_id>SAND<"}});
    StartGame({}, sand.path());
    driver->Ok("online off");  // the stage stands while the lobby waits
    driver->Ok("goto RaceLobby");
    driver->Ok("advance 0.1");
    EXPECT_EQ(Lobby()["planet"], "SAND");
    EXPECT_TRUE(driver->Ok("find RaceLobbySceneObjects/SandScene")["active"]);
    EXPECT_FALSE(driver->Ok("find RaceLobbySceneObjects/IceScene")["active"]);
    EXPECT_TRUE(Playing(*driver, "SandStorm"));
    // The storm has to belong to the planet: SAND's plays and ICE's doesn't.
    EXPECT_FALSE(Playing(*driver, "Blizzard"));
    EXPECT_FALSE(Lobby()["challengerCart"]["active"]) << "no challenger while searching";
    EXPECT_EQ(Lobby()["playerCart"]["parts"]["Body"].size(), 1u);
}

// The boss race skips the search and the wager: the boss's stored challenge,
// its wager taken at once, the rewards shown, and RACE goes straight on.
TEST_F(RaceLobby, ABossRaceShowsTheRewardsTakesTheBossWagerAndRacesAtOnce) {
    // The boss's challenge is read from the game's own data folder, so the test builds one holding
    // just that file. The subfolder has to be created first, as copy_file doesn't make missing
    // directories.
    test_support::TempFolder data("boss-lobby");
    std::filesystem::create_directories(data.path() / "BossChallenges");
    std::filesystem::copy_file(
        std::filesystem::path(GRAVCART_TEST_DATA_DIR) / "ICEBossChallengeData.xml",
        data.path() / "BossChallenges" / "ICEBossChallengeData.xml");
    StartGame({}, data.path());
    driver->Ok("boss-race ICE");
    driver->Ok("advance 0.1");
    auto lobby = Lobby();
    EXPECT_EQ(lobby["isChallengingBoss"], true);
    EXPECT_EQ(lobby["skipRunning"], false) << "a boss offer never expires";
    EXPECT_EQ(lobby["challengerUsername"], "CartBot");
    EXPECT_TRUE(lobby["challengerCart"]["active"]);
    EXPECT_EQ(Coins(), 100000 - 15000) << "ICE's boss wager";
    const std::string reward = "find RaceLobbyCanvas/ChallengeUI/Background/RewardInfo";
    EXPECT_TRUE(driver->Ok(reward)["active"]);
    EXPECT_EQ(driver->Ok(reward + "/CoinRewardText")["text"], "45.0k");
    EXPECT_EQ(driver->Ok(reward + "/RibbonRewardText")["text"], "25");
    // Cutting the trailing slash off kWager gives the path of the wager panel itself, which is
    // hidden here in favour of the rewards.
    EXPECT_FALSE(driver->Ok("find " + kWager.substr(0, kWager.size() - 1))["active"]);
    EXPECT_FALSE(driver->Ok("find RaceLobbyCanvas/ChallengeUI/Buttons/NextButton")["active"]);
    driver->Ok(kButtons + "RaceButton");
    // No game time passes between the press and this check, because there is no challenger's
    // answer to wait for.
    EXPECT_EQ(driver->Ok("scene")["scene"], "Racing");
    // The amount is the same as before RACE was pressed, so the wager wasn't taken a second time.
    EXPECT_EQ(Coins(), 100000 - 15000);
}

TEST_F(RaceLobby, NextDropsTheOfferAndSearchesAgain) {
    SeedIceTracks(server, 1, "Frosty Racer");
    SeedIceTracks(server, 2, "Frosty Racer");
    StartGame();
    EnterFromTheHubAndFindAChallenger();
    driver->Ok(kButtons + "NextButton");
    // Taken right after the press, before any more game time passes, so it shows the search just
    // begun.
    auto searching = Lobby();
    EXPECT_EQ(searching["waiting"], "SEARCHING FOR OPPONENT");
    EXPECT_EQ(searching["skipRunning"], false) << "the old offer's timer stops";
    RunUntil([&] { return Lobby()["skipRunning"] == true; });
    EXPECT_EQ(Lobby()["challengerUsername"], "Frosty Racer");
}

// Racing from the lobby: the wager leaves the coins on RACE, and the claim
// pays it back twice over for a win and nothing for a loss.
TEST_F(RaceLobby, AWonRacePaysTheWagerTwiceAndALostOneKeepsItTaken) {
    struct Row {
        const char* how;
        bool forfeit;
        bool win;
    } rows[] = {
        {"forfeited", true, false},
        {"driven by the bot past a challenger who took 170 s", false, true},
    };
    // The uploads serve both rows, since the server outlives the games that StartGame replaces.
    SeedIceTracks(server, 1, "Slow Racer", 170);
    SeedIceTracks(server, 2, "Slow Racer", 170);
    const std::string ui = "click RacingCanvas/";
    for (const Row& row : rows) {
        SCOPED_TRACE(row.how);
        StartGame();
        EnterFromTheHubAndFindAChallenger();
        const double wager = Lobby()["wagerAmount"];
        driver->Ok(kButtons + "RaceButton");
        driver->Ok("advance 3.1");
        ASSERT_EQ(driver->Ok("scene")["scene"], "Racing");
        EXPECT_NEAR(Coins(), 100000 - wager, 1e-6);
        driver->Ok("advance 2.1");
        driver->Ok(ui + "LoadingScreen/Background/StartRaceButton");
        if (row.forfeit) {
            driver->Ok("advance 15");  // the countdown, then 10 s before forfeiting is offered
            driver->Ok(ui + "UnpausedUI/Buttons/ForfeitButton");
            driver->Ok(ui + "UnpausedUI/Buttons/ForfeitButton");
        } else {
            driver->Ok("bot on");
        }
        // Sixty rounds of 2 s give the race at most 120 s more, less than the challenger's 170 s,
        // so the bot's win has to be decided by its own finish.
        for (int round = 0; round < 60 && driver->Ok("race")["playerWin"].is_null(); ++round) {
            driver->Ok("wait-http 10");
            driver->Ok("advance 2");
        }
        const auto race = driver->Ok("race");
        ASSERT_EQ(race["playerWin"], row.win) << race.dump();
        EXPECT_EQ(race["condition"], row.forfeit ? "Forfeit" : "Straight");
        driver->Ok(ui + "RaceOverUI/ResultUI/ClaimAutoDoubledRewardsButton");
        // With a wager of 42,600 the coins fall to 57,400 at the start. A win pays 85,200 and ends
        // at 142,600, while a loss stays at 57,400 although the same claim button is pressed.
        EXPECT_NEAR(Coins(), row.win ? 100000 + wager : 100000 - wager, 1e-6);
    }
}

// Challengers of each group carry the group's name, so the one found tells
// which group the search asked for. On ICE (group 1) the lobby asks for the
// planet's group, the one above, or the player's own.
TEST_F(RaceLobby, AfterUpgradesInTheGarageTheSearchAsksForTheNewOwnPowerGroup) {
    // The position in this list is the group number, so "Three Racer" is found only when group 3
    // was asked for. Groups 0 and 4 are there to expose a search outside the allowed ones.
    const char* names[] = {"Zero Racer", "One Racer", "Two Racer", "Three Racer", "Four Racer"};
    for (int group = 0; group < 5; ++group) SeedIceTracks(server, group, names[group]);
    // Plenty of coins, so that the price of upgrades doesn't stop the purchases.
    const EditedProfile rich{{{"<coins>[0-9.]+</coins>", "<coins>10000000</coins>"}}};
    StartGame({}, rich.path());
    driver->Ok("goto Garage");
    driver->Ok("advance 0.1");
    const char* levelers[] = {"BodyLeveler", "EngineLeveler", "TireLeveler", "AfterBurnerLeveler"};
    // Purchases go round the four parts in turn, at most four for each, and stop as soon as group
    // 3 is reached so as not to run past it.
    for (int buy = 0; buy < 16 && driver->Ok("garage")["vehiclePowerGroup"] != 3; ++buy) {
        driver->Ok("click GarageCanvas/Background/Levelers/" + std::string(levelers[buy % 4]) +
                   "/Background/UpgradeButton");
        driver->Ok(
            "click GarageCanvas/Background/NotificationBoxes/BuyUpgradeBox/ConfirmBuyButton");
        driver->Ok("advance 0.1");
    }
    ASSERT_EQ(driver->Ok("garage")["vehiclePowerGroup"], 3);
    EnterFromTheHubAndFindAChallenger();
    std::set<std::string> found;
    // The name is noted before moving on, so thirty offers are looked at. With group 3 asked 4
    // times in 10, missing it every time has a chance of 0.6 to the 30th power, about two in ten
    // million.
    for (int search = 0; search < 30; ++search) {
        found.insert(Lobby()["challengerUsername"].get<std::string>());
        driver->Ok(kButtons + "NextButton");
        RunUntil([&] { return Lobby()["skipRunning"] == true; });
    }
    EXPECT_TRUE(found.contains("Three Racer")) << "the player's own group is asked 4 times in 10";
    for (const std::string& name : found)
        EXPECT_TRUE(name == "One Racer" || name == "Two Racer" || name == "Three Racer") << name;
}

// The profile names the top level of every part but owns only the first.
TEST_F(RaceLobby, ThePlayersCartWearsTheHighestOwnedLevelsAndTheProfileKeepsThem) {
    // One pattern covers all four level tags: the part's name is captured and put back through $1.
    const EditedProfile locked(std::vector<EditedProfile::Edit>{
        {"<(body|engine|tire|afterburner)_level>0<", "<$1_level>8<"}});
    StartGame({}, locked.path());
    // Makes sure the edit took effect; without it the zeros checked below would prove nothing.
    ASSERT_EQ(driver->Ok("profile")["profile"]["configuration"]["EngineLevel"], 8);
    // The player's cart is built even without a connection, so no challenger is needed here.
    driver->Ok("online off");
    driver->Ok("goto RaceLobby");
    // Read after entering the lobby, so it shows that the lowered levels were stored in the
    // profile and not just used for the cart.
    const auto configuration = driver->Ok("profile")["profile"]["configuration"];
    for (const char* level : {"BodyLevel", "EngineLevel", "TireLevel", "AfterBurnerLevel"})
        EXPECT_EQ(configuration[level], 0) << level;
    EXPECT_EQ(Lobby()["playerCart"]["parts"]["Body"][0], "BodyB11(Clone)");
}

}  // namespace
