#pragma once

#include <memory>
#include <string>

#include "cart/RaceStatus.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Routine.h"

namespace engine {
class Text;
}

namespace Controller {

class GameManager;
class RaceController;
class ReplayController;
struct Track;

// Counts the player into the race ("3", "2", "1", "GO"), then runs the race
// clock and shows it. On "RacingEventSystem" with RaceController and
// ReplayController. `isTiming` is the race's running flag for everyone
// else: the cart, the recorder and the race's own per-step checks read it.
//
// The clock moves in the physics step, never per frame, so a race lasts the
// same number of steps on every machine.
class TimerController : public engine::Component, public RaceTimer {
  public:
    GameManager* GAMEMANAGER = nullptr;
    engine::GameObject* Canvas = nullptr;       // "RacingCanvas"
    engine::GameObject* EventSystem = nullptr;  // "RacingEventSystem"
    std::shared_ptr<Track> currentTrack;        // at the last SetVariables
    engine::GameObject* timer = nullptr;  // "Timer", with "Minutes", "Seconds", "Milliseconds"
    float countDownTimer = 3;             // seconds of countdown left
    bool isCountingDown = false;
    bool isTiming = false;
    float elapsedTime = 0;  // race time, s; kept after the finish for the result
    std::string minutes, seconds, milliseconds;          // the texts of the last step
    engine::GameObject* unpausedUI = nullptr;            // tagged "UnpausedUI"
    engine::GameObject* countdownTimerObject = nullptr;  // "Countdown"
    RaceController* raceController = nullptr;
    ReplayController* replayController = nullptr;

    void Awake() override;
    // Each step: the clock first, then the countdown.
    void FixedUpdate() override;

    // Looks every reference up again.
    void SetVariables();
    // The start button pressed: recording (and the challenger's playback,
    // with a challenge) starts with the countdown.
    void startCountdown();
    void ResetElapsedTime() { elapsedTime = 0; }
    void SetIsTiming(bool timing) { isTiming = timing; }
    float GetElapsedTime() const override { return elapsedTime; }
    bool IsCountingDown() const override { return isCountingDown; }
    bool IsTiming() const override { return isTiming; }
    const std::string& GetMinutes() const { return minutes; }
    const std::string& GetSeconds() const { return seconds; }
    const std::string& GetMilliseconds() const { return milliseconds; }
    // Hides the countdown a second after "GO".
    engine::Routine DeactivateCountdown();

  private:
    void UpdateTimer();
    void Countdown();
    // "GO" fades out over a second of frame time.
    engine::Routine FadeOutCountdownText();

    engine::Text* minutesText_ = nullptr;
    engine::Text* secondsText_ = nullptr;
    engine::Text* millisecondsText_ = nullptr;
};

}  // namespace Controller
