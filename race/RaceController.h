#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "cart/RaceStatus.h"
#include "core/CatalogueRecords.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/ui/Widgets.h"
#include "race/RaceRules.h"

namespace Controller {

class CameraControllerGalaxy;
class CartController;
class GameManager;
class ReplayController;
class TimerController;
struct Configuration;
struct Track;

// One race of the racing scene ("Racing"), from set-up to rewards, on
// "RacingEventSystem" next to TimerController and ReplayController.
//
// Set-up (RaceController.cpp, RaceVehicles.cpp): each activation of the
// scene rebuilds the track and both carts from scratch and offers the start
// button after 2 s. Finish (RaceFinish.cpp): the per-step checks, the end of
// the race and the result. Rewards (RaceRewards.cpp): the result panel and
// the claim that pays it.
//
// The player drives in the lane x = 0, the challenger's replay in x = -8;
// both start at z = 0 and race towards +z, so distances are differences of z.
class RaceController : public engine::Component, public RaceStatus {
  public:
    GameManager* GAMEMANAGER = nullptr;
    engine::GameObject* MainCamera = nullptr;  // "RacingMainCamera"
    CameraControllerGalaxy* cameraController = nullptr;
    engine::GameObject* Canvas = nullptr;       // "RacingCanvas"
    engine::GameObject* EventSystem = nullptr;  // "RacingEventSystem"
    engine::GameObject* racing_cart_root = nullptr;
    engine::GameObject* racing_challenger_cart_root = nullptr;
    std::string cartTemplate, challengerCartTemplate;  // copied from the game manager
    engine::GameObject* UnpausedUI = nullptr;
    engine::GameObject* RaceOverUI = nullptr;
    engine::GameObject* ResultUI = nullptr;
    engine::GameObject* LoadingScreen = nullptr;
    engine::GameObject* StartRaceButton = nullptr;
    TimerController* timerController = nullptr;
    ReplayController* replayController = nullptr;
    // What "RacingEventSystem" carries, if anything; the race reaches the
    // player's cart through GameManager::GetCartController.
    CartController* cartController = nullptr;
    engine::GameObject* FinishLine = nullptr;
    engine::GameObject* Pole1 = nullptr;
    engine::GameObject* Pole2 = nullptr;
    std::shared_ptr<Track> currentTrack;
    // The challenge this race runs against, taken from the challenge client
    // at set-up: a load that ends later waits for the next race.
    PlayerChallengeRef raceChallenge;
    engine::GameObject* currentTrackObject = nullptr;
    bool isAwaitingStart = true;  // from creation and each set-up until the start button
    std::vector<engine::GameObject*> objectsToDestroy;  // kept for scene data; the race fills none
    bool awaitingOpponentResults = false;  // wrecked; waiting for the challenger to pass the wreck
    bool forfeitedRace = false;
    bool overTimeLimit = false;
    // One generator for every race controller, default-seeded; no rule draws from it yet.
    static std::mt19937 rand;

    engine::GameObject* ElevationWarningUI = nullptr;
    engine::Image* ElevationWarningIcon = nullptr;
    engine::Image* ElevationWarningBackground = nullptr;
    engine::Text* ElevationWarningText = nullptr;
    float ElevationWarningBackgroundAlpha = 1;  // the background's alpha as the scene sets it
    engine::RoutineHandle WarningSequence;
    engine::RoutineHandle WarningExplosionSequence;
    bool isWarningElevation = false;

    engine::GameObject* racingSceneObjects = nullptr;         // "RacingSceneObjects", the scenery
    engine::GameObject* playerBoostsTransform = nullptr;      // scene data, never assigned
    engine::GameObject* challengerBoostsTransform = nullptr;  // scene data, never assigned
    // Templates of the challenger lane's fuel pick-ups (scene data).
    std::string challengerBoostSmallTemplate, challengerBoostLargeTemplate;
    engine::Vector3 playerDestroyedPosition;
    engine::RoutineHandle spectateOpponentSequence;  // the running ReturnCameraToPlayer
    bool playerSkippedWaiting = false;
    engine::GameObject* skipWaitingUI = nullptr;
    engine::Button* skipWaitingButton = nullptr;
    engine::GameObject* TerrainTrigger = nullptr;  // tagged "TerrainTrigger"

    engine::GameObject* positionUI = nullptr;
    engine::Text* positionText = nullptr;
    engine::Image* backArrow = nullptr;
    engine::Image* forwardArrow = nullptr;
    engine::Color arrowActiveColor, arrowInactiveColor;  // the scene's arrow colours at creation

    // The result the panel shows, for automation and tests; none from each
    // set-up until the race is decided.
    struct ShownResult {
        bool playerWin = false;
        std::string condition;
    };
    std::optional<ShownResult> shownResult;

    // Creation: caches the scene objects and wires the buttons.
    void Awake() override;
    bool IsAwaitingStart() const override { return isAwaitingStart; }
    std::optional<float> GroundHeightAt(float z) const override;
    // The race's share of each physics step, in order: terrain trigger,
    // waiting for the opponent, time limit, distance display, and while the
    // clock runs the elevation check and the finish-line poles.
    void FixedUpdate() override;

    // Each activation of "Racing" (run on the scene loader, which outlives
    // the scene): ends what an earlier race left playing or recording, fixes
    // the race's challenger, builds track and carts, shows the start button
    // after 2 s.
    engine::Routine InitializeRace();
    // The start button: countdown, recording, sounds, the player's boosts.
    void StartRace();
    void InstantiateTrack();
    void InstantiateVehicles();
    // The race ends when the player's cart reaches the finish line or is
    // wrecked while the clock runs; the finish is the cart's timed sequence.
    void ListenToPlayerCart(CartController& cart);
    // The three part kinds of a cart; the index must lie in 0..8 and in its
    // list (std::out_of_range otherwise).
    void InstantiateBody(int index, const std::string& tag, engine::Vector3 position,
                         engine::Quaternion rotation, engine::GameObject& parent, bool isPlayer);
    void InstantiateEngine(int index, const std::string& tag, engine::Vector3 position,
                           engine::Quaternion rotation, engine::GameObject& parent, bool isPlayer);
    void InstantiateAfterBurner(int index, const std::string& tag, engine::Vector3 position,
                                engine::Quaternion rotation, engine::GameObject& parent,
                                bool isPlayer);
    void InstantiatePlayerTires(int playerTireLevelIndex, engine::Quaternion rotation,
                                engine::GameObject& playerTireColliderTransform,
                                engine::GameObject& playerTireMeshTransform);
    void InstantiatePlayerAndChallengerTires(int playerTireLevelIndex, int challengerTireLevelIndex,
                                             engine::Quaternion rotation,
                                             engine::GameObject& playerTireColliderTransform,
                                             engine::GameObject& playerTireMeshTransform,
                                             engine::GameObject& challengerTireMeshTransform);
    // Started by the timer at "GO": the forfeit button shows 10 s later.
    engine::Routine ActivateForfeitButton();
    // The three exit buttons; usable again when the replay upload ends.
    void DeactivateExitButtons();
    void ActivateExitButtons();
    void StopRacingSoundLoops();
    // Keeps the terrain trigger with the cart the camera follows, so that
    // only the midground scenery around it is drawn.
    void SetTerrainTriggerLocation();
    std::shared_ptr<Track> GetCurrentTrack() const;
    // A time as the race clock shows it, "mm:ss:hh".
    static std::string SetTimeSpan(float time) { return RaceRules::FormatTimeSpan(time); }

    // The end of a race: started by the cart at the finish line or when it
    // explodes, and by the time limit. Stops the clock (so a second call
    // does nothing), decides the result and uploads the player's replay.
    engine::Routine FinishRace();
    engine::Routine DetermineRaceResult();
    // After the wait for the opponent: back to the player's cart 3 s after
    // the challenger's playback ends.
    engine::Routine ReturnCameraToPlayer();
    engine::Routine ElevationWarning();
    engine::Routine ElevationExplosion();
    void ResetElevationWarning();
    void UpdatePositionUI();
    // "ForfeitButton" asks first: its label turns to "FORFEIT?" for a few
    // seconds, and only a second press while it asks forfeits.
    void PressForfeitButton();
    // The forfeit itself, and the skip button of the wait for the opponent.
    void Forfeit();
    void SkipWaiting();

    // The result panel (RaceRewards.cpp).
    void ResetResultsUI();
    void SetWinRewards(const std::string& condition);
    void SetLossRewards(const std::string& condition);
    // The cause of the end, both carts' times and the margin between them.
    void ShowRaceSummary();
    // Writes the amounts onto the rows' doubled backgrounds; the coins row
    // only for a win.
    void UpdateResultUIDoubled(double newCoins, int newRibbons, int newReputation, bool playerWin);

    // The placeholder cart under a holder before the first race, its clone after.
    static engine::GameObject* CartUnder(const engine::GameObject& holder,
                                         const std::string& placeholderName);

  private:
    void CacheSceneObjects();
    // A challenge whose replay cannot be played back is not raced: no
    // result is decided against a cart that never moves. The race runs
    // alone with a warning in the log, the wager taken for it is given back
    // and a boss race becomes an ordinary one.
    void RaceAloneIfUnplayable();
    engine::Routine AskToForfeit();
    // The forfeit button reads as the scene made it again.
    void StopAskingToForfeit();
    void WireButtons();
    void ExitTo(std::string_view sceneName);
    CameraControllerGalaxy& RaceCamera() const;
    CartController& PlayerCart() const;
    engine::GameObject& PlayerCartRoot() const;
    engine::GameObject* ChallengerCartClone() const;
    void SpinFinishLinePoles();
    void CheckWaitingForOpponent();
    void CheckElevation();
    // A cart that has left the track (below the ground under it, or beyond
    // an end and fallen) is wrecked: the race ends as for any explosion.
    void CheckOffTrack();
    // Instantiates the level template of one part kind with the set-up's
    // placement, scale and tag.
    void InstantiatePart(const std::string& templateName, const std::string& tag,
                         engine::Vector3 position, engine::Quaternion rotation,
                         engine::GameObject& parent);
    void InstantiateTireSet(int tireLevelIndex, bool isPlayer, engine::Quaternion rotation,
                            engine::GameObject& playerTireColliderTransform,
                            engine::GameObject& tireMeshTransform, float xShift);
    engine::Routine ResultAfterWreck(bool challengerExploded, float challengerEndZ);
    void StartWaitingForOpponent();
    void ShowRaceOverWithoutResult();
    // The rows, labels and claim of a result that is not a boss race's.
    void ShowOrdinaryPanel();
    // A boss result: the reward rows and headline (a won planet boss race)
    // or "BossLossText" alone, and of the two boss buttons only `button`.
    void ShowBossPanel(bool withRewards, const char* button);
    // `button` does `action` once when pressed, and hides itself.
    void OfferBossExit(const char* button, std::function<void()> action);
    // A won planet boss race: the planet's boss reward on the plain
    // backgrounds; the claim pays it and lets the boss unlock the next planet.
    void OfferPlanetBossClaim();
    // Back in the hub after a lost planet boss race, with the boss's
    // consolation for this attempt.
    void PlanetBossLoss();
    // A final boss race counted, and XILO's words after it: the next race,
    // or the end of the series (three wins, three losses, or five races).
    void FinalBossWin();
    void FinalBossLoss();
    // The dialogue after race `racesCompleted` (1 to 5) of the series.
    static MonologueRef SeriesDialogue(const std::vector<MonologueRef>& dialogues,
                                       int racesCompleted);
    static constexpr int kFinalBossWinsNeeded = 3;  // of five races, either way
    // The claim button pays `reward` once, and only this result's; a save
    // that fails leaves the payment in the profile and tells the player.
    void OfferOrdinaryClaim(const RaceRules::RaceReward& reward);
    // "ResultUI/SaveNotice" shows until the game manager's retries have
    // saved the profile.
    engine::Routine ShowSaveNoticeUntilSaved();
    // "RaceOverUI/UploadNotice" tells the player why the race's upload that
    // just ended was not stored; hidden when it was.
    void ShowUploadNotice();

    std::string bossLossSceneText_;          // "BossLossText" as the scene made it
    engine::Text* forfeitLabel_ = nullptr;   // "ForfeitButton/Text"
    std::string forfeitLabelText_;           // its text as the scene made it
    engine::RoutineHandle forfeitQuestion_;  // runs while the button asks
};

}  // namespace Controller
