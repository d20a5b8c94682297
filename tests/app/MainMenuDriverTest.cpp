/*
 * Drives the main menu of a running game with text commands and checks the JSON replies, covering
 * the start and play buttons, the name change, the music switch and the game reset. Presses go in
 * as clicks on object paths, and their results are read back from the menu, the profile, the
 * sounds and the log. Checks within one run use the fixture's own process. Checks of saved data
 * run two processes in turn on one folder, and the first has to end before the second starts. The
 * reset tests begin with an edited profile, so that a reset value differs from the one before it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/app/DriverProcess.h"
#include "tests/app/EditedProfile.h"

namespace {

// Child names are appended straight to these prefixes, so each one ends with a slash. The music
// path names a whole object and has none.
const std::string kButtons = "MainMenuCanvas/Background/Buttons/";
const std::string kSettings = "MainMenuCanvas/SettingsUI/Background/";
const std::string kNameChanger = kSettings + "NameChanger/";
const std::string kNameBox = "MainMenuCanvas/ConfirmNameBox/Background/";
const std::string kResetBox = "MainMenuCanvas/ConfirmResetBox/Background/";
const std::string kMenuMusic = "SFXController/AudioSources/Music/MenuMusic";

// Compares the full path with the sources sounding at this moment, so a sound that has already
// ended does not count.
bool Plays(DriverProcess& driver, const std::string& source) {
    const auto playing = driver.Ok("sounds")["playing"];
    return std::find(playing.begin(), playing.end(), source) != playing.end();
}

// A line counts only if its whole text is equal; a part of a longer line is not enough.
bool Logged(DriverProcess& driver, const std::string& text) {
    const auto lines = driver.Ok("log 5")["lines"];
    return std::any_of(lines.begin(), lines.end(),
                       [&](const auto& line) { return line["text"] == text; });
}

// The main menu of a game started on a data folder (a fresh one by default).
class MainMenu : public ::testing::Test {
  protected:
    // The second of game time lets the menu come up before a test presses anything.
    explicit MainMenu(std::filesystem::path folder = {}) : driver(std::move(folder)) {
        driver.Ok("advance 1");
    }

    nlohmann::json Menu() { return driver.Ok("menu"); }
    nlohmann::json Profile() { return driver.Ok("profile")["profile"]; }
    void OpenSettings() { driver.Ok("click " + kButtons + "SettingsButton"); }
    // The text goes into the command as it stands, outer spaces included, so a test can send a
    // name that needs trimming. The settings have to be open first.
    void ConfirmName(const std::string& typed) {
        driver.Ok("type " + kNameChanger + "InputField " + typed);
        driver.Ok("click " + kNameChanger + "ConfirmNameChangeButton");
    }

    DriverProcess driver;
};

// The same data folder, started again.
class MainMenuRestarted : public ::testing::Test {
  protected:
    // Belongs to the fixture and not to a process, so it outlives both runs of a test.
    test_support::TempFolder folder{"menu"};
};

TEST_F(MainMenu, ANewProfileShowsStartAndPlay) {
    auto menu = Menu();
    EXPECT_EQ(menu["start"], (nlohmann::json{{"shown", true}, {"usable", true}}));
    EXPECT_EQ(menu["play"], (nlohmann::json{{"shown", true}, {"usable", true}}));
    EXPECT_FALSE(menu["settingsOpen"]);
    EXPECT_EQ(menu["resetStep"], "closed");
}

// Play goes to the hub without running the tutorial, so the profile still has it as not completed.
TEST_F(MainMenu, PlayLeadsToTheHubOnTheCurrentPlanet) {
    driver.Ok("click " + kButtons + "PlayGameButton");
    EXPECT_EQ(driver.Ok("scene")["scene"], "PlanetHub");
    EXPECT_EQ(Profile()["currentPlanetId"], "ICE");
    EXPECT_FALSE(Profile()["hasCompletedTutorial"]);
}

TEST_F(MainMenuRestarted, TheStartButtonRunsTheTutorialAndAfterItOnlyPlayShows) {
    {
        // The enclosing braces destroy this process before the second one opens the same folder,
        // so what the second one reads can only have come from disk.
        DriverProcess first(folder.path());
        first.Ok("advance 1");
        first.Ok("click " + kButtons + "StartGameButton");
        EXPECT_EQ(first.Ok("scene")["scene"], "PlanetHub");
        const auto monologue = first.Ok("monologue");
        EXPECT_EQ(monologue["characterName"], "MIMO");
        EXPECT_EQ(monologue["unlockType"], "Tutorial");
        EXPECT_EQ(monologue["unlockValue"], "Nothing");
        // Through the tutorial: its name choice with the offered name, then its end.
        const std::string boxes = "PlanetHubCanvas/NotificationBoxes/";
        first.Ok("skip");
        first.Ok("click " + boxes + "ChooseNameBox/Background/ConfirmNameButton");
        first.Ok("click " + boxes + "ConfirmNameBox/Background/FinalConfirmNameButton");
        first.Ok("skip");
        EXPECT_FALSE(first.Ok("monologue")["running"]);
        EXPECT_TRUE(first.Ok("profile")["profile"]["hasCompletedTutorial"]);
        // Going back to the menu in the same run shows that the start button hides without needing
        // a restart.
        first.Ok("goto MainMenu");
        EXPECT_FALSE(first.Ok("menu")["start"]["shown"]);
        first.Ok("quit");
    }
    DriverProcess again(folder.path());
    again.Ok("advance 1");
    auto menu = again.Ok("menu");
    EXPECT_FALSE(menu["start"]["shown"]);
    EXPECT_TRUE(menu["play"]["usable"]);
    EXPECT_TRUE(again.Ok("profile")["profile"]["hasCompletedTutorial"]);
}

// The outer spaces go and the inner one stays, so "  speedy gonzo  " becomes "SPEEDY GONZO". The
// profile holds that name while the box is still open, which is why cancelling only empties the
// input and it takes the clear button to restore "defaultRacer".
TEST_F(MainMenu, AConfirmedNameIsTrimmedUpperCasedAndSavedBeforeTheBoxIsAnswered) {
    OpenSettings();
    EXPECT_EQ(Menu()["nameInput"], "defaultRacer");
    ConfirmName("  speedy gonzo  ");
    auto menu = Menu();
    EXPECT_TRUE(menu["nameBoxOpen"]);
    EXPECT_EQ(menu["nameBoxText"], "ARE YOU SURE YOU WANT YOUR NAME TO BE \nSPEEDY GONZO?");
    EXPECT_EQ(Profile()["username"], "SPEEDY GONZO");

    // Cancelling keeps the new name; the clear button brings the old one back.
    driver.Ok("click " + kNameBox + "CancelNameButton");
    EXPECT_EQ(Profile()["username"], "SPEEDY GONZO");
    EXPECT_EQ(Menu()["nameInput"], "");
    driver.Ok("click " + kNameChanger + "ClearNameChangeButton");
    EXPECT_EQ(Profile()["username"], "defaultRacer");
    EXPECT_EQ(Menu()["nameInput"], "defaultRacer");
}

// Three spaces trim down to nothing, so the default name steps in and is upper-cased like a typed
// one. "DEFAULTRACER" therefore differs from the "defaultRacer" of a new profile, and the box
// opens to confirm it.
TEST_F(MainMenu, TheFinalConfirmationKeepsTheNameAndABlankOneBecomesTheDefault) {
    OpenSettings();
    ConfirmName("   ");
    EXPECT_EQ(Menu()["nameBoxText"], "ARE YOU SURE YOU WANT YOUR NAME TO BE \nDEFAULTRACER?");
    driver.Ok("click " + kNameBox + "FinalConfirmNameButton");
    auto menu = Menu();
    EXPECT_FALSE(menu["nameBoxOpen"]);
    EXPECT_EQ(menu["nameInput"], "DEFAULTRACER");
    EXPECT_EQ(menu["unchangedUsername"], "DEFAULTRACER");
    EXPECT_EQ(Profile()["username"], "DEFAULTRACER");
}

TEST_F(MainMenu, AnUnchangedNameOnlyPlaysTheLightButtonSound) {
    OpenSettings();
    // Without this wait, a sound left over from opening the settings could satisfy the check
    // below.
    driver.Ok("advance 2");  // the settings button's sound ends
    ConfirmName("defaultRacer");
    EXPECT_FALSE(Menu()["nameBoxOpen"]);
    EXPECT_TRUE(Plays(driver, "SFXController/AudioSources/Interface/LightButton"));
}

// The stretched letters and the second word mean that an exact match against a list would not
// catch this name. A refused name must not reach the profile, although an accepted one is saved as
// soon as it is confirmed.
TEST_F(MainMenu, ANameWithAnUnwantedWordIsRefusedWithAMessage) {
    OpenSettings();
    ConfirmName("fuuuuck racer");
    auto menu = Menu();
    EXPECT_FALSE(menu["nameBoxOpen"]);
    EXPECT_EQ(Profile()["username"], "defaultRacer");
    auto refused = driver.Ok("find " + kNameChanger + "RefusedText");
    EXPECT_TRUE(refused["active"]);
    EXPECT_EQ(refused["text"], "THAT NAME IS NOT ALLOWED");

    // A clean name afterwards goes through and takes the message away.
    ConfirmName("racer");
    EXPECT_TRUE(Menu()["nameBoxOpen"]);
    EXPECT_FALSE(driver.Ok("find " + kNameChanger + "RefusedText")["active"]);
}

TEST_F(MainMenuRestarted, TheMusicSwitchMutesAtOnceAndStaysOffAfterARestart) {
    {
        DriverProcess first(folder.path());
        first.Ok("advance 1");
        // The music has to be heard first, or its absence after the mute would prove nothing.
        EXPECT_TRUE(Plays(first, kMenuMusic));
        first.Ok("click " + kButtons + "SettingsButton");
        first.Ok("click " + kSettings + "Music/MuteButton");
        EXPECT_FALSE(Plays(first, kMenuMusic));
        EXPECT_TRUE(first.Ok("menu")["musicMuted"]);
        EXPECT_TRUE(first.Ok("profile")["profile"]["isMusicMuted"]);
        // A change of scene must not start the music again while it is muted.
        first.Ok("goto PlanetHub");
        first.Ok("advance 0.5");
        EXPECT_FALSE(Plays(first, kMenuMusic));
    }
    DriverProcess again(folder.path());
    again.Ok("advance 1");
    EXPECT_FALSE(Plays(again, kMenuMusic));
    EXPECT_TRUE(again.Ok("menu")["musicMuted"]);
    again.Ok("click " + kButtons + "SettingsButton");
    again.Ok("click " + kSettings + "Music/UnmuteButton");
    EXPECT_TRUE(Plays(again, kMenuMusic));
    EXPECT_FALSE(again.Ok("profile")["profile"]["isMusicMuted"]);
}

// A player some way into the game: a name, the tutorial done, coins spent,
// reputation earned. Each test gets its own copy, as a reset rewrites it.
struct SeasonedProfile {
    // Each pair is a pattern and its replacement in the saved profile. The reputation pattern
    // includes the opening tag of the list, so only the first planet's 0 becomes 40. The tutorial
    // pattern stops after the value and leaves the closing tag as it was.
    EditedProfile seasoned{
        {{"<user_name>[^<]*</user_name>", "<user_name>ACE</user_name>"},
         {"<coins>[0-9.]+</coins>", "<coins>1234</coins>"},
         {"<planet_reputations>\\s*<int>0</int>", "<planet_reputations><int>40</int>"},
         {"<has_completed_tutorial>false", "<has_completed_tutorial>true"}}};
};

// The profile is a base class listed before MainMenu because bases are built in that order: its
// folder must exist when MainMenu's constructor starts the game on it. As a member it would be
// built too late. It is also destroyed after the driver that uses it.
class MainMenuReset : private SeasonedProfile, public MainMenu {
  protected:
    MainMenuReset() : MainMenu(seasoned.path()) {
        OpenSettings();
        driver.Ok("click " + kSettings + "ResetGameButton");
    }
    const std::filesystem::path& folder() const { return seasoned.path(); }
};

TEST_F(MainMenuReset, TwoConfirmationsResetAllButTheNameAndTheTutorialAndLockTheMenu) {
    // Shows that the edit took hold, so the zeros at the end come from the reset.
    EXPECT_EQ(Profile()["planetReputations"][0], 40);
    auto menu = Menu();
    EXPECT_EQ(menu["resetStep"], "first");
    EXPECT_FALSE(menu["settingsOpen"]);
    EXPECT_EQ(menu["resetText"],
              "ARE YOU SURE YOU WANT TO RESET THE GAME? THIS CANNOT BE REVERSED.");
    driver.Ok("click " + kResetBox + "ConfirmButton");
    menu = Menu();
    EXPECT_EQ(menu["resetStep"], "second");
    EXPECT_NE(menu["resetText"],
              "ARE YOU SURE YOU WANT TO RESET THE GAME? THIS CANNOT BE REVERSED.");
    EXPECT_EQ(Profile()["coins"], 1234.0);  // nothing happens before the second press

    driver.Ok("click " + kResetBox + "ConfirmButton");
    menu = Menu();
    EXPECT_EQ(menu["resetStep"], "done");
    EXPECT_TRUE(menu["restartBoxShown"]);
    EXPECT_FALSE(menu["start"]["shown"]);
    EXPECT_FALSE(menu["play"]["usable"]);
    // Send hands back the reply even when the command fails, and this click on a locked button is
    // meant to fail.
    EXPECT_FALSE(driver.Send("click " + kButtons + "PlayGameButton")["ok"]);
    EXPECT_EQ(driver.Ok("scene")["scene"], "MainMenu");
    EXPECT_TRUE(Logged(driver, "All player data has been reset."));
    // The driver is a fixture member and would live until the test ends, so it is told to quit
    // before another process opens its folder.
    driver.Ok("quit");

    DriverProcess again(folder());
    auto profile = again.Ok("profile")["profile"];
    // The coins go from 1234 to 100000 and the first reputation from 40 to 0, while the name and
    // the finished tutorial are carried over.
    EXPECT_EQ(profile["username"], "ACE");
    EXPECT_TRUE(profile["hasCompletedTutorial"]);
    EXPECT_EQ(profile["coins"], 100000.0);
    EXPECT_EQ(profile["planetReputations"], (nlohmann::json{0, 0, 0, 0, 0, 0}));
}

TEST_F(MainMenuReset, CancellingAtEitherConfirmationReturnsToTheSettingsAndChangesNothing) {
    // With 0 presses the cancel comes at the first question, with 1 at the second. Both must lead
    // back to the same closed state and the first question's text.
    for (int presses : {0, 1}) {
        SCOPED_TRACE(presses);
        for (int i = 0; i < presses; ++i) driver.Ok("click " + kResetBox + "ConfirmButton");
        driver.Ok("click " + kResetBox + "CancelButton");
        auto menu = Menu();
        EXPECT_EQ(menu["resetStep"], "closed");
        EXPECT_TRUE(menu["settingsOpen"]);
        EXPECT_EQ(menu["resetText"],
                  "ARE YOU SURE YOU WANT TO RESET THE GAME? THIS CANNOT BE REVERSED.");
        EXPECT_EQ(Profile()["coins"], 1234.0);
        // Opens the box again for the next round. After the last round it stays open at the first
        // question, which the press below the loop relies on.
        driver.Ok("click " + kSettings + "ResetGameButton");
    }
    // After a cancel the first press asks again rather than resetting.
    driver.Ok("click " + kResetBox + "ConfirmButton");
    EXPECT_EQ(Menu()["resetStep"], "second");
}

}  // namespace
