/*
 * Plays the story's monologues in the driven game and checks what the player sees and what the
 * profile keeps. The "tell" command starts a monologue with a speaker, a message set, an unlock
 * type and that type's argument; "next" and "skip" move through it, and its end carries out the
 * unlock. That end may change the scene, add to the profile's lists or start another monologue, so
 * the tests ask for the monologue, the scene, the objects shown and the profile in turn.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "tests/app/DriverProcess.h"

namespace {

const std::string kBoxes = "PlanetHubCanvas/NotificationBoxes/";

// A list that was never filled is null in the profile, so is_array() comes first and null counts
// as not holding the item.
bool Holds(const nlohmann::json& list, const std::string& item) {
    return list.is_array() && std::find(list.begin(), list.end(), item) != list.end();
}

// GoogleTest builds a new fixture for each test, so each one gets its own game process. The one
// second in SetUp takes it past loading, which needs 14 frames, about 0.23 s, and leaves it on the
// main menu.
class Story : public ::testing::Test {
  protected:
    void SetUp() override { driver.Ok("advance 1"); }
    bool Active(const std::string& path) { return driver.Ok("find " + path)["active"]; }
    DriverProcess driver;
};

// The same command does two things, depending on whether the text is still being typed: it
// completes the text, or it goes on to the next message.
TEST_F(Story, NextFinishesTheTypedMessageBeforeShowingTheNextOne) {
    driver.Ok("tell KIRU introduction IntroduceBoss KIRU");
    // Too short for the whole message, so typing is still under way when "next" arrives.
    driver.Ok("advance 0.2");
    nlohmann::json m = driver.Ok("monologue");
    EXPECT_TRUE(m["isWritingMessage"]);
    EXPECT_NE(m["shownText"], m["messageBody"]);

    // The first press completes the text and stays on the message.
    driver.Ok("next");
    m = driver.Ok("monologue");
    EXPECT_EQ(m["shownText"], m["messageBody"]);
    // Messages are counted from 1, so this is still the first.
    EXPECT_EQ(m["currentMessage"], 1);
    EXPECT_FALSE(m["isWritingMessage"]);

    // The second goes on to the next speaker's line.
    driver.Ok("next");
    m = driver.Ok("monologue");
    EXPECT_EQ(m["currentMessage"], 2);
    EXPECT_EQ(m["characterName"], "KIRU");
    // A new message starts with its first letter already shown: no time has passed since "next".
    EXPECT_EQ(m["shownText"], "I");
    EXPECT_EQ(m["messageCount"], 4);
}

TEST_F(Story, SkipEndsABossIntroductionAtOnceAndTheMeetingIsSaved) {
    driver.Ok("tell KIRU introduction IntroduceBoss KIRU");
    driver.Ok("skip");
    EXPECT_FALSE(driver.Ok("monologue")["running"]);
    EXPECT_TRUE(Holds(driver.Ok("profile")["profile"]["introducedBosses"], "KIRU"));
    driver.Ok("quit");
    // Waits for the first game to end before a second one opens the same data folder. The second
    // can know of the meeting only from the saved profile.
    driver.Finish();

    DriverProcess again(driver.dataDir());
    again.Ok("advance 1");
    EXPECT_TRUE(Holds(again.Ok("profile")["profile"]["introducedBosses"], "KIRU"));
}

// The name choice needs an answer from the player, so a skip may not run past it: it stops at
// message 3, hides the message box and clears its own flag.
TEST_F(Story, SkipInTheTutorialStopsAtTheNameChoice) {
    driver.Ok("tell MIMO challengeMessages Tutorial Nothing");
    driver.Ok("skip");
    const nlohmann::json m = driver.Ok("monologue");
    EXPECT_EQ(m["currentMessage"], 3);
    EXPECT_FALSE(m["boxShown"]);
    EXPECT_FALSE(m["isSkipping"]);
    EXPECT_TRUE(Active(kBoxes + "ChooseNameBox"));
    const std::string name = driver.Ok("profile")["profile"]["username"];
    EXPECT_TRUE(name.starts_with("RACER#")) << name;
    // The offered name is already in the profile and the field shows the same one, so a player who
    // simply confirms keeps it.
    EXPECT_EQ(driver.Ok("find " + kBoxes + "ChooseNameBox/Background/InputField")["text"], name);
    EXPECT_FALSE(driver.Ok("profile")["profile"]["hasCompletedTutorial"]);

    // A name of the player's own, confirmed, and the tutorial goes on.
    driver.Ok("type " + kBoxes + "ChooseNameBox/Background/InputField   zed kart ");
    driver.Ok("click " + kBoxes + "ChooseNameBox/Background/ConfirmNameButton");
    EXPECT_EQ(driver.Ok("find " + kBoxes + "ConfirmNameBox/Background/Text")["text"],
              "ARE YOU SURE YOU WANT YOUR NAME TO BE \nZED KART?");
    // The name takes two confirmations. Only the second closes the boxes and lets the tutorial go
    // on to message 4, without a further "next".
    driver.Ok("click " + kBoxes + "ConfirmNameBox/Background/FinalConfirmNameButton");
    const nlohmann::json fourth = driver.Ok("monologue");
    EXPECT_EQ(fourth["currentMessage"], 4);
    EXPECT_TRUE(fourth["boxShown"]);
    EXPECT_FALSE(Active(kBoxes + "ConfirmNameBox"));
    EXPECT_EQ(driver.Ok("profile")["profile"]["username"], "ZED KART");
}

// The unlock type decides the setting: VisitPlanet keeps the hub's main camera, while a boss
// introduction switches to the chat camera and a chat scene. KIRU's is the ICE one. The location
// buttons are hidden while the story is told.
TEST_F(Story, APlanetIntroductionIsToldOverThePlanetAndOthersInTheChatScene) {
    driver.Ok("tell SAND introduction VisitPlanet SAND");
    EXPECT_TRUE(Active("PlanetHubSceneObjects/MainCamera"));
    EXPECT_FALSE(Active("PlanetHubSceneObjects/ChatScenes/ChatCamera"));
    EXPECT_FALSE(Active("PlanetHubCanvas/LocationButtons"));
    driver.Ok("skip");

    driver.Ok("tell KIRU introduction IntroduceBoss KIRU");
    EXPECT_FALSE(Active("PlanetHubSceneObjects/MainCamera"));
    EXPECT_TRUE(Active("PlanetHubSceneObjects/ChatScenes/ChatCamera"));
    EXPECT_TRUE(Active("PlanetHubSceneObjects/ChatScenes/ICEChatScene"));
    driver.Ok("skip");

    // The end gives the hub back as it was.
    EXPECT_TRUE(Active("PlanetHubSceneObjects/MainCamera"));
    EXPECT_FALSE(Active("PlanetHubSceneObjects/ChatScenes/ICEChatScene"));
    // Cameras, chat scene and buttons must all be restored, or the player would be left in a hub
    // that cannot be used.
    EXPECT_TRUE(Active("PlanetHubCanvas/LocationButtons"));
}

// What the end of a monologue does, by its unlock type.
struct Ending {
    const char* tell;   // the monologue and its unlock
    const char* scene;  // the scene afterwards
    // Gets the profile as it is after the monologue's end. Rows whose result shows only in the
    // scene pass an empty function.
    std::function<void(const nlohmann::json& profile)> check;
};

// All rows run in one game, so their order matters. The Planet row needs the player still on ICE
// to beat KIRU, and the FinalBossDefeat row starts on RING, where the victory put the player, so
// its ICE is a real move. Rows after the lobby and the race also show that a monologue can be told
// from there and end in the hub.
TEST_F(Story, EveryUnlockTypeCarriesOutItsEndAndSavesTheProfile) {
    const Ending endings[] = {
        {"SAND introduction VisitPlanet SAND", "PlanetHub",
         [](const nlohmann::json& p) { EXPECT_TRUE(Holds(p["visitedPlanets"], "SAND")); }},
        {"KIRU challengeMessages Boss KIRU", "PlanetHub",
         [](const nlohmann::json& p) { EXPECT_TRUE(Holds(p["unlockedBosses"], "KIRU")); }},
        {"KIRU challengeStart ChallengeStart KIRU", "RaceLobby", [](const nlohmann::json&) {}},
        // The boss of the planet the player is on ("ICE") is beaten.
        {"KIRU playerWin Planet SAND", "PlanetHub",
         [](const nlohmann::json& p) {
             // The unlock names only the planet that opens, SAND; the beaten boss follows from the
             // current planet.
             EXPECT_TRUE(Holds(p["defeatedBosses"], "KIRU"));
             EXPECT_TRUE(Holds(p["unlockedPlanets"], "SAND"));
         }},
        {"MIMO challengeMessages Tutorial Nothing", "PlanetHub",
         [](const nlohmann::json& p) { EXPECT_TRUE(p["hasCompletedTutorial"]); }},
        {"XILO introduction FinalBossIntroduction NA", "PlanetHub",
         [](const nlohmann::json& p) { EXPECT_TRUE(p["hasCompletedFinalBossIntroduction"]); }},
        {"XILO challengeStart FinalBossStartRace NA", "Racing", [](const nlohmann::json&) {}},
        {"XILO playerLoss0 FinalBossRaceOver NA", "PlanetHub", [](const nlohmann::json&) {}},
        {"XILO playerWin FinalBossVictory NA", "PlanetHub",
         [](const nlohmann::json& p) {
             EXPECT_TRUE(p["hasDefeatedFinalBoss"]);
             EXPECT_EQ(p["currentPlanetId"], "RING");
         }},
        {"XILO playerLoss1 FinalBossDefeat NA", "PlanetHub",
         [](const nlohmann::json& p) {
             // A lost series sends the player back to ICE and sets its race count to 0, so the
             // next attempt starts afresh.
             EXPECT_EQ(p["currentPlanetId"], "ICE");
             EXPECT_EQ(p["finalBossRacesCompleted"], 0);
         }},
        {"KIRU playerLoss0 NA NA", "PlanetHub", [](const nlohmann::json&) {}},
    };
    for (const Ending& ending : endings) {
        SCOPED_TRACE(ending.tell);
        driver.Ok(std::string("tell ") + ending.tell);
        driver.Ok("skip");
        if (std::string(ending.tell).find("Tutorial") != std::string::npos) {
            // The name choice holds the tutorial: confirm the offered name.
            driver.Ok("click " + kBoxes + "ChooseNameBox/Background/ConfirmNameButton");
            driver.Ok("click " + kBoxes + "ConfirmNameBox/Background/FinalConfirmNameButton");
            // The first skip stopped at the name choice; this one runs through the rest of the
            // tutorial to its end.
            driver.Ok("skip");
        }
        // Arriving on a planet not yet visited (RING after the victory)
        // opens its introduction over the hub.
        for (nlohmann::json m; (m = driver.Ok("monologue"))["running"];) {
            EXPECT_EQ(m["unlockType"], "VisitPlanet");
            driver.Ok("skip");
        }
        EXPECT_EQ(driver.Ok("scene")["scene"], ending.scene);
        ending.check(driver.Ok("profile")["profile"]);
        // Asks for the latest line only, so saving has to be the last thing logged, even for
        // endings that change nothing checked here.
        const std::string log = driver.Ok("log 1")["lines"][0]["text"];
        EXPECT_EQ(log, "Player data saved");
    }
    EXPECT_TRUE(Active(kBoxes + "FinalMessageUI"));
}

}  // namespace
