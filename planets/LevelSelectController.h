#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/math/Vector3.h"

namespace engine {
class Button;
class Camera;
class GameObject;
class Text;
}  // namespace engine

namespace Controller {

class GameManager;

// The planet map: a planet's button zooms the camera onto it and shows its
// card (name, gravity, terrain, the challengers' typical power and the
// player's reputation), whose button travels there, free, when unlocked.
class LevelSelectController : public engine::Component {
  public:
    // How long a zoom would take, and the part of it that runs: the camera
    // may stand short of the planet when the card appears.
    static constexpr double kZoomSeconds = 3;
    static constexpr double kZoomPart = 0.65;

    engine::GameObject* PlanetInfoObject = nullptr;
    engine::Button* TravelButton = nullptr;
    engine::Text* TravelButtonText = nullptr;
    engine::GameObject* PlanetButtonsTransform = nullptr;
    engine::GameObject* ZoomOutButton = nullptr;
    engine::GameObject* returnToPlanetHubButton = nullptr;
    engine::GameObject* MainMenuButtonBackground = nullptr;
    engine::Camera* ActiveCamera = nullptr;
    // The planet whose card was asked for last; empty before any.
    std::string selectedPlanetId;

    // Finds the map, chooses the camera for the screen and wires the buttons.
    void Awake() override;
    // The map as it opens: the camera back at its start, the planet buttons
    // shown, the card hidden.
    void ResetScene();
    // Each planet button's lock shows exactly while the planet is locked.
    void UpdateLockIcons();
    // Fills the card for a planet and gives its button the planet's action:
    // "LOCKED", "RETURN" (the planet the player is on) or "TRAVEL".
    void UpdatePlanetInfoUI(const std::string& planetId);
    // Circles 1 to 5 by hundreds of reputation: half at 100, full at 200...
    void SetPlanetReputation(int planetReputation);
    // While a zoom runs, the buttons that could start another are hidden.
    bool IsZooming() const { return zoom_.IsRunning(); }

  private:
    void ChooseCamera(int screenWidth, int screenHeight);
    void WirePlanetButtons();
    void Travel(const std::string& planetId);
    engine::Routine ZoomIntoPlanet(const engine::GameObject& destinationPlanetZoomCamera);
    engine::Routine ZoomOut();
    // Moves the active camera towards a place and a field of view, frame by
    // frame, for the part of the zoom time that runs.
    engine::Routine MoveCamera(engine::Vector3 position, float fieldOfView);

    GameManager* gameManager_ = nullptr;
    engine::GameObject* card_ = nullptr;
    engine::Vector3 startPosition_;
    float startFieldOfView_ = 60;
    engine::RoutineHandle zoom_;
};

}  // namespace Controller
