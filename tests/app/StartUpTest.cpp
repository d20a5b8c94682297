#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/app/DriverProcess.h"
#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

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
    EXPECT_TRUE(profile["unlockedBosses"].is_null());

    EXPECT_TRUE(fs::exists(driver.dataDir() / "PlayerData.xml"));
    std::ifstream settings(driver.dataDir() / "settings.ini");
    std::string text((std::istreambuf_iterator<char>(settings)), {});
    EXPECT_EQ(text, "challenge_server_url = http://127.0.0.1:8088\nads_game_id = gravcart-test\n");
    EXPECT_EQ(driver.Finish(), 0);
}

TEST(StartUp, LoadingBarFillsByAnEighthOfAScenePerHalfLoadedScene) {
    DriverProcess driver;
    // Each scene takes two frames: half loaded after the first, then the
    // next scene starts at the following share.
    for (int frame = 1; frame <= 13; ++frame) {
        driver.Ok(kOneFrame);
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
    EXPECT_EQ(driver.Ok("find LoadingCanvas/SplashScreen")["active"], true);
    driver.Ok("advance 0.9");
    EXPECT_EQ(driver.Ok("find LoadingCanvas/SplashScreen")["active"], true);
    driver.Ok("advance 0.2");
    EXPECT_EQ(driver.Ok("find LoadingCanvas/SplashScreen")["active"], false);
    EXPECT_EQ(driver.Ok("find LoadingCanvas")["active"], false);
}

TEST(StartUp, ADamagedProfileIsKeptAsideAndANewOneStarts) {
    test_support::TempFolder folder("damaged-profile");
    const fs::path& dir = folder.path();
    std::ofstream(dir / "PlayerData.xml") << "<?xml version=\"1.0\"?><PlayerData><user_name>Ann";
    {
        DriverProcess driver(dir);
        driver.Ok("advance 1");
        EXPECT_EQ(driver.Ok("profile")["profile"]["username"], "defaultRacer");
        auto lines = driver.Ok("log 200")["lines"];
        bool logged = false;
        for (const auto& l : lines) logged |= l["level"] == "error";
        EXPECT_TRUE(logged);
        driver.Ok("quit");
    }
    int keptAside = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.path().filename().string().find("corrupt") != std::string::npos) ++keptAside;
    }
    EXPECT_EQ(keptAside, 1);
    EXPECT_TRUE(fs::exists(dir / "PlayerData.xml"));
}

}  // namespace
