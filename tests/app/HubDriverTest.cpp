/*
 * Each test launches the game as a separate process on a profile whose saved text was edited
 * first, then steers it with text commands and compares the JSON replies. The fixture's Start has
 * to run before the other helpers, because they talk to the process it creates. From there a test
 * clicks buttons by their canvas path, skips monologues, moves between scenes and asks again, so
 * each check sees the state left by the commands before it. The cases cover the boss button, the
 * paid boss challenge and the final boss series.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/app/DriverProcess.h"
#include "tests/app/EditedProfile.h"

namespace {

const std::string kHub = "PlanetHubCanvas/";
// These strings are initialised from top to bottom, so kHub has to stay above the two built from
// it. kBossBox ends in a slash and takes a button name, while kBossButton is a complete path.
const std::string kBossButton = kHub + "LocationButtons/Background/BossButton";
const std::string kBossBox = kHub + "NotificationBoxes/ConfirmChallengeBossBox/Background/";

using Edits = std::vector<EditedProfile::Edit>;

// ICE's reputation and the lists of bosses met, unlocked and beaten.
Edits IceProgress(int reputation, const std::string& bossLists) {
    // Each edit is a pattern and its replacement. The second one matches the opening
    // boss_attempt_counts tag and writes it back behind the lists, which places them just ahead of
    // it; an empty bossLists leaves the text as it was. The first needs a reputation that is still
    // 0 directly after its tag.
    return {{"<planet_reputations>\\s*<int>0</int>",
             "<planet_reputations><int>" + std::to_string(reputation) + "</int>"},
            {"<boss_attempt_counts>", bossLists + "<boss_attempt_counts>"}};
}
const std::string kKiruMet = "<introduced_bosses><string>KIRU</string></introduced_bosses>";
// An open boss is listed as introduced as well, since a missing introduction would start a
// monologue on arrival.
const std::string kKiruOpen = kKiruMet + "<unlocked_bosses><string>KIRU</string></unlocked_bosses>";

class Hub : public ::testing::Test {
  protected:
    // Calling this again replaces both the profile and the process, which lets the table tests
    // start afresh for each row.
    void Start(const Edits& edits) {
        profile.emplace(edits);
        driver.emplace(profile->path());
        driver->Ok("advance 1");
        driver->Ok("goto PlanetHub");
    }
    // Every call asks the running process anew; a reply kept in a variable is a snapshot that
    // later commands don't update.
    nlohmann::json State() { return driver->Ok("hub"); }
    double Coins() { return driver->Ok("profile")["profile"]["coins"].get<double>(); }
    bool Active(const std::string& path) { return driver->Ok("find " + path)["active"]; }

    // Members are destroyed in reverse order, so the driver goes before the profile whose path it
    // was given.
    std::optional<EditedProfile> profile;
    std::optional<DriverProcess> driver;
};

TEST_F(Hub, TheBossButtonIsLitOnlyWhileTheBossIsOpenAndNotBeaten) {
    // One colour serves for the icon and the text, since both are expected to change together.
    struct Row {
        const char* what;
        Edits edits;
        bool usable;
        const char* icon;
        const char* colour;
    };
    const Row rows[] = {
        {"met, not open", IceProgress(900, kKiruMet), false, "undefeated", "disabled"},
        {"open", IceProgress(1000, kKiruOpen), true, "undefeated", "enabled"},
        {"beaten",
         IceProgress(1000, kKiruOpen + "<defeated_bosses><string>KIRU</string></defeated_bosses>"),
         false, "defeated", "disabled"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Start(row.edits);
        const nlohmann::json boss = State()["bossButton"];
        EXPECT_EQ(boss["usable"], row.usable);
        EXPECT_EQ(boss["icon"], row.icon);
        EXPECT_EQ(boss["iconColor"], row.colour);
        EXPECT_EQ(boss["textColor"], row.colour);
        // This holds because the row's lists already name KIRU. With empty lists the same
        // reputation of 1000 starts two monologues, as the next test shows.
        EXPECT_FALSE(driver->Ok("monologue")["running"]) << "every boss monologue was read";
    }
}

TEST_F(Hub, ReputationFillsTheCirclesAndStartsTheBossMonologuesOnArrival) {
    // The empty string leaves KIRU out of the lists, so neither the introduction nor the challenge
    // counts as told yet.
    Start(IceProgress(1000, ""));
    const nlohmann::json hub = State();
    EXPECT_EQ(hub["planet"], "ICE");
    EXPECT_EQ(hub["scenery"], "IcePlanet");
    EXPECT_EQ(hub["planetName"], "   FRIGIA");
    EXPECT_EQ(hub["reputation"], 1000);
    EXPECT_EQ(hub["circles"], nlohmann::json({"full", "full", "full", "full", "full"}));
    // Both thresholds hold at once: the introduction, then the challenge on top.
    nlohmann::json m = driver->Ok("monologue");
    // The count covers both stacked monologues, while unlockType describes the one on top.
    // Skipping that one uncovers the introduction below it.
    EXPECT_EQ(m["open"], 2);
    EXPECT_EQ(m["unlockType"], "Boss");
    driver->Ok("skip");
    // The challenge's end reopens the hub, where the boss now waits; the
    // boss is met once its introduction has been read.
    EXPECT_EQ(State()["bossButton"]["usable"], true);
    // The limit of three reads keeps a monologue that never ends from hanging the test; the check
    // after the loop then fails instead.
    for (int read = 0; read < 3 && driver->Ok("monologue")["running"]; ++read) {
        EXPECT_EQ(driver->Ok("monologue")["unlockType"], "IntroduceBoss");
        driver->Ok("skip");
    }
    EXPECT_FALSE(driver->Ok("monologue")["running"]);
    // The reputation is still 1000 on this second arrival, so silence shows that the readings were
    // remembered.
    driver->Ok("goto PlanetHub");
    EXPECT_FALSE(driver->Ok("monologue")["running"]) << "nothing left to tell";
}

// The boss confirmation asks with the plain cost; cancelling changes
// nothing, and proceeding tells the boss's challenge and opens the lobby,
// which takes the wager. A player leaving that lobby races ordinary
// challengers from the race button.
TEST_F(Hub, ABossChallengeIsConfirmedWithItsCostAndPaidInTheLobby) {
    Start(IceProgress(1000, kKiruOpen));
    // The later checks compare with this starting amount, so they don't depend on what a new
    // profile holds.
    const double coins = Coins();

    driver->Ok("click " + kBossButton);
    EXPECT_EQ(State()["box"], "confirmChallengeBoss");
    EXPECT_EQ(State()["bossBoxText"], "CHALLENGING KIRU WILL COST 15000 CRYPTOCOINS.");
    driver->Ok("click " + kBossBox + "CancelButton");
    EXPECT_EQ(State()["box"], nullptr);
    EXPECT_FALSE(driver->Ok("monologue")["running"]);
    EXPECT_EQ(Coins(), coins);

    driver->Ok("click " + kBossButton);
    driver->Ok("click " + kBossBox + "ProceedButton");
    // Proceeding closes the box and starts KIRU's words, but the coins have to be compared before
    // the skip below, because that skip opens the lobby and the wager goes there.
    EXPECT_EQ(State()["box"], nullptr);
    const nlohmann::json m = driver->Ok("monologue");
    EXPECT_EQ(m["characterName"], "KIRU");
    EXPECT_EQ(m["unlockType"], "ChallengeStart");
    EXPECT_EQ(Coins(), coins) << "the hub only asks; the lobby takes the wager";
    driver->Ok("skip");
    EXPECT_EQ(driver->Ok("scene")["scene"], "RaceLobby");
    EXPECT_EQ(driver->Ok("lobby")["isChallengingBoss"], true);
    EXPECT_EQ(Coins(), coins - 15000);

    driver->Ok("click RaceLobbyCanvas/ChallengeUI/Buttons/ReturnButton");
    // Only the lobby's boss flag matters from here on, and being offline keeps the search for an
    // ordinary challenger out of the test.
    driver->Ok("online off");
    driver->Ok("click " + kHub + "LocationButtons/Background/RaceButton");
    EXPECT_EQ(driver->Ok("scene")["scene"], "RaceLobby");
    EXPECT_EQ(driver->Ok("lobby")["isChallengingBoss"], false);
}

TEST_F(Hub, ABossChallengeTheCoinsCannotPayOpensTheNotEnoughCoinsNotice) {
    Edits edits = IceProgress(1000, kKiruOpen);
    // One coin below the cost of 15000 tests the boundary. The pattern accepts whatever amount the
    // profile holds.
    edits.push_back({"<coins>[0-9.]+</coins>", "<coins>14999</coins>"});
    Start(edits);
    driver->Ok("click " + kBossButton);
    driver->Ok("click " + kBossBox + "ProceedButton");
    EXPECT_TRUE(driver->Ok("scene")["quickStoreOpen"]);
    EXPECT_TRUE(Active("QuickStoreCanvas/NotificationBoxes/NotEnoughCoinsBox"));
    EXPECT_EQ(State()["box"], "confirmChallengeBoss") << "the question stays for later";
    EXPECT_FALSE(driver->Ok("monologue")["running"]);
    // The lobby can be queried although the player never left the hub, which shows that the
    // refused challenge left no flag behind.
    EXPECT_EQ(driver->Ok("lobby")["isChallengingBoss"], false);
    EXPECT_EQ(Coins(), 14999);
}

TEST_F(Hub, TheFinalBossButtonShowsTheSeriesStarsAndRaceCountOnItsPlanet) {
    struct Row {
        const char* planet;
        int races, wins;
        std::vector<std::string> stars;
        bool defeated;
    };
    // The planet has to fit the number of races already run: none leads to ICE, two to MOON and
    // four to MARS. On another planet the button would stay hidden.
    const Row rows[] = {
        {"ICE", 0, 0, {"lost", "lost", "lost"}, false},
        {"MOON", 2, 1, {"won", "lost", "lost"}, false},
        {"MARS", 4, 3, {"won", "won", "won"}, true},  // the third win beats the final boss
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.planet);
        // A std::string is needed here because the edits below join it to literals with +, which
        // two plain character pointers don't allow.
        const std::string planet = row.planet;
        // Mind the field names: final_boss_player_wins receives the races run and final_boss_wins
        // the races won. For MOON they become 2 and 1, giving the counter "2 / 5" and a single won
        // star.
        Start(
            {{"<current_planet_id>ICE<", "<current_planet_id>" + planet + "<"},
             {"<unlocked_planets>", "<unlocked_planets><string>" + planet + "</string>"},
             {"<visited_planets>", "<visited_planets><string>" + planet + "</string>"},
             {"<is_challenging_final_boss>false", "<is_challenging_final_boss>true"},
             {"<final_boss_player_wins>0", "<final_boss_player_wins>" + std::to_string(row.races)},
             {"<final_boss_wins>0", "<final_boss_wins>" + std::to_string(row.wins)},
             {"<has_completed_final_introduction>false",
              "<has_completed_final_introduction>true"}});
        const nlohmann::json final = State()["finalBoss"];
        EXPECT_TRUE(final["shown"]);
        EXPECT_EQ(final["stars"], nlohmann::json(row.stars));
        EXPECT_EQ(final["raceCounter"], std::to_string(row.races) + " / 5");
        EXPECT_EQ(driver->Ok("profile")["profile"]["hasDefeatedFinalBoss"], row.defeated);
        // Leaving for the planet selection and returning makes a second arrival in the same
        // process.
        driver->Ok("goto PlanetSelect");
        driver->Ok("goto PlanetHub");
        EXPECT_TRUE(State()["finalBoss"]["shown"]) << "shown again at every arrival";
    }
}

TEST_F(Hub, TheFinalBossButtonStaysHiddenOnAPlanetTheSeriesIsNotAt) {
    // The planet isn't edited, so the player stands on ICE with one race run.
    Start({{"<is_challenging_final_boss>false", "<is_challenging_final_boss>true"},
           {"<final_boss_player_wins>0", "<final_boss_player_wins>1"},
           {"<has_completed_final_introduction>false", "<has_completed_final_introduction>true"}});
    EXPECT_FALSE(State()["finalBoss"]["shown"]) << "the second race is on SAND";
}

// The series opens on RING with XILO's introduction, whose end brings the
// player back to the hub; from ICE the button starts the first race with
// its words before, against the series' first recorded race.
TEST_F(Hub, TheFinalBossButtonTellsTheIntroductionThenStartsTheSeriesRaces) {
    // The introduction flag is left untouched and therefore still false, so the first click tells
    // the introduction instead of starting a race.
    Start({{"<current_planet_id>ICE<", "<current_planet_id>RING<"},
           {"<unlocked_planets>", "<unlocked_planets><string>RING</string>"},
           {"<visited_planets>", "<visited_planets><string>RING</string>"},
           {"<is_challenging_final_boss>false", "<is_challenging_final_boss>true"}});
    driver->Ok("click " + kHub + "FinalBossUI");
    EXPECT_FALSE(State()["finalBoss"]["shown"]);
    EXPECT_EQ(driver->Ok("monologue")["unlockType"], "FinalBossIntroduction");
    driver->Ok("skip");
    EXPECT_TRUE(driver->Ok("profile")["profile"]["hasCompletedFinalBossIntroduction"]);
    EXPECT_FALSE(State()["finalBoss"]["shown"]) << "the first race waits on ICE";

    driver->Ok("goto PlanetSelect");
    driver->Ok("click PlanetSelectCanvas/Background/PlanetButtons/IcePlanetButton");
    driver->Ok("advance 3");
    driver->Ok("click PlanetSelectCanvas/Background/PlanetInfo/Background/TravelButton");
    // No race has been run yet, so ICE is the planet where the button belongs, as in the first row
    // of the stars test.
    EXPECT_TRUE(State()["finalBoss"]["shown"]);
    driver->Ok("click " + kHub + "FinalBossUI");
    EXPECT_EQ(driver->Ok("monologue")["unlockType"], "FinalBossStartRace");
    // The flag and the challenge are in place as soon as the button is clicked, while the words
    // are still running.
    EXPECT_EQ(driver->Ok("lobby")["isChallengingBoss"], true);
    const nlohmann::json challenge = driver->Ok("networking")["challenge"];
    // The assertion ends the test before a null challenge could be indexed. The key below is
    // spelled trackID, unlike trackId in the lobby's reply.
    ASSERT_TRUE(challenge.is_object());
    EXPECT_EQ(challenge["trackID"].get<std::string>().substr(0, 3), "ICE");
    // The end of the words leads straight into the race, without a stop in the lobby.
    driver->Ok("skip");
    EXPECT_EQ(driver->Ok("scene")["scene"], "Racing");
}

}  // namespace
