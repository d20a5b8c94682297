#include <memory>

#include "audio/SFXController.h"
#include "challenge/Networking.h"
#include "content/UnwantedWords.h"
#include "content/scenes/GameScenes.h"
#include "content/scenes/SceneFlow.h"
#include "content/scenes/SceneKit.h"
#include "core/GameManager.h"
#include "core/LoadingScreenController.h"
#include "core/SceneLoader.h"
#include "core/SceneObjectNames.h"
#include "menus/ChatFilter.h"

namespace content {

void BuildLoadingScene(engine::Scene& scene, const Controller::Catalogue& catalogue,
                       const CartLooks& looks) {
    // Creation order is waking order: the game manager loads the profile
    // before anything reads it, and the loading screen, which starts the
    // loading, wakes last.
    engine::GameObject& gameManager = scene.CreateRoot(Controller::SceneObjects::kGameManager);
    auto& gm = gameManager.AddComponent<Controller::GameManager>(catalogue);
    gm.PlayerMainBodyMaterial = looks.player.mainBody;
    gm.PlayerSecondaryBodyMaterial = looks.player.secondaryBody;
    gm.PlayerRimMaterial = looks.player.rim;
    gm.ChallengerMainBodyMaterial = looks.challenger.mainBody;
    gm.ChallengerSecondaryBodyMaterial = looks.challenger.secondaryBody;
    gm.ChallengerRimMaterial = looks.challenger.rim;
    // The name filter, which the race lobby finds here.
    gameManager.AddComponent<ChatFilter>().dirtyWordList = LoadUnwantedWords();

    // The challenge client wakes next, as part of the game's start-up.
    scene.CreateRoot(Controller::Networking::kTypeName).AddComponent<Controller::Networking>();

    BuildSoundSources(scene);
    BuildAdvertising(scene);

    engine::GameObject& loaderObject = scene.CreateRoot("SceneLoader");
    auto& loader =
        loaderObject.AddComponent<Controller::SceneLoader>(std::make_unique<SceneFlow>());
    loader.GAMEMANAGERGO = &gameManager;

    scene.CreateRoot("RefProbe");

    engine::GameObject& canvas = MakeCanvas(scene, "LoadingCanvas", 100);
    engine::GameObject& splash = MakeFullPanel(canvas, "SplashScreen", {0.07f, 0.08f, 0.16f, 1});
    Shade(splash);
    MakeText(splash, "Title", "GRAVCART", {.anchorY = 0.55f, .width = 1200, .height = 200}, 140);
    engine::GameObject& loading = MakeFullPanel(canvas, "LoadingScreen", {0.07f, 0.08f, 0.16f, 1});
    Shade(loading);
    engine::GameObject& background = MakeFullPanel(loading, "Background");
    MakeText(background, "Title", "GRAVCART", {.anchorY = 0.6f, .width = 1200, .height = 200}, 140);
    // The bar sits in a lighter frame, so its empty part reads as a track.
    MakePanel(background, "SliderFrame", {.anchorY = 0.3f, .width = 1016, .height = 52},
              {0.24f, 0.27f, 0.38f, 1});
    engine::Slider& bar =
        MakeSlider(background, "Slider", {.anchorY = 0.3f, .width = 1000, .height = 36});
    // The cart drives along the bar, its wheels on the bar's frame, as far as the loading has come.
    constexpr float kCartSize = 150, kBarWidth = 1000;
    engine::Image& cart =
        *MakePanel(background, "Cart",
                   {.anchorY = 0.3f, .y = 77, .width = kCartSize, .height = kCartSize},
                   {1, 1, 1, 1})
             .GetComponent<engine::Image>();
    cart.sprite = "Ui/Cart";
    auto drive = [&cart](float loaded) { cart.layout.x = kBarWidth * (loaded - 0.5f); };
    drive(bar.value());
    bar.onValueChanged.AddListener(drive);

    scene.CreateRoot("LoadingEventSystem").AddComponent<Controller::LoadingScreenController>();
}

}  // namespace content
