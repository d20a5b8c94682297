#pragma once

#include <string>

#include "engine/Component.h"

namespace engine {
class GameObject;
class Text;
class TextInput;
}  // namespace engine

namespace Controller {

class GameManager;

// The planet hub: reputation, bosses, the way to a race.
class PlanetHubController : public engine::Component {
  public:
    engine::GameObject* ChooseNameBox = nullptr;
    engine::GameObject* ConfirmNameBox = nullptr;
    engine::TextInput* NameInputText = nullptr;
    engine::Text* ConfirmText = nullptr;

    // "RACER#" and a number from 150000 to 899998: the name offered to a
    // new player, and taken when a name is confirmed empty.
    static std::string RandomRacerName();

    // Finds the hub's boxes, wires the name choice and the way to the map.
    void Awake() override;
    void ChooseScene() {}
    void UpdateReputation() {}
    void ResetAsteroidVelocity() {}
    void ResetPlanetRotations() {}

  private:
    // The typed name, trimmed and in capitals, or a random racer's name
    // when nothing was typed; then asks to confirm it.
    void ConfirmName();

    GameManager* gameManager_ = nullptr;
};

}  // namespace Controller
