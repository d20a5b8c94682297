/*
 * Switches scenes through the loader inside one simulated game and checks what each switch leaves
 * behind. A scene counts as shown when its root objects are active, so a switch has to turn off
 * the roots of the old scene and turn on those of the new one, while the quick store is laid over
 * the current scene instead of replacing it. The same switches drive the music, which also depends
 * on the player's mute setting. The tests rely on the fixture starting them on the main menu.
 */
#include <gtest/gtest.h>

#include "audio/SFXController.h"
#include "core/GameManager.h"
#include "core/SceneLoader.h"
#include "core/SceneObjectNames.h"
#include "tests/support/game/GameFixture.h"

using Controller::SFXController;

namespace {

class SceneFlow : public GameFixture {
  protected:
    SFXController& sfx() { return SFXController::Instance(engine); }
    // One inactive root is enough for false. A scene without roots gives true, so a caller who
    // needs a scene that is really shown must also check that it has roots.
    bool RootsActive(const char* scene) {
        for (const auto& r : engine.GetScene(scene)->roots()) {
            if (!r->activeSelf()) return false;
        }
        return true;
    }
};

// The rows share one game and their order matters: each starts from the scene and music the row
// before left. The last two stay on MainMenu and change only the mute, so activating the current
// scene again must still bring its music back.
TEST_F(SceneFlow, MusicFollowsTheSceneAndTheMuteSetting) {
    struct Case {
        const char* scene;
        bool muted;
        bool menuMusic, racingMusic;
    } cases[] = {
        {"Garage", false, true, false},    {"Racing", false, false, true},
        {"PlanetHub", false, true, false},  // back from the race: menu music again
        {"Racing", true, false, false},     // muted stops both, "Racing" included
        {"MainMenu", true, false, false},  {"MainMenu", false, true, false},
    };
    auto& player = *loader().GAMEMANAGER->player;
    for (const Case& c : cases) {
        // Set before the switch, because the switch is the moment the music is expected to follow
        // the setting.
        player.isMusicMuted = c.muted;
        loader().SetSceneActive(c.scene);
        EXPECT_EQ(sfx().MenuMusic->isPlaying(), c.menuMusic) << c.scene << " muted " << c.muted;
        EXPECT_EQ(sfx().isMenuMusicPlaying, c.menuMusic) << c.scene;
        EXPECT_EQ(sfx().RacingMusic->isPlaying(), c.racingMusic) << c.scene << " muted " << c.muted;
    }
}

TEST_F(SceneFlow, StayingOnTheMenuDoesNotRestartItsMusic) {
    // Counts starts instead of asking isPlaying(), which would also be true for a clip that had
    // just been started again from the beginning.
    uint64_t plays = sfx().MenuMusic->playCount();
    loader().SetSceneActive("Garage");
    loader().SetSceneActive("MainMenu");
    EXPECT_EQ(sfx().MenuMusic->playCount(), plays);
}

TEST_F(SceneFlow, SwitchingTurnsTheOldSceneOffAndTheNewOneOn) {
    EXPECT_TRUE(RootsActive("MainMenu"));
    // The root count is needed because RootsActive() is true for a scene with no roots.
    EXPECT_FALSE(RootsActive("Loading") && engine.GetScene("Loading")->roots().size() > 0);
    loader().SetSceneActive("Garage");
    EXPECT_EQ(loader().GetActiveSceneName(), "Garage");
    EXPECT_TRUE(RootsActive("Garage"));
    EXPECT_FALSE(RootsActive("MainMenu"));
}

TEST_F(SceneFlow, TheQuickStoreOpensOverTheCurrentSceneAndClosesBackToIt) {
    loader().SetSceneActive("Garage");
    loader().SetSceneActive("QuickStore");
    EXPECT_TRUE(loader().quickStoreIsOpen);
    // The active scene's name stays that of the scene underneath, which is how closing the store
    // can lead back to it.
    EXPECT_EQ(loader().GetActiveSceneName(), "Garage");
    EXPECT_TRUE(RootsActive("Garage"));
    EXPECT_TRUE(RootsActive("QuickStore"));
    loader().SetSceneInactive("QuickStore");
    EXPECT_FALSE(loader().quickStoreIsOpen);
    EXPECT_TRUE(RootsActive("Garage"));
    EXPECT_EQ(loader().GetActiveSceneName(), "Garage");
}

TEST_F(SceneFlow, TheGameManagerAndTheServicesSurviveEverySwitch) {
    for (const char* scene :
         {"Garage", "PlanetSelect", "PlanetHub", "RaceLobby", "Racing", "MainMenu"}) {
        loader().SetSceneActive(scene);
        EXPECT_NE(engine.Find(Controller::SceneObjects::kGameManager), nullptr) << scene;
        EXPECT_NE(engine.Find("SFXController"), nullptr) << scene;
        EXPECT_NE(engine.Find("LoadingEventSystem"), nullptr) << scene;
    }
}

}  // namespace
