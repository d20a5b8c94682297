/*
 * Takes a race from the start countdown into the running clock, stepping both from FixedUpdate.
 * startCountdown arms the countdown, Countdown runs it down and then swaps isCountingDown for
 * isTiming, and from the next step on UpdateTimer adds to elapsedTime and rewrites the clock
 * texts. The methods share the pointers that SetVariables looks up, so it has to run before them;
 * Awake does that.
 */
#include "race/TimerController.h"

#include <algorithm>
#include <stdexcept>

#include "audio/SFXController.h"
#include "core/GameManager.h"
#include "core/SceneObjectNames.h"
#include "engine/Engine.h"
#include "engine/ui/Widgets.h"
#include "race/RaceController.h"
#include "race/RaceRules.h"
#include "replay/playback/ReplayController.h"

namespace Controller {

namespace {
void SetText(engine::GameObject* object, const std::string& text) {
    // A null object or one without a Text component is skipped silently.
    if (auto* t = object ? object->GetComponent<engine::Text>() : nullptr) t->text = text;
}
}  // namespace

void TimerController::Awake() {
    SetVariables();
    isCountingDown = false;
    isTiming = false;
}

void TimerController::SetVariables() {
    engine::Engine& e = engine();
    GAMEMANAGER =
        &RequireComponent<GameManager>(e.RequirePath(Controller::SceneObjects::kGameManager));
    Canvas = &e.RequirePath("RacingCanvas");
    EventSystem = &e.RequirePath(Controller::SceneObjects::kRacingEventSystem);
    currentTrack = GAMEMANAGER->GetCurrentTrack();
    raceController = &RequireComponent<RaceController>(*EventSystem);
    replayController = &RequireComponent<ReplayController>(*EventSystem);
    unpausedUI = e.FindWithTag("UnpausedUI");
    // Checked here because the child lookups below dereference the pointer.
    if (!unpausedUI) throw std::runtime_error("no active object tagged \"UnpausedUI\"");
    timer = &unpausedUI->RequireChild("Timer");
    countdownTimerObject = &unpausedUI->RequireChild("Countdown");
    minutesText_ = &RequireComponent<engine::Text>(timer->RequireChild("Minutes"));
    secondsText_ = &RequireComponent<engine::Text>(timer->RequireChild("Seconds"));
    millisecondsText_ = &RequireComponent<engine::Text>(timer->RequireChild("Milliseconds"));
}

// The replay calls use the pointers of the previous SetVariables, because the lookup is renewed
// after them.
void TimerController::startCountdown() {
    isTiming = false;
    replayController->StartRecording();
    replayController->StartReplay(raceController->raceChallenge);
    SetVariables();
    countdownTimerObject->SetActive(true);
    // The last race's "GO" faded the text out and still stands in it: the
    // new countdown shows its first number from the first frame.
    auto* countdownText = countdownTimerObject->GetComponent<engine::Text>();
    countdownText->color.a = 1;
    countdownText->text = RaceRules::CountdownText(RaceRules::kCountdownSeconds);
    // UpdateTimer formats elapsedTime even while isTiming is false, so the clock shows the reset
    // time throughout the countdown.
    elapsedTime = 0;
    isCountingDown = true;
    countDownTimer = RaceRules::kCountdownSeconds;
    SFXController::Instance(engine()).PlayCountdownEffect();
}

void TimerController::FixedUpdate() {
    UpdateTimer();
    Countdown();
}

void TimerController::UpdateTimer() {
    if (isTiming) elapsedTime = RaceRules::NextStepTime(elapsedTime, engine().time().deltaTime);
    RaceRules::TimerTexts texts = RaceRules::FormatTimer(elapsedTime);
    minutes = texts.minutes;
    seconds = texts.seconds;
    milliseconds = texts.milliseconds;
    minutesText_->text = minutes;
    secondsText_->text = seconds;
    millisecondsText_->text = milliseconds;
}

void TimerController::Countdown() {
    if (!isCountingDown) return;
    // The step that takes countDownTimer to 0 or below still shows CountdownText, and "GO" follows
    // one step later: with 0.01 s left and a 0.02 s step, the text is first made from -0.01.
    if (countDownTimer > 0) {
        timer->SetActive(true);
        countDownTimer -= engine().time().deltaTime;
        SetText(countdownTimerObject, RaceRules::CountdownText(countDownTimer));
        return;
    }
    SetText(countdownTimerObject, "GO");
    StartRoutine(FadeOutCountdownText());
    // Clearing the flag limits this branch to one run per countdown; otherwise each step would
    // start the routines again.
    isCountingDown = false;
    isTiming = true;
    StartRoutine(DeactivateCountdown());
    raceController->StartRoutine(raceController->ActivateForfeitButton());
}

engine::Routine TimerController::DeactivateCountdown() {
    co_await engine::WaitSeconds{1};
    countdownTimerObject->SetActive(false);
}

engine::Routine TimerController::FadeOutCountdownText() {
    auto* text = countdownTimerObject->GetComponent<engine::Text>();
    const float duration = 1;
    float start = text->color.a;
    for (float passed = 0; passed < duration;) {
        co_await engine::NextFrame{};
        passed += engine().time().unscaledFrameTime;
        // With start at 1, 0.25 s passed gives alpha 0.75; the min keeps a long last frame from
        // pushing it below 0.
        text->color.a = start * (1 - std::min(passed / duration, 1.0f));
    }
}

}  // namespace Controller
