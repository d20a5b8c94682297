#pragma once

#include <random>
#include <string>
#include <string_view>

#include "core/PlanetScenery.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/ui/Widgets.h"
#include "replay/Configuration.h"

namespace Controller {

class GameManager;
class Networking;

// The lobby's random draws: one generator for all lobbies, seeded from the clock.
struct LobbyRandom {
    LobbyRandom();
    // A uniform integer in [a, b).
    int Next(int a, int b);
    // A uniform double in [0, 1).
    double NextDouble();
    // Starts the draws again from `seed`: the same presses then meet the same
    // lobby (track, searched group, approval, waits), as scripted plays need.
    void Seed(unsigned seed) { generator.seed(seed); }
    std::mt19937 generator;
};

// The race lobby, on "RaceLobbyEventSystem": checks the device and the
// challenge server, finds a challenger on a random track of the current
// planet near the player's vehicle power, proposes a wager the player may
// raise or lower, and starts the race. Shows both carts on the planet's stage.
class RaceLobbyController : public engine::Component {
  public:
    int trackNumber = 0;  // track of the last search, 1-based
    std::string trackId;  // planet id + trackNumber, or the boss challenge's track
    engine::RoutineHandle CurrentSkipSequence;  // the offer's expiry timer
    static LobbyRandom rand;
    double unmodifiedWagerAmount = 0;  // coins, as computed for the offer
    double wagerAmount = 0;            // coins, as the player proposes now
    // The current load's result has been handled (nothing to handle at first).
    bool challengesLoadedSuccessfully = true;
    bool listenersAdded = false;
    std::string CurrentChallengerUsername;
    double currentListedPlayerCoins = -1;  // coins last written to the coins text
    // Loads in a row that found no challenge; kept across visits.
    int failedLoadCounter = 0;
    // The planet whose scenery shows; "" until the first step chooses it.
    std::string CurrentPlanetId;

    GameManager* GAMEMANAGER = nullptr;
    engine::GameObject *Canvas = nullptr, *cart_root = nullptr, *challenger_cart_root = nullptr;
    PlanetScenery scenery;  // under "RaceLobbySceneObjects"
    engine::GameObject *ChallengeUI = nullptr, *ChallengeUIBackground = nullptr,
                       *PlayerInfos = nullptr, *WagerInfo = nullptr, *RewardInfo = nullptr,
                       *Buttons = nullptr, *WaitingUI = nullptr;
    engine::Text *PlayerNameText = nullptr, *PlayerVehiclePowerText = nullptr,
                 *OpponentNameText = nullptr, *OpponentVehiclePowerText = nullptr,
                 *WagerText = nullptr, *PlayerGoldText = nullptr, *CoinRewardText = nullptr,
                 *RibbonRewardText = nullptr, *WaitingLabel = nullptr;
    engine::Button *IncreaseWagerButton = nullptr, *DecreaseWagerButton = nullptr,
                   *RaceButton = nullptr, *NextButton = nullptr, *ReturnButton = nullptr;
    engine::GameObject *ChallengeDeclinedNotificationBox = nullptr,
                       *ChallengerSkippedNotificationBox = nullptr,
                       *FailedConnectingToTheInternetNotificationBox = nullptr,
                       *ServerDownNotificationBox = nullptr;
    // How fast the display carts' wheels turn, degrees per second.
    float tireSpinDegreesPerSecond = 240;

    // Finds the scene objects and wires the buttons (SetVariables).
    void Awake() override;
    // Coins text, the load's result, the scenery, the name text, the tires.
    void FixedUpdate() override;
    void SetVariables();
    void AddListeners();

    // Starts a search for a challenger on a random track of the planet.
    void LoadNewChallenge();
    // The proposed wager in coins for a player of vehicle power P against a
    // challenger of O: from the wager tables of their power groups, in
    // steps of 100, never negative. A cart above 16000 counts as group 8.
    static double GetWager(int playerVehiclePower, int opponentVehiclePower);
    // Raise by a tenth if the coins cover it, else the invalid sound.
    void IncreaseWager();
    // Lower by a tenth.
    void DecreaseWager();
    // Whether the challenger refuses the proposed wager: a draw against the
    // ratio of the offered to the proposed wager.
    bool IsDeclined();
    // Shows the refused-wager box.
    void DeclineWager();
    // Hides the boss rewards, shows the buttons, the wager and the names.
    void ResetUI();
    // Writes wager, coins, the challenger's name and vehicle power.
    void UpdateChallengeUI();
    // A boss race: the planet boss's challenge, its wager taken at once.
    void LoadBossChallenge();

    engine::Routine CheckServerStatusThenLoadNewChallenge();
    engine::Routine CannotConnectToInternet();
    engine::Routine PromptRace();
    engine::Routine WaitRandomTime();
    engine::Routine ChallengerSkip();

    // The player's cart from the profile's build, locked levels lowered.
    void InstantiatePlayerVehicle();
    // The challenger's cart from the current challenge's build.
    void InstantiateChallengerVehicle();
    // One part from level `index` (0 to 8) of the player's or the
    // challenger's list, replacing the object tagged `tag`.
    void InstantiateBody(int index, const std::string& tag, engine::Vector3 position,
                         engine::Quaternion rotation, engine::GameObject& parent, bool isPlayer);
    void InstantiateEngine(int index, const std::string& tag, engine::Vector3 position,
                           engine::Quaternion rotation, engine::GameObject& parent, bool isPlayer);
    void InstantiateAfterBurner(int index, const std::string& tag, engine::Vector3 position,
                                engine::Quaternion rotation, engine::GameObject& parent,
                                bool isPlayer);
    // The four tires of level `index` on the wheel places of the collider holder.
    void InstantiateTires(int index, const std::string& tagPrefix, engine::Quaternion rotation,
                          engine::GameObject& tireColliderTransform,
                          engine::GameObject& tireMeshTransform, bool isPlayer);
    void SetPlayerTireLocations();
    void SetChallengerTireLocations();
    // Puts a tire visual on its wheel's pose.
    static void ApplyLocalPositionToVisuals(engine::GameObject& collider,
                                            engine::GameObject& visual);
    // Shows the scenery and starts the ambient sound of the player's planet;
    // an unknown planet sends the player to the main menu.
    void ChooseScene();
    // Stops the blizzard and sandstorm loops.
    void StopAudio();

    // The box shown now ("declined", "skipped", "noInternet", "serverDown")
    // or "", and the waiting panel's text or "" when it is hidden.
    std::string OpenBox() const;
    std::string WaitingText() const;
    // A race prompt is running (a second RACE press does nothing then).
    bool IsPromptingRace() const { return promptRace_.IsRunning(); }

  private:
    Networking& Net();
    void ShowWaiting(std::string_view label);
    void ShowSearching();
    void ShowPlayerInfo();
    void HandleLoadResult();
    // Renames an own, empty, default or dirty name to "RACER#nnnnnn".
    std::string ShownName(std::string name) const;
    void PressRace();
    void SwitchTo(std::string_view scene);
    void PaintCart(const Configuration& configuration, bool isPlayer, bool standardLook);
    void TrackTires(engine::GameObject* root, const std::string& tagPrefix);

    engine::RoutineHandle promptRace_;
    engine::Button *declinedReturn_ = nullptr, *skippedReturn_ = nullptr,
                   *noInternetReturn_ = nullptr, *noInternetRetry_ = nullptr,
                   *serverDownReturn_ = nullptr, *serverDownRetry_ = nullptr;
    float tireSpin_ = 0;  // the wheels' turn so far, degrees
};

}  // namespace Controller
