#pragma once

#include "core/SceneLoader.h"

namespace Controller {
class ItemController;
class MenuController;
class LevelSelectController;
class PlanetHubController;
class RaceLobbyController;
class QuickStoreController;
class RaceController;
class CartController;
class CameraControllerGalaxy;
class ReplayController;
}  // namespace Controller

namespace content {

// The game's scene controllers as the scene loader meets them: which
// controllers each scene has, taken while loading and held here for the
// whole run, and what switching to a scene runs. The top layer (the driver,
// the tests) reaches the controllers through it.
class SceneFlow : public Controller::SceneControllers {
  public:
    // The flow of the game's scene loader; thrown when the loader runs
    // without one (a partial scene of a test).
    static SceneFlow& Of(engine::Engine& engine);

    Controller::ItemController* garageController = nullptr;
    Controller::MenuController* menuController = nullptr;
    Controller::LevelSelectController* planetSelectController = nullptr;
    Controller::PlanetHubController* planetHubController = nullptr;
    Controller::RaceLobbyController* raceLobbyController = nullptr;
    Controller::QuickStoreController* quickStoreController = nullptr;
    Controller::RaceController* raceController = nullptr;
    Controller::CartController* cartController = nullptr;
    Controller::CameraControllerGalaxy* cameraController = nullptr;
    Controller::ReplayController* replayController = nullptr;

    void TakeControllers(Controller::SceneLoader& loader, std::string_view sceneName) override;
    void RunEntryOperations(Controller::SceneLoader& loader, std::string_view sceneName) override;

  private:
    void SwitchMusic(Controller::SceneLoader& loader, std::string_view sceneName);
};

}  // namespace content
