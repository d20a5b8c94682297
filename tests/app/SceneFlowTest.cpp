#include <gtest/gtest.h>

#include <filesystem>

#include "app/GameHost.h"
#include "audio/SFXController.h"
#include "core/GameManager.h"
#include "core/SceneLoader.h"

namespace fs = std::filesystem;
using Controller::SceneLoader;
using Controller::SFXController;

namespace {

// The whole game, loaded to the main menu, in this process.
class SceneFlow : public ::testing::Test {
protected:
    SceneFlow()
        : folder(fs::temp_directory_path() / ("gravcart-flow-" + std::to_string(::getpid()))),
          host({.dataFolder = folder, .echoLogToStderr = false}) {
        host.Start();
        host.engine().Advance(1);
    }
    ~SceneFlow() override { fs::remove_all(folder); }

    SceneLoader& loader() { return SceneLoader::Instance(host.engine()); }
    SFXController& sfx() { return SFXController::Instance(host.engine()); }
    bool RootsActive(const char* scene) {
        for (const auto& r : host.engine().GetScene(scene)->roots()) {
            if (!r->activeSelf()) return false;
        }
        return true;
    }

    fs::path folder;
    app::GameHost host;
};

TEST_F(SceneFlow, MusicFollowsTheSceneAndTheMuteSetting) {
    struct Case {
        const char* scene;
        bool muted;
        bool menuMusic, racingMusic;
    } cases[] = {
        {"Garage", false, true, false},
        {"Racing", false, false, true},
        {"PlanetHub", false, true, false},  // back from the race: menu music again
        {"Racing", true, false, false},      // muted stops both, "Racing" included
        {"MainMenu", true, false, false},
        {"MainMenu", false, true, false},
    };
    auto& player = *loader().GAMEMANAGER->player;
    for (const Case& c : cases) {
        player.isMusicMuted = c.muted;
        loader().SetSceneActive(c.scene);
        EXPECT_EQ(sfx().MenuMusic->isPlaying(), c.menuMusic) << c.scene << " muted " << c.muted;
        EXPECT_EQ(sfx().isMenuMusicPlaying, c.menuMusic) << c.scene;
        EXPECT_EQ(sfx().RacingMusic->isPlaying(), c.racingMusic) << c.scene << " muted " << c.muted;
    }
}

TEST_F(SceneFlow, StayingOnTheMenuDoesNotRestartItsMusic) {
    uint64_t plays = sfx().MenuMusic->playCount();
    loader().SetSceneActive("Garage");
    loader().SetSceneActive("MainMenu");
    EXPECT_EQ(sfx().MenuMusic->playCount(), plays);
}

TEST_F(SceneFlow, SwitchingTurnsTheOldSceneOffAndTheNewOneOn) {
    EXPECT_TRUE(RootsActive("MainMenu"));
    EXPECT_FALSE(RootsActive("Loading") && host.engine().GetScene("Loading")->roots().size() > 0);
    loader().SetSceneActive("Garage");
    EXPECT_EQ(loader().GetActiveSceneName(), "Garage");
    EXPECT_TRUE(RootsActive("Garage"));
    EXPECT_FALSE(RootsActive("MainMenu"));
}

TEST_F(SceneFlow, TheQuickStoreOpensOverTheCurrentSceneAndClosesBackToIt) {
    loader().SetSceneActive("Garage");
    loader().SetSceneActive("QuickStore");
    EXPECT_TRUE(loader().quickStoreIsOpen);
    EXPECT_EQ(loader().GetActiveSceneName(), "Garage");
    EXPECT_TRUE(RootsActive("Garage"));
    EXPECT_TRUE(RootsActive("QuickStore"));
    loader().SetSceneInactive("QuickStore");
    EXPECT_FALSE(loader().quickStoreIsOpen);
    EXPECT_TRUE(RootsActive("Garage"));
    EXPECT_EQ(loader().GetActiveSceneName(), "Garage");
}

TEST_F(SceneFlow, TheGameManagerAndTheServicesSurviveEverySwitch) {
    for (const char* scene : {"Garage", "PlanetSelect", "PlanetHub", "RaceLobby", "Racing", "MainMenu"}) {
        loader().SetSceneActive(scene);
        EXPECT_NE(host.engine().Find("GAMEMANAGER"), nullptr) << scene;
        EXPECT_NE(host.engine().Find("SFXController"), nullptr) << scene;
        EXPECT_NE(host.engine().Find("LoadingEventSystem"), nullptr) << scene;
    }
}

}  // namespace
