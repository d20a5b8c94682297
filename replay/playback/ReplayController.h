#pragma once

#include <optional>
#include <random>
#include <vector>

#include "cart/RaceStatus.h"
#include "core/CatalogueRecords.h"
#include "engine/Component.h"
#include "engine/ObjectHandle.h"
#include "engine/Routine.h"
#include "engine/math/Vector3.h"
#include "engine/ui/Widgets.h"
#include "replay/ArrayText.h"
#include "replay/Replay.h"

namespace engine {
class ParticleSystem;
}

namespace Controller {

class ChallengerTire;
class GameManager;

// Records the player's drive and plays back the challenger's, one sample
// per physics step, on "RacingEventSystem" next to RaceController and
// TimerController. Both start with the countdown, so every replay begins
// with 3 s of the cart standing at the start line.
//
// The challenger's cart does not drive: each step it is put where the
// recorded cart was. Only its contact effects and its explosion use physics.
class ReplayController : public engine::Component {
  public:
    ReplayController();

    GameManager* GAMEMANAGER = nullptr;
    const RaceTimer* timerController = nullptr;  // the race timer, read at the end of a recording
    const RaceStatus* raceController = nullptr;

    // Recording. `recordingReplay` is none from StartRecording until SaveReplay.
    std::optional<Replay> recordingReplay;
    std::vector<engine::Vector3> recordingRootPositions;
    std::vector<engine::Vector3> recordingRootRotations;
    std::vector<Replay::WheelPositionSample> recordingWheelPositions;
    float previousXRotation = 0;  // part of the controller's state; no operation reads it
    std::vector<Replay::WheelXRotationSample> recordingWheelXRotations;
    engine::Handle<> recordingFrontLeftWheel, recordingFrontRightWheel, recordingBackLeftWheel,
        recordingBackRightWheel;
    std::vector<float> recordingDurabilityConditions;
    std::vector<int> recordingBoostConditions;
    std::vector<int> recordingStreamConditions;
    std::vector<bool> recordingJumpConditions;
    // The profile's own configuration object, not a copy.
    ConfigurationRef recordingConfiguration;

    // Playback.
    std::optional<Replay> challengerReplay;
    engine::Handle<> challenger_cart_root;  // "challenger_cart_root(Clone)"
    engine::Handle<> challengerFrontLeftWheel, challengerFrontRightWheel, challengerBackLeftWheel,
        challengerBackRightWheel;
    // The ground contacts of those tires, for the tire dust.
    engine::Handle<ChallengerTire> TCFrontLeft, TCFrontRight, TCBackLeft, TCBackRight;
    bool frontTireParticlesActive = false;
    bool backTireParticlesActive = false;
    FloatArray2D challengerRootPositions;    // [n, 3], world, already in the challenger's lane
    FloatArray2D challengerRootRotations;    // [n, 3], local Euler angles, degrees
    FloatArray3D challengerWheelPositions;   // [n, 4, 3], world
    FloatArray2D challengerWheelXRotations;  // [n, 4], degrees
    std::vector<float> challengerDurabilityConditions;
    std::vector<int> challengerBoostConditions;
    std::vector<int> challengerStreamConditions;  // decoded, never shown
    std::vector<bool> challengerJumpConditions;
    std::vector<engine::ParticleSystem*> ChallengerBoosts;  // part of the state; nothing fills it
    bool ChallengerIsBoostingCondition = false;             // the challenger's boost flames are on
    bool ChallengerIsDestroyed = false;           // cleared by StartReplay; nothing reads it
    float ChallengerMaxDurability = 0;            // first durability sample; nothing reads it
    bool isSmoking = false;                       // the challenger's durability smoke plays
    engine::Vector3 ChallengerDestroyedPosition;  // part of the state; no operation uses it

    bool isRecording = false;
    bool isPlaying = false;
    int currentFrame = 0;         // index of the next sample to show
    int gearLength = 0;           // m/s to display speed; 3 from construction
    float maxSpeed = 200;         // display speed; per playback the challenger's engine top speed
    static std::mt19937& rand();  // one per process; nothing draws from it
    engine::Color particleColor{0, 0, 0, 0};  // tire dust colour of the current planet

    void OnEnable() override;
    // Records one sample, then plays one sample, every physics step.
    void FixedUpdate() override;

    // Called by the countdown's start: samples the player's cart from the
    // next physics step on. A boss race records nothing.
    void StartRecording();
    // Timed sequence started by the finish: 3 s more of driving past the
    // line (none for an exploded cart), then the replay is built.
    engine::Routine EndRecording();
    void SaveReplay();
    // The replay of the last finished recording; none from StartRecording
    // until then, and after a boss race.
    const std::optional<Replay>& GetReplay() const { return recordingReplay; }

    // Called by the countdown's start with the race's challenge (none for a
    // race alone): decodes the challenger's replay when its cart is active.
    void StartReplay(const PlayerChallengeRef& challenge);
    // Each race set-up: what an earlier race left playing or recording stops
    // and is forgotten, so nothing of it reaches the new race's carts.
    void ClearPlaybackAndRecording();
    // The replay ran out without an explosion: freeze the cart.
    void EndReplay();
    engine::Routine ExplodeChallenger();
    // Looks the challenger's cart root and tires up again.
    void ResetChallengerCartRoot();

    // z of the challenger's last recorded root position.
    float GetDestroyedZPosition() const;
    // Velocity of the shown sample from the previous one, m/s; zero for the
    // first five samples, so early contacts show no effects.
    engine::Vector3 GetCurrentChallengerVelocity() const;
    // Display speed of that velocity.
    float GetCurrentSpeed() const;

    // Read by the race (and the automation driver).
    bool IsRecording() const { return isRecording; }
    bool IsPlaying() const { return isPlaying; }
    int CurrentFrame() const { return currentFrame; }

    // Effects of the challenger's cart.
    void SetReplayParticleColor();
    void EnableChallengerBoost();
    void DisableChallengerBoost();
    void DeactivateChallengerBoost();
    // The boost sample of the next frame says the fuel is empty.
    bool ChallengerFuelHasRunOut() const;
    void ChallengerJump();
    void EnableChallengerExplosion();
    void DisableChallengerExplosion();
    void UpdateChallengerDurabilitySmoke();
    void DisableChallengerDurabilitySmoke();
    void UpdateTireParticles();
    void EnableFrontTireParticles();
    void DisableFrontTireParticles();
    void EnableBackTireParticles();
    void DisableBackTireParticles();
    void UpdateAirstream(int streamCondition);
    void DisableAirstream();

  private:
    void RecordSample();
    int SampleCount() const;
    void PlaybackStep();
    void ShowSample(int f);
    void FindChallengerTires();
    std::vector<engine::GameObject*> ChallengerAfterburnerFlames() const;
    void SetTireParticles(const char* tag, bool& active, bool on);
};

}  // namespace Controller
