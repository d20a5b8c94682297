// The result of a boss race as a player meets it: what the panel offers, what
// its one button pays and counts, and which of the boss's monologues follows.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "content/CatalogueData.h"
#include "planets/Monologue.h"
#include "tests/app/DriverProcess.h"
#include "tests/app/EditedProfile.h"

namespace {

// It ends in a slash so that a bare object name can be appended to it.
const std::string kResult = "RacingCanvas/RaceOverUI/ResultUI/";

// Loaded on the first call and kept until the program ends, so the references that Boss hands out
// stay valid. The expected monologues come from this catalogue instead of being copied into the
// rows.
const Controller::Catalogue& Shipped() {
    static const Controller::Catalogue catalogue = content::LoadCatalogue();
    return catalogue;
}

// A name missing from the catalogue throws instead of yielding null. The rows call this from
// inside their functions, so a wrong name fails that row's test, not the building of the table.
const Controller::Character& Boss(const std::string& name) {
    for (const auto& c : Shipped().characters)
        if (c->CharacterName == name) return *c;
    throw std::runtime_error("no character " + name);
}

using Pick = std::function<Controller::MonologueRef()>;
using ProfileCheck = std::function<void(const nlohmann::json& profile)>;

// One race and everything expected of it. The monologue and the profile checks are functions
// because their answers exist only while the row's test is running.
struct Outcome {
    const char* what;
    const char* planet;                      // the profile's planet, whose boss is raced
    std::vector<EditedProfile::Edit> edits;  // the profile before the race
    bool win;                                // the bot ties the recorded race; a loss is a forfeit
    const char* button;                      // the one button the panel offers
    const char* headline;                    // "BossLossText", or null when the rewards show
    double coinsPaid;                        // by the button
    Pick monologue;                          // the monologue the button starts
    const char* unlockType;
    const char* unlockValue;
    ProfileCheck afterButton;  // the profile once the button is pressed
    ProfileCheck afterStory;   // and once the monologue is read to its end
};

// Builds a regular expression edit. The [^<]* stops at the next tag, so Element("final_boss_wins",
// "2") swaps just the text between the tags, whatever it was. An element absent from the profile
// stays absent, without an error.
EditedProfile::Edit Element(const std::string& name, const std::string& value) {
    return {"<" + name + ">[^<]*</" + name + ">", "<" + name + ">" + value + "</" + name + ">"};
}

// Puts the profile in the middle of the final series. The count of races run goes into
// final_boss_player_wins, which comes back as finalBossRacesCompleted: a win after FinalSeries(3,
// 2) is checked by Series(4, 3).
std::vector<EditedProfile::Edit> FinalSeries(int races, int wins) {
    return {Element("is_challenging_final_boss", "true"),
            Element("has_completed_final_introduction", "true"),
            Element("final_boss_player_wins", std::to_string(races)),
            Element("final_boss_wins", std::to_string(wins))};
}

// Only the index is captured here; the catalogue is read when the test calls the result. The rows
// expect index 0 after the first race and index 4 when the series ends, and FinalLoss follows the
// same pattern.
Pick FinalWin(int i) {
    return [i] { return Shipped().finalBoss.FinalBossWinDialogues[i]; };
}
Pick FinalLoss(int i) {
    return [i] { return Shipped().finalBoss.FinalBossLossDialogues[i]; };
}
// Makes a check of both series counters, used for the profile after the button as well as after
// the story.
ProfileCheck Series(int races, int wins) {
    return [races, wins](const nlohmann::json& p) {
        EXPECT_EQ(p["finalBossRacesCompleted"], races);
        EXPECT_EQ(p["finalBossWins"], wins);
    };
}
// Anything but an array counts as not holding the item.
bool Holds(const nlohmann::json& list, const std::string& item) {
    return list.is_array() && std::find(list.begin(), list.end(), item) != list.end();
}

// Built before main runs. This calls Element and FinalSeries, but the functions stored in the rows
// wait for their test, so the catalogue is not loaded here.
const Outcome kOutcomes[] = {
    {"a won planet boss race pays the boss reward and KIRU opens the way to SAND",
     "ICE",
     {},
     true,
     "ClaimBossRewardButton",
     nullptr,
     45000,
     [] { return Boss("KIRU").PlayerWin; },
     "Planet",
     "SAND",
     [](const nlohmann::json& p) { EXPECT_EQ(p["planetReputations"][0], 250); },
     [](const nlohmann::json& p) {
         // The Planet and SAND that the monologue names must show in the profile once it has been
         // read to its end.
         EXPECT_TRUE(Holds(p["defeatedBosses"], "KIRU"));
         EXPECT_TRUE(Holds(p["unlockedPlanets"], "SAND"));
     }},
    {"beating the last planet's boss unlocks the final series",
     "RING",
     {},
     true,
     "ClaimBossRewardButton",
     nullptr,
     3000000,
     [] { return Boss("XILO").PlayerWin; },
     "Planet",
     "FINAL",
     [](const nlohmann::json&) {},
     [](const nlohmann::json& p) {
         // FINAL is checked through the isChallengingFinalBoss flag, not through the list of
         // unlocked planets as SAND is.
         EXPECT_TRUE(Holds(p["defeatedBosses"], "XILO"));
         EXPECT_TRUE(p["isChallengingFinalBoss"]);
     }},
    {"a first lost boss race shows the first consolation and counts the attempt",
     "ICE",
     {},
     false,
     "ReturnToPlanetHubButton",
     "THE BOSS WINS",
     0,
     [] { return Boss("KIRU").PlayerLossMonologues[0]; },
     "NA",
     "NA",
     [](const nlohmann::json& p) { EXPECT_EQ(p["bossAttemptCounts"][0], 1); },
     [](const nlohmann::json& p) { EXPECT_FALSE(Holds(p["defeatedBosses"], "KIRU")); }},
    {"after many losses the last consolation shows again",
     "ICE",
     {{"<boss_attempt_counts>\\s*<int>0</int>", "<boss_attempt_counts><int>4</int>"}},
     false,
     "ReturnToPlanetHubButton",
     "THE BOSS WINS",
     0,
     [] { return Boss("KIRU").PlayerLossMonologues.back(); },
     "NA",
     "NA",
     [](const nlohmann::json& p) { EXPECT_EQ(p["bossAttemptCounts"][0], 5); },
     [](const nlohmann::json&) {}},
    {"the first final race won counts a win and XILO talks of the next", "ICE", FinalSeries(0, 0),
     true, "ReturnToPlanetHubButton", "VICTORY", 0, FinalWin(0), "FinalBossRaceOver", "NA",
     Series(1, 1), Series(1, 1)},
    {"the third win ends the series in victory", "ICE", FinalSeries(3, 2), true,
     "ReturnToPlanetHubButton", "VICTORY", 0, FinalWin(4), "FinalBossVictory", "NA", Series(4, 3),
     [](const nlohmann::json& p) {
         // The row starts at three races with two wins, so this win makes it 4 and 3. The story
         // then moves the player from ICE to RING.
         EXPECT_TRUE(p["hasDefeatedFinalBoss"]);
         EXPECT_EQ(p["currentPlanetId"], "RING");
     }},
    {"the first final race lost counts a race and XILO talks of the next", "ICE", FinalSeries(0, 0),
     false, "ReturnToPlanetHubButton", "DEFEAT", 0, FinalLoss(0), "FinalBossRaceOver", "NA",
     Series(1, 0), Series(1, 0)},
    // Three losses, or the fifth race lost, end the series: the player
    // starts again on ICE with nothing counted.
    {"the third loss sends the player back to ICE with the series reset", "ICE", FinalSeries(2, 0),
     false, "ReturnToPlanetHubButton", "DEFEAT", 0, FinalLoss(4), "FinalBossDefeat", "NA",
     Series(3, 0),
     [](const nlohmann::json& p) {
         // Right after the button the counters still read 3 and 0; the reset is expected only
         // after the story.
         Series(0, 0)(p);
         EXPECT_TRUE(p["isChallengingFinalBoss"]);
         EXPECT_EQ(p["currentPlanetId"], "ICE");
     }},
    {"the fifth race lost ends the series too", "ICE", FinalSeries(4, 2), false,
     "ReturnToPlanetHubButton", "DEFEAT", 0, FinalLoss(4), "FinalBossDefeat", "NA", Series(5, 2),
     Series(0, 0)},
};

// GoogleTest finds this by argument type, so it must stay in the namespace of Outcome. Without it
// a failing row would be printed as raw bytes.
void PrintTo(const Outcome& row, std::ostream* os) { *os << row.what; }

// The driver is passed in instead of being a member, because its profile depends on the row and
// must be written before the process starts.
class BossResult : public ::testing::TestWithParam<Outcome> {
  protected:
    // The boss's race is one the bot drove here first, under the planet's
    // gravity, so the bot driving again ties it: a win for the player.
    void RaceTheBoss(DriverProcess& driver, const Outcome& row) {
        const std::string planet = row.planet;
        driver.Ok("advance 1");
        // The track name is the planet with 1 appended, such as ICE1.
        driver.Ok("start-race " + planet + "1");
        driver.Ok("advance 2.1");
        driver.Ok("click RacingCanvas/LoadingScreen/Background/StartRaceButton");
        DriveToTheEnd(driver);
        // Must follow the finished run and precede boss-race, so that the boss has this run as its
        // recording.
        driver.Ok("save-replay " + planet);
        driver.Ok("boss-race " + planet);
        driver.Ok("advance 0.1");
        driver.Ok("click RaceLobbyCanvas/ChallengeUI/Buttons/RaceButton");
        driver.Ok("advance 2.1");
        driver.Ok("click RacingCanvas/LoadingScreen/Background/StartRaceButton");
        if (row.win) {
            DriveToTheEnd(driver);
        } else {
            driver.Ok("advance 15");  // the countdown, then 10 s before forfeiting is offered
            driver.Ok("click RacingCanvas/UnpausedUI/Buttons/ForfeitButton");
            driver.Ok("click RacingCanvas/UnpausedUI/Buttons/ForfeitButton");
            driver.Ok("advance 5");
        }
    }
    // The bot drives until the race is decided and the recording has run out.
    static void DriveToTheEnd(DriverProcess& driver) {
        driver.Ok("bot on");
        // playerWin stays null until the race is decided. Forty steps of 5 s cap the wait at 200 s
        // of game time; a boss race still undecided then fails the caller's check of playerWin.
        for (int i = 0; i < 40 && driver.Ok("race")["playerWin"].is_null(); ++i)
            driver.Ok("advance 5");
        driver.Ok("advance 4");
    }
    // The conversion to bool throws when the answer has no true or false under "active".
    bool Active(DriverProcess& driver, const std::string& path) {
        return driver.Ok("find " + path)["active"];
    }
};

TEST_P(BossResult, PaysCountsAndStartsTheBossesMonologue) {
    const Outcome& row = GetParam();
    std::vector<EditedProfile::Edit> edits = row.edits;
    // A new profile stands on ICE. The pattern includes the opening bracket of the closing tag, so
    // only a value of exactly ICE matches; for RING the text becomes <current_planet_id>RING<.
    edits.push_back(
        {"<current_planet_id>ICE<", std::string("<current_planet_id>") + row.planet + "<"});
    // Declared before the driver so that it is destroyed after it: the folder must outlive the
    // process using it.
    const EditedProfile profile(edits);
    DriverProcess driver(profile.path());
    RaceTheBoss(driver, row);
    // Stops the test here, since the panel of a race with the wrong result would say nothing about
    // this row.
    ASSERT_EQ(driver.Ok("race")["playerWin"], row.win);

    // The panel: one button, the boss's amounts or a headline alone.
    for (const char* button :
         {"ClaimBossRewardButton", "ReturnToPlanetHubButton", "ClaimAutoDoubledRewardsButton"})
        EXPECT_EQ(Active(driver, kResult + button), std::string(button) == row.button) << button;
    EXPECT_FALSE(Active(driver, "RacingCanvas/RaceOverUI/Buttons"));
    if (row.headline) {
        EXPECT_EQ(driver.Ok("find " + kResult + "BossLossText")["text"], row.headline);
        EXPECT_FALSE(Active(driver, kResult + "CoinsReward"));
    } else {
        EXPECT_FALSE(Active(driver, kResult + "BossLossText"));
        EXPECT_TRUE(Active(driver, kResult + "CoinsReward/AmountBackground"));
    }

    // Read just before the click, so the difference below is what the button paid, whatever the
    // player held before.
    const double coins = driver.Ok("profile")["profile"]["coins"];
    driver.Ok("click " + kResult + row.button);
    EXPECT_FALSE(Active(driver, kResult + row.button)) << "the button pays once";
    EXPECT_EQ(driver.Ok("scene")["scene"], "PlanetHub");
    // One snapshot serves both the coin check and the row's own check, so both see the same
    // moment.
    const nlohmann::json after = driver.Ok("profile")["profile"];
    EXPECT_DOUBLE_EQ(after["coins"].get<double>() - coins, row.coinsPaid);
    row.afterButton(after);

    const nlohmann::json m = driver.Ok("monologue");
    ASSERT_TRUE(m["running"]);
    // The row's function runs only now. The result must be non-null before its messages are read
    // below.
    const Controller::MonologueRef expected = row.monologue();
    ASSERT_TRUE(expected);
    // The first message and the number of messages identify the monologue without stepping through
    // it.
    EXPECT_EQ(m["characterName"], expected->Messages[0].CharacterName);
    EXPECT_EQ(m["messageBody"], expected->Messages[0].MessageBody);
    EXPECT_EQ(m["messageCount"], expected->Messages.size());
    EXPECT_EQ(m["unlockType"], row.unlockType);
    EXPECT_EQ(m["unlockValue"], row.unlockValue);

    driver.Ok("skip");
    // Arriving on a planet not yet visited (RING after the victory) opens
    // its introduction over the hub.
    for (nlohmann::json next; (next = driver.Ok("monologue"))["running"];) {
        // Any monologue that follows the boss's must be a planet introduction; each is skipped
        // until none is running.
        EXPECT_EQ(next["unlockType"], "VisitPlanet");
        driver.Ok("skip");
    }
    // The profile is read afresh, because the snapshot taken after the button predates what the
    // story changed.
    row.afterStory(driver.Ok("profile")["profile"]);
}

INSTANTIATE_TEST_SUITE_P(Outcomes, BossResult, ::testing::ValuesIn(kOutcomes),
                         [](const ::testing::TestParamInfo<Outcome>& info) {
                             // Turns the row's description into a test name, which must be unique
                             // and free of spaces and punctuation. "planet's boss" becomes
                             // PlanetsBoss: a space makes the next letter a capital, while an
                             // apostrophe is just dropped.
                             std::string name;
                             bool upper = true;
                             for (const char* c = info.param.what; *c; ++c) {
                                 if (*c == ' ') {
                                     upper = true;
                                 } else if (std::isalnum(static_cast<unsigned char>(*c))) {
                                     name += upper ? static_cast<char>(std::toupper(*c)) : *c;
                                     upper = false;
                                 }
                             }
                             return name;
                         });

}  // namespace
