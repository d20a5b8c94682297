#include "content/scenes/SceneFlow.h"

#include "audio/SFXController.h"
#include "cart/CameraControllerGalaxy.h"
#include "cart/CartController.h"
#include "core/GameManager.h"
#include "garage/ItemController.h"
#include "garage/QuickStoreController.h"
#include "lobby/RaceLobbyController.h"
#include "menus/MenuController.h"
#include "planets/LevelSelectController.h"
#include "planets/PlanetHubController.h"
#include "race/RaceController.h"
#include "replay/playback/ReplayController.h"

namespace content {

namespace {
// The controller of type T on the object at `path`; a missing one is a fault
// of the scene data.
template <class T>
T* Take(engine::Engine& engine, std::string_view path) {
    T* component = engine.RequirePath(path).GetComponent<T>();
    if (!component) {
        throw std::runtime_error("scene object \"" + std::string(path) + "\" has no " +
                                 typeid(T).name());
    }
    return component;
}
}  // namespace

void SceneFlow::TakeControllers(Controller::SceneLoader& loader, std::string_view sceneName) {
    engine::Engine& e = loader.engine();
    if (sceneName == "QuickStore") {
        loader.quickStoreController = Take<Controller::QuickStoreController>(e, "QuickStoreController");
    } else if (sceneName == "Garage") {
        loader.garageController = Take<Controller::ItemController>(e, "GarageEventSystem");
        loader.quickStoreController->InitializeGarage();
        loader.garageController->StopAudio();
    } else if (sceneName == "MainMenu") {
        loader.menuController = Take<Controller::MenuController>(e, "MainMenuSceneObjects/EventSystem");
    } else if (sceneName == "PlanetSelect") {
        loader.planetSelectController =
            Take<Controller::LevelSelectController>(e, "PlanetSelectEventSystem");
    } else if (sceneName == "PlanetHub") {
        loader.planetHubController =
            Take<Controller::PlanetHubController>(e, "PlanetHubSceneObjects/EventSystem");
    } else if (sceneName == "RaceLobby") {
        loader.raceLobbyController = Take<Controller::RaceLobbyController>(e, "RaceLobbyEventSystem");
        loader.raceLobbyController->StopAudio();
    } else if (sceneName == "Racing") {
        loader.raceController = Take<Controller::RaceController>(e, "RacingEventSystem");
        loader.replayController = Take<Controller::ReplayController>(e, "RacingEventSystem");
        loader.cameraController = Take<Controller::CameraControllerGalaxy>(e, "RacingMainCamera");
        // The placeholder cart has no controller; each race's cart brings one.
        loader.cartController = loader.GAMEMANAGER->GetCartController();
    }
}

void SceneFlow::RunEntryOperations(Controller::SceneLoader& loader, std::string_view sceneName) {
    if (sceneName == "RaceLobby") {
        auto* lobby = loader.raceLobbyController;
        if (loader.GAMEMANAGER->IsChallengingBoss) {
            lobby->LoadBossChallenge();
        } else {
            lobby->StartRoutine(lobby->CheckServerStatusThenLoadNewChallenge());
        }
        lobby->InstantiatePlayerVehicle();
        lobby->ChooseScene();
        loader.replayController->isPlaying = false;
    } else if (sceneName == "PlanetSelect") {
        loader.planetSelectController->ResetScene();
        loader.planetSelectController->UpdateLockIcons();
    } else if (sceneName == "Racing") {
        Controller::SFXController::Instance(loader.engine()).StopMenuMusic();
        loader.StartRoutine(loader.raceController->InitializeRace());
    } else if (sceneName == "PlanetHub") {
        auto* hub = loader.planetHubController;
        hub->ChooseScene();
        hub->UpdateReputation();
        hub->ResetAsteroidVelocity();
        hub->ResetPlanetRotations();
    } else if (sceneName == "MainMenu") {
        loader.menuController->ResetAsteroidVelocity();
    } else if (sceneName == "Garage") {
        loader.garageController->LoadPlayerConfiguration();
        loader.garageController->ChooseScene();
    }
}

}  // namespace content
