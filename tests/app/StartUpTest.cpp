/*
 * Starts the game as a separate process and checks what start-up makes of its data folder and its
 * first frames. The tests send text commands to the driver and read JSON answers; game time moves
 * on by "advance", so frames and seconds can be counted exactly. Where a test needs a particular
 * profile, it writes PlayerData.xml first and starts the driver on that folder afterwards, since
 * the profile is read while the game starts. The repairs are checked twice, in the profile the
 * game then uses and in its log.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/app/DriverProcess.h"
#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

// One frame at 60 frames per second: 1/60 s.
constexpr const char* kOneFrame = "advance 0.016666666666666666";
constexpr const char* kLoadingBar = "find LoadingCanvas/LoadingScreen/Background/Slider";

TEST(StartUp, FreshStartReachesTheMainMenuWithANewProfileAndSettings) {
    DriverProcess driver;
    driver.Ok("advance 5");
    auto scene = driver.Ok("scene");
    EXPECT_EQ(scene["scene"], "MainMenu");
    EXPECT_EQ(scene["quickStoreOpen"], false);

    auto profile = driver.Ok("profile")["profile"];
    EXPECT_EQ(profile["username"], "defaultRacer");
    EXPECT_EQ(profile["coins"], 100000);
    EXPECT_EQ(profile["currentPlanetId"], "ICE");  // filled in at start-up
    // A new profile has null here, not an empty list, so code that reads these lists has to allow
    // for both.
    EXPECT_TRUE(profile["unlockedBosses"].is_null());

    EXPECT_TRUE(fs::exists(driver.dataDir() / "PlayerData.xml"));
    std::ifstream settings(driver.dataDir() / "settings.ini");
    std::string text((std::istreambuf_iterator<char>(settings)), {});
    // Compares the whole file, so the order of the two settings and the final newline count as
    // well.
    EXPECT_EQ(text, "challenge_server_url = http://127.0.0.1:8088\nads_game_id = gravcart-test\n");
    EXPECT_EQ(driver.Finish(), 0);
}

// A scene's share of the bar is 0.9 / 8 = 0.1125, and half a scene adds 0.05625. Frame 3 has one
// whole scene and a half: 0.1125 + 0.05625 = 0.16875. Frame 13 has six and a half: 0.73125. The
// bar is therefore never seen full; the fourteenth frame already shows the menu.
TEST(StartUp, LoadingBarFillsByAnEighthOfAScenePerHalfLoadedScene) {
    DriverProcess driver;
    // Each scene takes two frames: half loaded after the first, then the
    // next scene starts at the following share.
    for (int frame = 1; frame <= 13; ++frame) {
        driver.Ok(kOneFrame);
        // Integer division gives the scenes fully loaded so far; an odd frame is halfway through
        // the next one.
        int k = frame / 2;
        double expected = 0.1125 * k + (frame % 2 ? 0.05625 : 0.0);
        EXPECT_NEAR(driver.Ok(kLoadingBar)["value"].get<double>(), expected, 1e-6)
            << "frame " << frame;
    }
    driver.Ok(kOneFrame);
    EXPECT_EQ(driver.Ok("scene")["scene"], "MainMenu");
    EXPECT_EQ(driver.Ok("find LoadingCanvas/LoadingScreen")["active"], false);
}

TEST(StartUp, PauseShowsTheSplashForOneSecondOnlyOnceLoaded) {
    DriverProcess driver;
    driver.Ok("pause");  // still loading: no splash
    driver.Ok(kOneFrame);
    EXPECT_EQ(driver.Ok("find LoadingCanvas/SplashScreen")["active"], false);

    driver.Ok("advance 2");
    driver.Ok("resume");
    // No time has passed since "resume", so the splash must be up at once and not a frame later.
    EXPECT_EQ(driver.Ok("find LoadingCanvas/SplashScreen")["active"], true);
    // The two steps bracket the one second: at 0.9 s the splash is still there, at 0.9 + 0.2 = 1.1
    // s it is gone.
    driver.Ok("advance 0.9");
    EXPECT_EQ(driver.Ok("find LoadingCanvas/SplashScreen")["active"], true);
    driver.Ok("advance 0.2");
    EXPECT_EQ(driver.Ok("find LoadingCanvas/SplashScreen")["active"], false);
    // The canvas goes off together with the splash, so nothing of it is left over the menu.
    EXPECT_EQ(driver.Ok("find LoadingCanvas")["active"], false);
}

// True when a single line has both the level and the text; the same words logged at another level
// do not count. Only the 200 lines asked for are searched, so call it soon after the event.
bool LoggedAt(DriverProcess& driver, const std::string& level, const std::string& part) {
    const nlohmann::json log = driver.Ok("log 200");
    for (const auto& line : log["lines"]) {
        if (line["level"] == level &&
            line["text"].get<std::string>().find(part) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// The three rows put different things under the profile's name: XML that breaks off inside an
// element, a folder that is not empty, and a link whose target never ends. Each must lead to the
// same result, a default profile and the old entry kept under another name.
TEST(StartUp, AProfileThatCannotBeReadIsSetAsideAndANewOneStarts) {
    struct Row {
        const char* why;
        void (*make)(const fs::path&);
    } rows[] = {
        {"a damaged file",
         [](const fs::path& p) {
             // The temporary stream is closed at the end of the statement, so the text is on disk
             // before the driver starts.
             std::ofstream(p) << "<?xml version=\"1.0\"?><PlayerData><user_name>Ann";
         }},
        {"a folder", [](const fs::path& p) { fs::create_directories(p / "saves"); }},
        {"a link to an endless device",
         [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        test_support::TempFolder folder("damaged-profile");
        const fs::path& dir = folder.path();
        row.make(dir / "PlayerData.xml");
        {
            DriverProcess driver(dir);
            driver.Ok("advance 1");
            EXPECT_EQ(driver.Ok("scene")["scene"], "MainMenu");
            EXPECT_EQ(driver.Ok("profile")["profile"]["username"], "defaultRacer");
            EXPECT_TRUE(LoggedAt(driver, "error", "kept it as PlayerData.corrupt-"));
            driver.Ok("quit");
            // The game has to be over before the folder is examined, so that anything it writes
            // while quitting is included.
            EXPECT_EQ(driver.Finish(), 0);
        }
        // Exactly one: the old entry was kept, and the new profile was not itself set aside by the
        // save on quitting.
        int keptAside = 0;
        for (const auto& entry : fs::directory_iterator(dir)) {
            if (entry.path().filename().string().find("corrupt") != std::string::npos) ++keptAside;
        }
        EXPECT_EQ(keptAside, 1);
        // symlink_status() looks at the entry itself and does not follow links, so a link left in
        // place would fail here, as would a folder.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir / "PlayerData.xml")));
    }
}

// Profiles edited outside the game: it starts with sound values in their
// place, says what it changed, and the player can race.
TEST(StartUp, AProfileWithValuesNoRuleCanUseStartsWithSoundOnesAndRaces) {
    struct Row {
        const char* why;
        std::string profile;
        const char* field;  // JSON pointer into `profile`
        // The value expected after the repair. Levels go to the nearest end of 0 to 8, so 12
        // becomes 8 and -1 becomes 0; NaN, infinite and negative amounts become 0. From the name
        // with a terminal code only the escape characters are dropped, and the printable "[31m"
        // and "[0m" stay.
        nlohmann::json sound;
    } rows[] = {
        {"coins that are no number", "<coins>NaN</coins>", "/coins", 0},
        {"infinite coins", "<coins>INF</coins>", "/coins", 0},
        {"negative ribbons", "<ribbons>-20</ribbons>", "/ribbons", 0},
        {"a body level past the catalogue",
         "<configuration><body_level>12</body_level></configuration>", "/configuration/BodyLevel",
         8},
        {"a tire level below it", "<configuration><tire_level>-1</tire_level></configuration>",
         "/configuration/TireLevel", 0},
        {"a name with a terminal code", "<user_name>\x1B[31mRed\x1B[0m</user_name>", "/username",
         "[31mRed[0m"},
        {"a name that is not UTF-8", "<user_name>Red\xC3</user_name>", "/username", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        test_support::TempFolder folder("unsound-profile");
        std::ofstream(folder.path() / "PlayerData.xml") << "<Player>" << row.profile << "</Player>";
        DriverProcess driver(folder.path());
        driver.Ok("advance 1");
        EXPECT_EQ(driver.Ok("profile")["profile"][nlohmann::json::json_pointer(row.field)],
                  row.sound);
        EXPECT_TRUE(LoggedAt(driver, "warning", "Player data: "));

        // Racing with the repaired profile shows that the values work in the game and do not
        // merely look right in the profile.
        driver.Ok("start-race ICE1");
        driver.Ok("advance 2.05");
        // An assertion that stops the test, since the steps after it depend on this button being
        // there to press.
        ASSERT_EQ(driver.Ok("find RacingCanvas/LoadingScreen/Background/StartRaceButton")["active"],
                  true);
        driver.Ok("click RacingCanvas/LoadingScreen/Background/StartRaceButton");
        // Long enough for the countdown to finish; the clock runs only after it.
        driver.Ok("advance 3.5");
        EXPECT_EQ(driver.Ok("race")["isTiming"], true);
    }
}

}  // namespace
