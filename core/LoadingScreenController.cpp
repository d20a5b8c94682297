/*
 * Swaps the two child screens of one canvas: waking shows the loading screen and starts the scene
 * load, and the splash routine later reuses the objects found then, so it needs Awake to have run
 * first.
 */
#include "core/LoadingScreenController.h"

#include "core/SceneLoader.h"
#include "engine/Engine.h"

namespace Controller {

void LoadingScreenController::Awake() {
    canvas = &engine().RequirePath("LoadingCanvas");
    splashScreen = &canvas->RequireChild("SplashScreen");
    loadingScreen = &canvas->RequireChild("LoadingScreen");
    splashScreen->SetActive(false);
    loadingScreen->SetActive(true);
    SceneLoader::Instance(engine()).LoadScenes();
}

engine::Routine LoadingScreenController::ShowSplash() {
    canvas->SetActive(true);
    splashScreen->SetActive(true);
    loadingScreen->SetActive(false);
    co_await engine::WaitSeconds{1.0};
    canvas->SetActive(false);
    splashScreen->SetActive(false);
    loadingScreen->SetActive(false);
}

}  // namespace Controller
