#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "core/Singleton.h"
#include "engine/Engine.h"

namespace Controller {

class GameManager;
class LoadingScreenController;
class SceneLoader;

// The play scenes' controllers and what switching to a scene runs. The
// loader knows scene names only; the game's top layer, which knows every
// controller type, provides this and holds the controllers it takes.
class SceneControllers {
  public:
    virtual ~SceneControllers() = default;
    // A scene has just loaded: take its controllers, run its preparation.
    virtual void TakeControllers(SceneLoader& loader, std::string_view sceneName) = 0;
    // A scene has just been switched on: its music, then its entry operations.
    virtual void RunEntryOperations(SceneLoader& loader, std::string_view sceneName) = 0;
};

// Loads the seven play scenes once at start-up, then switches between them:
// the old scene's roots off, the new one's on, the music, and the new
// scene's entry operations. Lives for the whole run on a surviving object.
class SceneLoader : public Singleton<SceneLoader> {
  public:
    static constexpr const char* kTypeName = "SceneLoader";
    // The play scenes in the order they load.
    static constexpr std::string_view kPlayScenes[] = {
        "QuickStore", "Garage", "MainMenu", "PlanetSelect", "PlanetHub", "RaceLobby", "Racing"};
    // Share of each scene in the loading bar.
    static constexpr float kSceneShare = 0.1125f;

    explicit SceneLoader(std::unique_ptr<SceneControllers> controllers = nullptr,
                         bool dontDestroyOnLoad = true)
        : Singleton(dontDestroyOnLoad), sceneControllers(std::move(controllers)) {}

    engine::GameObject* LoadingSceen = nullptr;
    engine::Scene* CurrentScene = nullptr;
    bool quickStoreIsOpen = false;
    engine::GameObject* GAMEMANAGERGO = nullptr;
    GameManager* GAMEMANAGER = nullptr;
    LoadingScreenController* loadingScreenController = nullptr;
    bool isGameLoaded = false;
    std::unique_ptr<SceneControllers> sceneControllers;

    void LoadScenes();
    void SetSceneActive(std::string_view sceneName);
    void SetSceneInactive(std::string_view sceneName);
    std::string GetActiveSceneName() const;

  private:
    engine::Routine LoadingSequence();
    engine::Scene& RequireScene(std::string_view sceneName) const;
};

}  // namespace Controller
