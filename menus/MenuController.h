#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/math/Vector3.h"
#include "engine/ui/Widgets.h"

namespace Controller {

class GameManager;

// The main menu, on "MainMenuSceneObjects/EventSystem": the start button of
// a first game (the tutorial), the play button, and the settings panel with
// the name change, the music switch and the two-step reset.
class MenuController : public engine::Component {
  public:
    // Where the reset box stands; after Done the menu stays locked until the
    // game is started again.
    enum class ResetStep { Closed, FirstConfirmation, SecondConfirmation, Done };
    // The settings.ini key that turns the "BufferButton" into the virtual
    // players' switch (how many to start); absent in players' games.
    static constexpr std::string_view kLoadTestPlayersSetting = "load_test_players";

    static constexpr const char* kFirstResetText =
        "ARE YOU SURE YOU WANT TO RESET THE GAME? THIS CANNOT BE REVERSED.";
    static constexpr const char* kSecondResetText =
        "ALL COINS, RIBBONS, CARTS AND PLANETS WILL BE LOST. RESET THE GAME?";
    static constexpr const char* kDefaultName = "DEFAULTRACER";
    static constexpr const char* kRefusedNameText = "THAT NAME IS NOT ALLOWED";
    static constexpr int kAsteroidCount = 50;
    // An asteroid's push, N over one physics step of 0.02 s on a rock of
    // 1000 kg: a drift of 0.6 m/s.
    static constexpr float kAsteroidPush = 30000;

    GameManager* GAMEMANAGER = nullptr;
    engine::GameObject *MenuCanvas = nullptr, *SettingsUI = nullptr, *ConfirmNameBox = nullptr,
                       *ConfirmResetBox = nullptr, *RestartGameBox = nullptr, *Background = nullptr,
                       *Background16x9 = nullptr;
    engine::Button *PlayGameButton = nullptr, *SettingsButton = nullptr, *StartGameButton = nullptr,
                   *BufferButton = nullptr, *ConfirmResetButton = nullptr,
                   *CancelResetButton = nullptr;
    engine::TextInput* NameInputText = nullptr;
    engine::Text *ConfirmText = nullptr, *ResetText = nullptr;
    // The name before the last change in the settings.
    std::string unchangedUsername;
    ResetStep resetStep = ResetStep::Closed;

    // Finds the scene objects, chooses the background, wires the buttons
    // and scatters the asteroids.
    void Awake() override;
    void Update() override;
    // Gives every asteroid its drift back; the loader calls it whenever the
    // menu becomes the active scene.
    void ResetAsteroidVelocity();
    // Shows the 16:9 background on a screen of that shape, the other one
    // otherwise (pixels).
    void ChooseBackground(int screenWidth, int screenHeight);

  private:
    engine::Button& ButtonAt(engine::GameObject& parent, std::string_view path) const;
    void WireStartButtons();
    // Load tests only: with settings.ini's load_test_players above 0, the
    // "BufferButton" starts that many virtual players and stops them on the
    // next press; without the key (every player's game) it does nothing.
    void ToggleVirtualPlayers();
    void WireSettings(engine::GameObject& settings);
    void WireNameBox();
    void WireResetBox();
    void ShowMusicSwitch();
    void SetMusicMuted(bool muted);
    void StartFirstGame();
    void ConfirmNameChange();
    void SetResetStep(ResetStep step);
    void ResetGame();
    void ScatterAsteroids();

    struct Asteroid {
        engine::GameObject* object;
        engine::Vector3 drift;  // m/s
        engine::Vector3 velocity;
    };
    std::vector<Asteroid> asteroids_;
    engine::Text* refusedNameText_ = nullptr;
};

}  // namespace Controller
