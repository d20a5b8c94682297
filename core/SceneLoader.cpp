/*
 * Loads the play scenes one after another in a routine, then switches between them by turning
 * their root objects on and off. LoadScenes starts the routine, which moves the loading bar, hands
 * each scene to sceneControllers and switches it off, and finally opens the main menu.
 * CurrentScene records which scene the next switch must turn off. A scene has to be loaded before
 * it is switched, since RequireScene throws otherwise.
 */
#include "core/SceneLoader.h"

#include <algorithm>
#include <stdexcept>

#include "core/GameManager.h"
#include "core/LoadingScreenController.h"
#include "engine/ui/Widgets.h"

namespace Controller {

void SceneLoader::LoadScenes() {
    LoadingSceen = engine().Find("LoadingScreen");
    if (GAMEMANAGERGO) GAMEMANAGER = GAMEMANAGERGO->GetComponent<GameManager>();
    StartRoutine(LoadingSequence());
}

engine::Routine SceneLoader::LoadingSequence() {
    engine::GameObject* eventSystem = engine().Find("LoadingEventSystem");
    loadingScreenController =
        eventSystem ? eventSystem->GetComponent<LoadingScreenController>() : nullptr;
    engine::Slider* bar = nullptr;
    if (LoadingSceen) {
        if (engine::GameObject* slider = LoadingSceen->FindChild("Background/Slider")) {
            bar = slider->GetComponent<engine::Slider>();
        }
    }
    for (int k = 0; std::string_view name : kPlayScenes) {
        auto load = engine().LoadSceneAdditive(name);
        while (!load->isDone()) {
            float share = std::clamp(load->progress(), 0.0f, 1.0f);
            // Each finished scene counts as a full share: the third scene (k = 2) at half progress
            // gives 0.225 + 0.05625 = 0.28125, and all seven end at 0.7875.
            if (bar) bar->SetValue(kSceneShare * static_cast<float>(k) + kSceneShare * share);
            co_await engine::NextFrame{};
        }
        if (sceneControllers) sceneControllers->TakeControllers(*this, name);
        SetSceneInactive(name);
        ++k;
    }
    // Making the loading scene current lets the SetSceneActive call below switch it off like any
    // other scene.
    CurrentScene = engine().GetScene("Loading");
    SetSceneActive("MainMenu");
    isGameLoaded = true;
}

engine::Scene& SceneLoader::RequireScene(std::string_view sceneName) const {
    engine::Scene* scene = engine().GetScene(sceneName);
    if (!scene) throw std::runtime_error("scene \"" + std::string(sceneName) + "\" is not loaded");
    return *scene;
}

void SceneLoader::SetSceneActive(std::string_view sceneName) {
    // The quick store opens over the current scene: CurrentScene stays unchanged, so
    // GetActiveSceneName still names the scene beneath.
    if (sceneName == "QuickStore") {
        quickStoreIsOpen = true;
        RequireScene(sceneName).SetRootsActive(true);
    } else {
        if (CurrentScene) SetSceneInactive(CurrentScene->name());
        CurrentScene = &RequireScene(sceneName);
        CurrentScene->SetRootsActive(true);
    }
    // Runs last, so the entry operations find the new scene's roots on and CurrentScene already
    // updated.
    if (sceneControllers) sceneControllers->RunEntryOperations(*this, sceneName);
}

void SceneLoader::SetSceneInactive(std::string_view sceneName) {
    RequireScene(sceneName).SetRootsActive(false);
    if (sceneName == "QuickStore") quickStoreIsOpen = false;
}

std::string SceneLoader::GetActiveSceneName() const {
    return CurrentScene ? CurrentScene->name() : std::string{};
}

}  // namespace Controller
