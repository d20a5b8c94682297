/*
 * Connects the scene loader to the controllers of the game's scenes. TakeControllers looks up a
 * scene's controllers by object path and keeps pointers to them; RunEntryOperations uses those
 * pointers to prepare the scene being entered, after SwitchMusic has set its music. A scene's
 * controllers must therefore be taken before its entry operations run. Some steps also reach
 * across scenes: the garage needs the quick store's controller, and the lobby needs the replay
 * controller from Racing.
 */
#include "content/scenes/SceneFlow.h"

#include "audio/SFXController.h"
#include "cart/CameraControllerGalaxy.h"
#include "cart/CartController.h"
#include "core/GameManager.h"
#include "core/SceneObjectNames.h"
#include "garage/ItemController.h"
#include "garage/QuickStoreController.h"
#include "lobby/RaceLobbyController.h"
#include "menus/MenuController.h"
#include "planets/LevelSelectController.h"
#include "planets/MonologueBox.h"
#include "planets/PlanetHubController.h"
#include "race/RaceController.h"
#include "replay/playback/ReplayController.h"

namespace content {

namespace {
// The controller of type T on the object at `path`; a missing one is a fault
// of the scene data.
template <class T>
T* Take(engine::Engine& engine, std::string_view path) {
    // RequireComponent gives a reference, so the result is never null. The pointer does not own
    // the component and is good only while that component lives.
    return &RequireComponent<T>(engine.RequirePath(path));
}
}  // namespace

SceneFlow& SceneFlow::Of(engine::Engine& engine) {
    // The cast gives null both when the loader has no scene controllers and when they are of
    // another class, and both end in the throw below.
    auto* flow =
        dynamic_cast<SceneFlow*>(Controller::SceneLoader::Instance(engine).sceneControllers.get());
    if (!flow) throw std::runtime_error("the scene loader runs without the game's scene flow");
    return *flow;
}

void SceneFlow::TakeControllers(Controller::SceneLoader& loader, std::string_view sceneName) {
    engine::Engine& e = loader.engine();
    if (sceneName == "QuickStore") {
        quickStoreController = Take<Controller::QuickStoreController>(e, "QuickStoreController");
    } else if (sceneName == "Garage") {
        garageController = Take<Controller::ItemController>(e, "GarageEventSystem");
        // Uses the pointer taken for QuickStore, so that scene's controllers have to be taken
        // before the garage's.
        quickStoreController->InitializeGarage();
        garageController->StopAudio();
    } else if (sceneName == "MainMenu") {
        menuController = Take<Controller::MenuController>(e, "MainMenuSceneObjects/EventSystem");
    } else if (sceneName == "PlanetSelect") {
        planetSelectController =
            Take<Controller::LevelSelectController>(e, "PlanetSelectEventSystem");
    } else if (sceneName == "PlanetHub") {
        planetHubController =
            Take<Controller::PlanetHubController>(e, "PlanetHubSceneObjects/EventSystem");
        // The message boxes live over the hub; the layers below the hub open
        // them through the game manager.
        Controller::GameManager* gm = loader.GAMEMANAGER;
        // The lambda holds a plain pointer to the very game manager it is stored in, so a copy of
        // it must not outlive that manager.
        gm->monologueOpener = [gm](Controller::MonologueRef monologue, std::string unlockType,
                                   std::string unlockWhat) {
            Controller::InstantiateMonologue(*gm, std::move(monologue), std::move(unlockType),
                                             std::move(unlockWhat));
        };
    } else if (sceneName == "RaceLobby") {
        raceLobbyController = Take<Controller::RaceLobbyController>(e, "RaceLobbyEventSystem");
        raceLobbyController->StopAudio();
    } else if (sceneName == "Racing") {
        raceController =
            Take<Controller::RaceController>(e, Controller::SceneObjects::kRacingEventSystem);
        replayController =
            Take<Controller::ReplayController>(e, Controller::SceneObjects::kRacingEventSystem);
        cameraController = Take<Controller::CameraControllerGalaxy>(e, "RacingMainCamera");
        // The placeholder cart has no controller; each race's cart brings one.
        cartController = loader.GAMEMANAGER->GetCartController();
    }
}

void SceneFlow::SwitchMusic(Controller::SceneLoader& loader, std::string_view sceneName) {
    Controller::SFXController& sfx = Controller::SFXController::Instance(loader.engine());
    // Menu music starts only when it is not already playing, so going from one menu to another
    // does not restart it. Loading matches neither branch and leaves the music as it was.
    if (sceneName != "Racing" && sceneName != "Loading" && !sfx.isMenuMusicPlaying) {
        sfx.StartMenuMusic();
        sfx.StopRacingMusic();
    } else if (sceneName == "Racing") {
        sfx.StopMenuMusic();
        sfx.StartRacingMusic();
    }
    const Controller::GameManager* gm = loader.GAMEMANAGER;
    // Muting comes after the choice above, because that choice starts music without asking whether
    // the player has muted it.
    if (gm && gm->player && gm->player->isMusicMuted) {
        sfx.StopRacingMusic();
        sfx.StopMenuMusic();
    }
}

void SceneFlow::RunEntryOperations(Controller::SceneLoader& loader, std::string_view sceneName) {
    SwitchMusic(loader, sceneName);
    if (sceneName == "RaceLobby") {
        auto* lobby = raceLobbyController;
        if (loader.GAMEMANAGER->IsChallengingBoss) {
            lobby->LoadBossChallenge();
        } else {
            // The server check runs as a routine and is not awaited, so the vehicle and the
            // scenery below are set up without waiting for it to finish.
            lobby->StartRoutine(lobby->CheckServerStatusThenLoadNewChallenge());
        }
        lobby->InstantiatePlayerVehicle();
        lobby->ChooseScene();
        // This pointer is set in the Racing branch of TakeControllers, so Racing's controllers
        // must be taken before the lobby is first entered.
        replayController->isPlaying = false;
    } else if (sceneName == "PlanetSelect") {
        planetSelectController->ResetScene();
        planetSelectController->UpdateLockIcons();
    } else if (sceneName == "Racing") {
        Controller::SFXController::Instance(loader.engine()).StopMenuMusic();
        loader.StartRoutine(raceController->InitializeRace());
    } else if (sceneName == "PlanetHub") {
        auto* hub = planetHubController;
        hub->ChooseScene();
        hub->UpdateReputation();
        hub->ResetAsteroidVelocity();
        hub->ResetPlanetRotations();
    } else if (sceneName == "MainMenu") {
        menuController->ResetAsteroidVelocity();
    } else if (sceneName == "Garage") {
        garageController->LoadPlayerConfiguration();
        garageController->ChooseScene();
    }
}

}  // namespace content
