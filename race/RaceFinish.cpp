// The end of a race: the per-step checks while it runs, the forfeit and
// skip buttons, the finish sequence with the upload of the player's replay,
// and the decision of who won and by which condition.
#include <algorithm>
#include <cmath>

#include "audio/SFXController.h"
#include "cart/CameraControllerGalaxy.h"
#include "cart/CartController.h"
#include "challenge/Networking.h"
#include "core/GameManager.h"
#include "core/SceneLoader.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "race/RaceController.h"
#include "race/TimerController.h"
#include "race/TrackGround.h"
#include "replay/playback/ReplayController.h"

namespace Controller {

namespace {
// How long the race lingers on a wreck before it shows the outcome.
constexpr double kWreckPauseSeconds = 3;
// The recording runs on for 3 s past the finish; ask for it just after.
constexpr double kRecordingRunOutSeconds = 3.1;
// One half of the elevation warning's flash. The fade out and the fade in each last this long, so
// a whole flash takes about 3 s.
constexpr float kFlashSeconds = 1.5f;
// How long the forfeit button asks before it reads as before.
constexpr double kForfeitQuestionSeconds = 3;

// Clamping t keeps the result between a and b, so one very long frame cannot push an alpha past
// its target.
float Lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }
}  // namespace

// Ends the wait that StartWaitingForOpponent began. The loss by distance comes when the
// challenger's cart has passed the wreck or when SkipWaiting has raised its flag; until then the
// waiting notice and the skip button are kept on screen.
void RaceController::CheckWaitingForOpponent() {
    engine::GameObject& awaiting = RaceOverUI->RequireChild("AwaitingOpponent");
    engine::GameObject* challenger = ChallengerCartClone();
    // The challenger must be strictly beyond the wreck: with the wreck at z 400, a cart at 400 has
    // not passed it and one at 400.1 has. A missing challenger cart never counts as passing, which
    // leaves only the skip.
    bool passedWreck = awaitingOpponentResults && challenger &&
                       challenger->transform().position().z > playerDestroyedPosition.z;
    if (passedWreck || playerSkippedWaiting) {
        skipWaitingUI->SetActive(false);
        awaiting.SetActive(false);
        // Both flags drop before the loss is shown, so the next check does not find them raised
        // and set the same loss again.
        awaitingOpponentResults = false;
        playerSkippedWaiting = false;
        SetLossRewards(std::string(RaceRules::kDistance));
        spectateOpponentSequence = StartRoutine(ReturnCameraToPlayer());
    } else if (awaitingOpponentResults) {
        skipWaitingUI->SetActive(true);
        awaiting.SetActive(true);
    }
}

// Reacts to crossing the warning height and not to being above it: isWarningElevation remembers
// the side the cart was last on, so the flash and the countdown start once per climb and stop once
// per descent.
void RaceController::CheckElevation() {
    engine::GameObject* cart = racing_cart_root->FindChild("cart_root(Clone)");
    if (!cart) return;
    bool isHigh = cart->transform().position().y >= RaceRules::kElevationWarningHeight;
    if (isHigh && !isWarningElevation) {
        isWarningElevation = true;
        WarningSequence = StartRoutine(ElevationWarning());
        WarningExplosionSequence = StartRoutine(ElevationExplosion());
    } else if (!isHigh && isWarningElevation) {
        isWarningElevation = false;
        // ElevationWarning replaces this handle each time it starts itself again, so stopping it
        // here reaches the flash that is running now.
        WarningSequence.Stop();
        WarningExplosionSequence.Stop();
        // A stopped flash leaves its panel on screen with its alphas part way, so they have to be
        // put back by hand.
        ResetElevationWarning();
    }
}

// An empty answer means that there is no track or that it has no ground component, which lets a
// caller tell this apart from ground at height 0.
std::optional<float> RaceController::GroundHeightAt(float z) const {
    if (!currentTrackObject || currentTrackObject->isDestroyed()) return std::nullopt;
    const auto* ground = currentTrackObject->GetComponent<TrackGround>();
    if (!ground) return std::nullopt;
    return ground->HeightAt(z);
}

// Compares the cart's height with the ground under its own z, so the limit follows the track's
// slopes. Without a track, ground or cart there is nothing to judge and the cart is left alone.
void RaceController::CheckOffTrack() {
    if (!currentTrackObject || currentTrackObject->isDestroyed()) return;
    const auto* ground = currentTrackObject->GetComponent<TrackGround>();
    engine::GameObject* root = racing_cart_root->FindChild("cart_root(Clone)");
    auto* cart = root ? root->GetComponent<CartController>() : nullptr;
    // A cart already marked as destroyed is passed over, so a wreck lying off the track is not
    // blown up again on later checks.
    if (!ground || !cart || cart->isDestroyed) return;
    const engine::Vector3 at = root->transform().position();
    if (RaceRules::HasLeftTrack(at.y, ground->HeightAt(at.z))) cart->StartRoutine(cart->Explode());
}

void RaceController::UpdatePositionUI() {
    // What GameManager::GetRacingCartRoot and GetRacingChallengerCartRoot
    // answer, from the holders this controller keeps: no global search each step.
    engine::GameObject* challenger =
        CartUnder(*racing_challenger_cart_root, "challenger_cart_root");
    engine::GameObject* player = CartUnder(*racing_cart_root, "cart_root");
    // With either cart absent the display keeps whatever it showed last.
    if (!challenger || !player) return;
    // Positive when the challenger leads: a challenger at z 120 and a player at z 100 give a gap
    // of 20.
    float gap = challenger->transform().position().z - player->transform().position().z;
    RaceRules::PositionDisplay display = RaceRules::DistanceDisplay(gap, challenger->activeSelf());
    if (!display.isShown) {
        if (positionUI->activeSelf()) positionUI->SetActive(false);
        return;
    }
    if (!positionUI->activeSelf()) positionUI->SetActive(true);
    // The arrows point to where the challenger is, so the back arrow lights up while the player
    // leads.
    backArrow->color = display.playerIsAhead ? arrowActiveColor : arrowInactiveColor;
    forwardArrow->color = display.playerIsAhead ? arrowInactiveColor : arrowActiveColor;
    // A display without text leaves the last text standing, and only the arrows change.
    if (display.text) positionText->text = *display.text;
}

// Plays one flash, hides the panel and then starts itself again, so the warning repeats until
// CheckElevation stops it.
engine::Routine RaceController::ElevationWarning() {
    ElevationWarningUI->SetActive(true);
    engine::Image& background = *ElevationWarningBackground;
    engine::Image& icon = *ElevationWarningIcon;
    engine::Text& text = *ElevationWarningText;
    // Fade out, then back in; each frame moves a growing share of the way.
    for (float timer = 0; timer < kFlashSeconds;) {
        float frameTime = engine().time().deltaTime;
        // Halfway through, at 0.75 s, a frame of 0.02 s gives t = 0.01, so each alpha moves by a
        // hundredth of its remaining distance to the target.
        float t = timer / kFlashSeconds * frameTime;
        background.color.a = Lerp(background.color.a, 0, t);
        icon.color.a = Lerp(icon.color.a, 0, t);
        text.color.a = Lerp(text.color.a, 0, t);
        timer += frameTime;
        co_await engine::NextFrame{};
    }
    for (float timer = 0; timer < kFlashSeconds;) {
        float frameTime = engine().time().deltaTime;
        float t = timer / kFlashSeconds * frameTime;
        // The background heads for its own alpha while the icon and the text head for 1;
        // ResetElevationWarning restores the same three values.
        background.color.a = Lerp(background.color.a, ElevationWarningBackgroundAlpha, t);
        icon.color.a = Lerp(icon.color.a, 1, t);
        text.color.a = Lerp(text.color.a, 1, t);
        timer += frameTime;
        co_await engine::NextFrame{};
    }
    ElevationWarningUI->SetActive(false);
    // Keeping the new handle in WarningSequence matters: with the old one, coming back down would
    // stop a finished routine and the flashing would go on.
    WarningSequence = StartRoutine(ElevationWarning());
}

// The countdown beside the flash. CheckElevation stops it when the cart comes down in time, so
// reaching the end of the wait means that the cart stayed too high throughout.
engine::Routine RaceController::ElevationExplosion() {
    co_await engine::WaitSeconds{RaceRules::kElevationExplosionSeconds};
    CartController& cart = PlayerCart();
    cart.StartRoutine(cart.Explode());
}

void RaceController::ResetElevationWarning() {
    ElevationWarningUI->SetActive(false);
    ElevationWarningBackground->color.a = ElevationWarningBackgroundAlpha;
    ElevationWarningIcon->color.a = 1;
    ElevationWarningText->color.a = 1;
}

// Forfeiting takes two presses. The running question is the only memory of the first one: presses
// at 0 s and 2 s forfeit, while presses at 0 s and 4 s merely ask twice.
void RaceController::PressForfeitButton() {
    if (forfeitQuestion_.IsRunning()) {
        StopAskingToForfeit();
        Forfeit();
        return;
    }
    SFXController::Instance(engine()).PlayLightButtonPressEffect();
    forfeitQuestion_ = StartRoutine(AskToForfeit());
}

engine::Routine RaceController::AskToForfeit() {
    forfeitLabel_->text = "FORFEIT?";
    co_await engine::WaitSeconds{kForfeitQuestionSeconds};
    forfeitLabel_->text = forfeitLabelText_;
}

// Stopping the routine skips the line after its wait, so the label has to be restored here as
// well.
void RaceController::StopAskingToForfeit() {
    forfeitQuestion_.Stop();
    forfeitLabel_->text = forfeitLabelText_;
}

// Ends the race by blowing up the cart. A race already forfeited or a cart already wrecked is left
// as it is, so this cannot start a second explosion for the same race.
void RaceController::Forfeit() {
    CartController& cart = PlayerCart();
    if (forfeitedRace || cart.isDestroyed) return;
    // A stuck cart, or one near the finish, may end its race but not by forfeit.
    if (!cart.isStuck && PlayerCartRoot().transform().position().z < RaceRules::kForfeitMaxZ) {
        // DetermineRaceResult and ShowRaceSummary read this flag, so it is settled before the
        // explosion starts. Left unset, the explosion counts as an ordinary wreck.
        forfeitedRace = true;
    }
    cart.StartRoutine(cart.Explode());
    SFXController::Instance(engine()).PlayMainButtonPressEffect();
    StopRacingSoundLoops();
}

// Only leaves a flag; CheckWaitingForOpponent acts on it at its next run and sets the loss there.
void RaceController::SkipWaiting() {
    playerSkippedWaiting = true;
    SFXController::Instance(engine()).PlayMainButtonPressEffect();
    skipWaitingUI->SetActive(false);
}

engine::Routine RaceController::FinishRace() {
    // The running clock doubles as the guard: the first call stops it below, so a later call for
    // the same race ends here.
    if (!timerController->isTiming) co_return;
    CartController& cart = PlayerCart();
    cart.DisableBoost();
    timerController->SetIsTiming(false);
    // The player's race is over: its engine, tires and boost fall silent,
    // whatever the result panel shows next.
    StopRacingSoundLoops();
    replayController->StartRoutine(replayController->EndRecording());
    cart.StartRoutine(cart.SlowCar());
    // Not awaited, so the outcome can be shown while this routine is still waiting for the
    // recording to run out.
    StartRoutine(DetermineRaceResult());
    engine::Button& savePlanetBoss =
        RequireComponent<engine::Button>(ResultUI->RequireChild("SaveAsPlanetBossButton"));
    engine::Button& saveFinalBoss =
        RequireComponent<engine::Button>(ResultUI->RequireChild("SaveAsFinalBossButton"));
    // Cleared before the wait, or a press during those 3.1 s would still store the challenge of an
    // earlier race.
    savePlanetBoss.onClick.RemoveAllListeners();
    saveFinalBoss.onClick.RemoveAllListeners();

    co_await engine::WaitSeconds{kRecordingRunOutSeconds};
    const std::optional<Replay>& replay = replayController->GetReplay();
    if (GAMEMANAGER->IsChallengingBoss || !replay) {
        engine::Log::Info("No replay recorded.");
        co_return;
    }
    // Both button handlers share ownership of the challenge, which keeps it alive after this
    // routine has ended.
    auto challenge = std::make_shared<PlayerChallenge>("1", currentTrack->TrackID,
                                                       GAMEMANAGER->player->username, *replay);
    // The power is worked out from the configuration in the replay, so it belongs to the cart that
    // drove this race.
    Networking::Instance(engine()).CallSaveChallenge(
        *challenge, GAMEMANAGER->GetVehiclePower(*replay->configuration));
    DeactivateExitButtons();
    // Authoring: make this race the planet's boss challenge, in memory only.
    savePlanetBoss.onClick.AddListener([this, challenge] {
        // The planet is looked up at the press, so the challenge goes to the boss of the planet
        // that is current then. Without a planet, or a character bearing its boss's name, nothing
        // changes.
        auto planet = GAMEMANAGER->GetCurrentPlanet();
        if (!planet) return;
        for (const auto& character : GAMEMANAGER->characters) {
            if (character->CharacterName == planet->bossId) {
                character->Challenge = challenge;
                return;
            }
        }
    });
    // Authoring too: this race becomes the first race of the final boss series.
    saveFinalBoss.onClick.AddListener([this, challenge] {
        auto& challenges = GAMEMANAGER->finalBoss.FinalBossChallenges;
        // An empty list is first given a slot for each race, so that slot 0 exists; in a filled
        // list the later races keep their challenges.
        if (challenges.empty()) challenges.resize(FinalBossSeries::kRaces);
        challenges[0] = challenge;
        engine::Log::Info("Saved");
    });
}

// Decides the outcome in a fixed order: no challenger, forfeit, time limit, finish, wreck. The
// first case that fits wins, so a forfeit is not judged as a wreck although it also destroys the
// cart.
engine::Routine RaceController::DetermineRaceResult() {
    ResetResultsUI();
    CartController& cart = PlayerCart();
    const PlayerChallengeRef challenge = raceChallenge;
    bool destroyed = cart.isDestroyed;
    if (!challenge) {
        // A race without a challenger is always won.
        if (destroyed) co_await engine::WaitSeconds{kWreckPauseSeconds};
        SetWinRewards(std::string(RaceRules::kNoChallenger));
        co_return;
    }
    const Replay& replay = *challenge->replay;
    bool challengerExploded = replay.getsDestroyed;
    float challengerEndZ = replayController->GetDestroyedZPosition();
    if (forfeitedRace) {
        // Giving up beyond the challenger's wreck still wins: with the wreck at z 300, a forfeit
        // at 350 is a win by distance, and one at exactly 300 is not.
        if (challengerExploded && PlayerCartRoot().transform().position().z > challengerEndZ) {
            SetWinRewards(std::string(RaceRules::kDistance));
        } else if (cart.collisionExplosionTimer.has_value()) {
            // A cart whose collision timer holds a value when it is given up loses by distance and
            // not by forfeit.
            SetLossRewards(std::string(RaceRules::kDistance));
        } else {
            SetLossRewards(std::string(RaceRules::kForfeit));
        }
        co_await engine::WaitSeconds{kWreckPauseSeconds};
        co_return;
    }
    if (overTimeLimit) {
        // Running out of time shares the forfeit's condition, and so its reward, though
        // forfeitedRace stays false.
        SetLossRewards(std::string(RaceRules::kForfeit));
        co_return;
    }
    if (!destroyed) {
        // Crossed the finish: a tie goes to the player.
        if (challengerExploded || timerController->elapsedTime <= replay.time) {
            // A challenger that wrecked loses to any finish, whatever its time. Otherwise the
            // times decide: 61.2 s against 61.2 s wins, 61.3 s against 61.2 s loses.
            SetWinRewards(std::string(RaceRules::kStraight));
        } else {
            SetLossRewards(std::string(RaceRules::kStraight));
        }
        co_return;
    }
    co_await ResultAfterWreck(challengerExploded, challengerEndZ);
}

// Settles a wreck that was neither a forfeit nor a time-out. The player wins only if the
// challenger wrecked too and got no farther; otherwise the loss comes at once or after watching
// the challenger drive past.
engine::Routine RaceController::ResultAfterWreck(bool challengerExploded, float challengerEndZ) {
    CartController& cart = PlayerCart();
    if (challengerExploded && cart.destroyedPosition &&
        cart.destroyedPosition->z >= challengerEndZ) {
        co_await engine::WaitSeconds{kWreckPauseSeconds};
        SetWinRewards(std::string(RaceRules::kDistance));
        co_return;
    }
    // Kept in a member because CheckWaitingForOpponent measures the challenger against it after
    // this routine has ended.
    playerDestroyedPosition = PlayerCartRoot().transform().position();
    co_await engine::WaitSeconds{kWreckPauseSeconds};
    ShowRaceOverWithoutResult();
    // Once playback is over the challenger's cart moves no more, so there is nothing left to wait
    // for.
    bool challengerCanPass = replayController->isPlaying;
    if (challengerExploded) {
        engine::GameObject* challenger = ChallengerCartClone();
        challengerCanPass = challengerCanPass && challenger &&
                            playerDestroyedPosition.z <= challenger->transform().position().z;
    }
    if (challengerCanPass) {
        // Waiting only delays the verdict: it ends in the same loss by distance as the branch
        // below.
        StartWaitingForOpponent();
    } else {
        SetLossRewards(std::string(RaceRules::kDistance));
    }
}

// Hides the result panel that ResetResultsUI switched on, because the outcome is still open;
// SetLossRewards shows it again.
void RaceController::ShowRaceOverWithoutResult() {
    UnpausedUI->SetActive(false);
    RaceOverUI->SetActive(true);
    RaceOverUI->RequireChild("Buttons").SetActive(false);
    ResultUI->SetActive(false);
}

void RaceController::StartWaitingForOpponent() {
    // Cleared first, or a skip left from before would end the new wait at its first check.
    playerSkippedWaiting = false;
    awaitingOpponentResults = true;
    RaceCamera().SetCartRoot(ChallengerCartClone());
}

engine::Routine RaceController::ReturnCameraToPlayer() {
    while (replayController->isPlaying) co_await engine::NextFrame{};
    co_await engine::WaitSeconds{kWreckPauseSeconds};
    // The player may have left the race during the waits above, so the camera is touched only
    // while the race scene is still the active one.
    if (SceneLoader::Instance(engine()).GetActiveSceneName() == "Racing") {
        RaceCamera().SetCartRoot(GAMEMANAGER->GetRacingCartRoot());
        spectateOpponentSequence = {};
    }
}

}  // namespace Controller
