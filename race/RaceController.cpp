/*
 * Sets up a race, starts it and runs the checks of each physics step. Awake looks up and wires the
 * scene once; InitializeRace then resets the race flags, settles which challenge is raced, has
 * track and carts built and finally shows the start button. StartRace clears isAwaitingStart and
 * starts the countdown, after which FixedUpdate acts by the timer's isTiming and isCountingDown.
 * The flags and cached pointers are shared with the finish, reward and vehicle methods, so set-up
 * must clear what the last race left in them.
 */
#include "race/RaceController.h"

#include <cmath>
#include <numbers>
#include <stdexcept>

#include "audio/SFXController.h"
#include "cart/CameraControllerGalaxy.h"
#include "cart/CartController.h"
#include "challenge/Networking.h"
#include "core/GameManager.h"
#include "core/SceneLoader.h"
#include "core/SceneObjectNames.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "race/TimerController.h"
#include "replay/ReplayArrays.h"
#include "replay/playback/ReplayController.h"

namespace Controller {

std::mt19937 RaceController::rand;

namespace {
// Children of "RaceOverUI/Buttons" that are disabled and enabled together. WireButtons lists the
// same names with their scenes, so an exit added here needs an entry there too.
constexpr const char* kExitButtons[] = {"HubButton", "GarageButton", "RaceLobbyButton"};
// The finish-line poles turn this fast about the vertical while the clock runs.
constexpr float kPoleSpinRadiansPerSecond = 0.5f;
}  // namespace

void RaceController::Awake() {
    CacheSceneObjects();
    currentTrack = GAMEMANAGER->GetCurrentTrack();
    engine::GameObject& tracks = racingSceneObjects->RequireChild("Tracks");
    currentTrackObject = tracks.children().empty() ? nullptr : tracks.children().front().get();
    awaitingOpponentResults = false;
    forfeitedRace = false;
    overTimeLimit = false;
    isWarningElevation = false;
    WireButtons();
    // StartRace disables the exit buttons; this event enables them again once the replay upload
    // has ended, whether or not the replay was stored.
    Listen(Networking::Instance(engine()).onSaveChallengeEnded, [this] {
        ActivateExitButtons();
        ShowUploadNotice();
    });
    RaceOverUI->SetActive(false);
    isAwaitingStart = true;
}

void RaceController::CacheSceneObjects() {
    engine::Engine& e = engine();
    GAMEMANAGER =
        &RequireComponent<GameManager>(e.RequirePath(Controller::SceneObjects::kGameManager));
    MainCamera = &e.RequirePath("RacingMainCamera");
    cameraController = MainCamera->GetComponent<CameraControllerGalaxy>();
    Canvas = &e.RequirePath("RacingCanvas");
    EventSystem = &e.RequirePath(Controller::SceneObjects::kRacingEventSystem);
    replayController = &RequireComponent<ReplayController>(*EventSystem);
    cartController = EventSystem->GetComponent<CartController>();
    timerController = &RequireComponent<TimerController>(*EventSystem);
    racing_cart_root = &e.RequirePath("racing_cart_root");
    racing_challenger_cart_root = &e.RequirePath("racing_challenger_cart_root");
    cartTemplate = GAMEMANAGER->cartTemplate;
    challengerCartTemplate = GAMEMANAGER->challengerCartTemplate;

    UnpausedUI = &Canvas->RequireChild("UnpausedUI");
    RaceOverUI = &Canvas->RequireChild("RaceOverUI");
    ResultUI = &RaceOverUI->RequireChild("ResultUI");
    LoadingScreen = &Canvas->RequireChild("LoadingScreen");
    StartRaceButton = &LoadingScreen->RequireChild("Background/StartRaceButton");

    ElevationWarningUI = &UnpausedUI->RequireChild("ElevationWarning");
    ElevationWarningIcon =
        &RequireComponent<engine::Image>(ElevationWarningUI->RequireChild("Icon"));
    ElevationWarningBackground =
        &RequireComponent<engine::Image>(ElevationWarningUI->RequireChild("Background"));
    ElevationWarningText =
        &RequireComponent<engine::Text>(ElevationWarningUI->RequireChild("WarningText"));
    ElevationWarningBackgroundAlpha = ElevationWarningBackground->color.a;

    positionUI = &UnpausedUI->RequireChild("PositionUI");
    positionText = &RequireComponent<engine::Text>(positionUI->RequireChild("Text"));
    backArrow = &RequireComponent<engine::Image>(positionUI->RequireChild("BackArrow"));
    forwardArrow = &RequireComponent<engine::Image>(positionUI->RequireChild("ForwardArrow"));
    // The scene's own colours serve as the palette: the back arrow must be drawn in the inactive
    // colour and the forward arrow in the active one.
    arrowInactiveColor = backArrow->color;
    arrowActiveColor = forwardArrow->color;
    positionUI->SetActive(false);

    forfeitLabel_ =
        &RequireComponent<engine::Text>(UnpausedUI->RequireChild("Buttons/ForfeitButton/Text"));
    forfeitLabelText_ = forfeitLabel_->text;
    bossLossSceneText_ =
        RequireComponent<engine::Text>(ResultUI->RequireChild("BossLossText")).text;
    skipWaitingUI = &RaceOverUI->RequireChild("SkipWaitingUI");
    skipWaitingButton = &RequireComponent<engine::Button>(skipWaitingUI->RequireChild("Button"));
    racingSceneObjects = &e.RequirePath("RacingSceneObjects");
}

// Meant to run once, from Awake. A second call would add second listeners, and one press of the
// forfeit button would then both ask and confirm.
void RaceController::WireButtons() {
    RequireComponent<engine::Button>(UnpausedUI->RequireChild("Buttons/ForfeitButton"))
        .onClick.AddListener([this] { PressForfeitButton(); });
    skipWaitingButton->onClick.AddListener([this] { SkipWaiting(); });
    engine::GameObject& buttons = RaceOverUI->RequireChild("Buttons");
    const std::pair<const char*, std::string_view> exits[] = {
        {"HubButton", "PlanetHub"}, {"GarageButton", "Garage"}, {"RaceLobbyButton", "RaceLobby"}};
    for (auto [button, scene] : exits) {
        // Copied in by name: clang 14 (the browser build) cannot capture a binding.
        RequireComponent<engine::Button>(buttons.RequireChild(button))
            .onClick.AddListener([this, scene = scene] { ExitTo(scene); });
    }
    RequireComponent<engine::Button>(*StartRaceButton).onClick.AddListener([this] { StartRace(); });
}

void RaceController::ExitTo(std::string_view sceneName) {
    SceneLoader::Instance(engine()).SetSceneActive(sceneName);
    SFXController::Instance(engine()).PlayMainButtonPressEffect();
    StopRacingSoundLoops();
}

// Everything up to the wait runs in one go, so track, carts and camera are in place before the
// start button can be pressed; only the last line runs two seconds later.
engine::Routine RaceController::InitializeRace() {
    UnpausedUI->RequireChild("Icons/ForfeitIcon").SetActive(false);
    UnpausedUI->RequireChild("Buttons/ForfeitButton").SetActive(false);
    StopAskingToForfeit();
    Networking& networking = Networking::Instance(engine());
    networking.ResetIsLoaded();
    raceChallenge = networking.CurrentChallenge;
    // Decided before the vehicles are built, so that a challenge dropped here is already null when
    // InstantiateVehicles runs.
    RaceAloneIfUnplayable();
    replayController->ClearPlaybackAndRecording();
    isAwaitingStart = true;
    awaitingOpponentResults = false;
    forfeitedRace = false;
    playerSkippedWaiting = false;
    isWarningElevation = false;
    overTimeLimit = false;
    shownResult.reset();
    ElevationWarningUI->SetActive(false);
    // Before the first race the holder carries a bare placeholder.
    if (CartController* cart = GAMEMANAGER->GetCartController()) cart->Steralize();
    RaceOverUI->SetActive(false);
    UnpausedUI->SetActive(true);
    LoadingScreen->SetActive(true);
    StartRaceButton->SetActive(false);
    currentTrack = GAMEMANAGER->GetCurrentTrack();
    timerController->ResetElapsedTime();
    InstantiateTrack();
    InstantiateVehicles();
    // A camera return still pending from the last race would otherwise take effect in this one.
    spectateOpponentSequence.Stop();
    SFXController::Instance(engine()).RaiseRacingMusic();
    // Follows InstantiateVehicles, so that the root fetched is this race's cart and not the one it
    // replaces.
    RaceCamera().SetCartRoot(GAMEMANAGER->GetRacingCartRoot());
    co_await engine::WaitSeconds{2};
    StartRaceButton->SetActive(true);
}

// An empty answer from WhyReplayCannotPlay means the replay can be played, and the challenge
// stays. A challenge without a replay also returns early, with wager and boss flag untouched.
void RaceController::RaceAloneIfUnplayable() {
    if (!raceChallenge || !raceChallenge->replay) return;
    const std::optional<std::string> why = WhyReplayCannotPlay(*raceChallenge->replay);
    if (!why) return;
    engine::Log::Warning("Challenge #" + raceChallenge->challengeId +
                         " cannot be played back: " + *why + "; racing alone.");
    raceChallenge.reset();
    // Nobody to race against: the stake goes back and no boss is fought.
    if (GAMEMANAGER->currentPlayerChallengeWager > 0) {
        // With 500 coins and a wager of 200 the player has 700 again and the wager becomes 0. It
        // is cleared before the profile is saved, so a later set-up cannot pay it back twice.
        GAMEMANAGER->player->coins += GAMEMANAGER->currentPlayerChallengeWager;
        GAMEMANAGER->currentPlayerChallengeWager = 0;
        GAMEMANAGER->UpdatePlayerFile();
    }
    GAMEMANAGER->IsChallengingBoss = false;
}

void RaceController::StartRace() {
    LoadingScreen->SetActive(false);
    isAwaitingStart = false;
    timerController->startCountdown();
    DeactivateExitButtons();
    SFXController& sfx = SFXController::Instance(engine());
    sfx.StartBoostIdleLoop();
    sfx.StartEngineActiveLoop();
    sfx.StartEngineToneLoops();
    PlayerCart().ActivateBoosts();
}

engine::Routine RaceController::ActivateForfeitButton() {
    co_await engine::WaitSeconds{10};
    UnpausedUI->RequireChild("Icons/ForfeitIcon").SetActive(true);
    UnpausedUI->RequireChild("Buttons/ForfeitButton").SetActive(true);
}

void RaceController::DeactivateExitButtons() {
    engine::GameObject& buttons = RaceOverUI->RequireChild("Buttons");
    for (const char* name : kExitButtons) {
        RequireComponent<engine::Button>(buttons.RequireChild(name)).interactable = false;
    }
}

void RaceController::ActivateExitButtons() {
    engine::GameObject& buttons = RaceOverUI->RequireChild("Buttons");
    for (const char* name : kExitButtons) {
        RequireComponent<engine::Button>(buttons.RequireChild(name)).interactable = true;
    }
}

// Stops more loops than StartRace starts, because others, such as braking or sliding, belong to
// the driving itself. A new racing loop needs its stop here too.
void RaceController::StopRacingSoundLoops() {
    SFXController& sfx = SFXController::Instance(engine());
    sfx.StopEngineActiveLoop();
    sfx.StopBoostActiveLoop();
    sfx.StopBoostIdleLoop();
    sfx.StopBrakingLoop();
    sfx.StopDamagedLoop();
    sfx.StopTireLoop();
    sfx.StopSpeedingFastLoop();
    sfx.StopSpeedingLoop();
    sfx.StopTireParticleLoop();
    sfx.StopSlidingLoop();
    sfx.StopEngineToneLoops();
    sfx.StopSurfaceLoops();
}

// Asks the game manager each time, so the answer can differ from the currentTrack field, which
// keeps the track read at Awake or the last set-up.
std::shared_ptr<Track> RaceController::GetCurrentTrack() const {
    return GAMEMANAGER->GetCurrentTrack();
}

void RaceController::FixedUpdate() {
    // These two run whatever the clock says: the scenery has to follow the camera before the start
    // as well, and the wait for the opponent comes after the clock has stopped.
    SetTerrainTriggerLocation();
    CheckWaitingForOpponent();
    // The flag is set before the finish starts, so the result can be decided with the cause known.
    // Because FinishRace stops the clock, the isTiming test keeps later steps from starting it
    // again.
    if (timerController->isTiming && RaceRules::IsOverTimeLimit(timerController->elapsedTime)) {
        overTimeLimit = true;
        StartRoutine(FinishRace());
    }
    if (timerController->isTiming || timerController->isCountingDown) UpdatePositionUI();
    // Read again because a finish started above may have stopped the clock, and a race that is
    // over needs no wreck checks.
    if (!timerController->isTiming) return;
    CheckElevation();
    CheckOffTrack();
    SpinFinishLinePoles();
}

void RaceController::SetTerrainTriggerLocation() {
    if (!TerrainTrigger) {
        TerrainTrigger = engine().FindWithTag("TerrainTrigger");
        return;
    }
    engine::GameObject* followed = RaceCamera().cartRoot();
    if (!followed || followed->isDestroyed()) return;
    engine::Vector3 cart = followed->transform().position();
    engine::Transform& trigger = TerrainTrigger->transform();
    // Only y and z follow the cart. With the trigger at x = 0, a cart at (-8, 2, 300) puts it at
    // (0, 2, 300), so changing lanes does not shift it sideways.
    trigger.SetPosition({trigger.position().x, cart.y, cart.z});
}

void RaceController::SpinFinishLinePoles() {
    if (!currentTrackObject || currentTrackObject->isDestroyed() || !Pole1 || !Pole2) return;
    // At a step of 0.02 s this is 0.01 radians, about 0.57 degrees, so a full turn takes some 12.6
    // s. AngleAxis is given degrees, hence the conversion.
    float radians = kPoleSpinRadiansPerSecond * engine().time().deltaTime;
    engine::Quaternion spin = engine::Quaternion::AngleAxis(
        radians * 180.0f / std::numbers::pi_v<float>, engine::Vector3::Up());
    for (engine::GameObject* pole : {Pole1, Pole2}) {
        // About the world vertical through the pole itself: the pole stays put.
        pole->transform().SetRotation(spin * pole->transform().rotation());
    }
}

CameraControllerGalaxy& RaceController::RaceCamera() const {
    if (!cameraController) {
        throw std::runtime_error("\"RacingMainCamera\" has no CameraControllerGalaxy");
    }
    return *cameraController;
}

// Fetched at each call rather than cached, because every set-up replaces the cart and a kept
// pointer would go stale. InitializeRace asks the game manager directly instead, since having no
// controller is normal before the first race.
CartController& RaceController::PlayerCart() const {
    CartController* cart = GAMEMANAGER->GetCartController();
    if (!cart) throw std::runtime_error("no CartController under \"racing_cart_root\"");
    return *cart;
}

engine::GameObject& RaceController::PlayerCartRoot() const {
    engine::GameObject* root = GAMEMANAGER->GetRacingCartRoot();
    if (!root) throw std::runtime_error("no cart under \"racing_cart_root\"");
    return *root;
}

// The placeholder wins if both are present. For "racing_cart_root" the second name tried is
// "racing_cart_root(Clone)", and null comes back when neither exists.
engine::GameObject* RaceController::CartUnder(const engine::GameObject& holder,
                                              const std::string& placeholderName) {
    if (engine::GameObject* placeholder = holder.FindChild(placeholderName)) return placeholder;
    return holder.FindChild(placeholderName + "(Clone)");
}

// Looks for the clone alone, unlike CartUnder, so the bare placeholder is not taken for an
// opponent and callers must expect null.
engine::GameObject* RaceController::ChallengerCartClone() const {
    return racing_challenger_cart_root->FindChild("challenger_cart_root(Clone)");
}

}  // namespace Controller
