#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "cart/CartSettings.h"
#include "cart/RaceStatus.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/ObjectHandle.h"
#include "engine/Routine.h"
#include "engine/math/Vector3.h"
#include "engine/ui/Widgets.h"

namespace engine {
class AudioSource;
class Collider;
class EventTrigger;
class ParticleSystem;
class Rigidbody;
class Slider;
class WheelCollider;
struct Collision;
}  // namespace engine

namespace Controller {

class GameManager;
class SFXController;

// One axle of the cart template; element 0 of `axleInfos` is the front.
struct AxleInfo {
    engine::WheelCollider* leftWheel = nullptr;
    engine::WheelCollider* rightWheel = nullptr;
    bool steering = false;  // the cart never steers
    bool motor = false;     // both wheels get `motorTorque` each step
};

// The player's racing cart, on the root of the cart template under
// "racing_cart_root". It is pushed along z, braked, reversed and tilted by
// the player's controls (drive), boosts, picks up fuel and jumps
// (abilities), loses durability to hits and scrapes and explodes (impacts),
// and shows its state with dust, smoke and sounds (effects). The four
// concerns live in CartDrive.cpp, CartAbilities.cpp, CartImpacts.cpp and
// CartEffects.cpp; creation and controls in CartController.cpp.
class CartController : public engine::Component {
  public:
    // --- Drive ---------------------------------------------------------
    std::vector<AxleInfo> axleInfos;  // scene data of the template: [front, back]
    float motorTorque = 0;            // N·m for motor axles, chosen each step
    float bodyTorque = 0;             // N·m requested tilt: -maxBodyTorque, 0 or +maxBodyTorque
    bool isDriving = false;
    bool isBoosting = false;
    bool stopButtonPressed = false;
    bool isBraking = false;
    bool isReversing = false;
    bool leftSideButtonPressed = false;   // stop, go or boost is held
    bool rightSideButtonPressed = false;  // tilt left, tilt right or jump is held
    engine::Handle<> TireFrontLeft, TireFrontRight, TireBackLeft, TireBackRight;
    engine::Handle<engine::WheelCollider> TCFrontLeft, TCFrontRight, TCBackLeft, TCBackRight;
    const RaceTimer* timerController = nullptr;
    const RaceStatus* raceController = nullptr;

    // Announced when the cart enters the track's "FinishLine".
    engine::Event<> onFinishLineReached;
    // Announced when the cart explodes while the race clock runs.
    engine::Event<> onWrecked;
    // Announced when the explosion has burnt out, 5.1 s after it began.
    engine::Event<> onWreckEnded;
    GameManager* GAMEMANAGER = nullptr;

    // Display speed: the body's speed in m/s times `gearLength`.
    float GetCurrentSpeed() const;
    // Wheels (of the four) on the ground in this physics step.
    int GetAmountOfWheelsTouching() const;
    void ApplyTorque();
    void AlignVehicle();
    // Eases components above the speed limit toward it; each frame.
    void LimitVelocity();
    void ApplyLocalPositionToVisuals(engine::WheelCollider& wheel, engine::GameObject& tire);
    // Connects this cart to the six on-screen controls, for as long as it lives.
    void SetButtonTriggers();

    // --- Abilities -----------------------------------------------------
    float fuelLevel = 0;                 // fuel units; may dip below 0 by less than one step's burn
    bool boostsAreActive = false;        // the afterburner objects are shown
    bool boostsAreEnabled = false;       // the afterburner fires; raises the speed limit
    bool isJumpingForRecording = false;  // set by a jump; the recorder clears it
    bool isCollecting = false;           // a trigger was handled in this physics step
    int streamCondition = 0;             // airstream state for the recorder; always 0
    engine::Slider* fuelSlider = nullptr;

    void ActivateBoosts();
    void DeactivateBoosts();
    void EnableBoost();
    // Puts the flames out; the off sound only for a boost that was lit.
    void DisableBoost();
    void Jump();
    // After the finish: brakes the cart with -200 × velocity each frame.
    engine::Routine SlowCar();
    void UpdateBoost();

    // --- Impacts -------------------------------------------------------
    float currentDurability = 0;  // durability points left; may go below 0
    bool isDestroyed = false;
    std::optional<engine::Vector3> destroyedPosition;  // world, where it exploded; none before
    bool isStuck = false;                              // inside a "PlayerTrap" zone
    std::optional<engine::RoutineHandle> collisionExplosionTimer;  // set while a scrape timer runs
    int durabilityStartWarning = 4000;
    float durabilityMaxSmokeAlpha = 0.5f;
    bool isSmoking = false;
    float minCollisionParticlesSize = 0.5f, maxCollisionParticlesSize = 4;
    float minSlideParticleSizeMin = 0.75f, minSlideParticleSizeMax = 2;
    float maxSlideParticleSizeMin = 2, maxSlideParticleSizeMax = 4.5f;
    std::string collisionParticlesTemplate;  // template names; their children are particle systems
    std::string slideParticlesTemplate;
    // Made during the race; the reset destroys them.
    std::vector<engine::Handle<>> objectsToDestroy;
    float jumpTimer = 0;  // seconds with no wheel down

    engine::Routine Explode();
    engine::Routine CollisionExplosion();
    void EnableExplosion();
    void DisableExplosion();
    void UpdateDurabilitySmoke();
    void CalculateLandEffect();
    void UpdateParticleLocation(engine::Vector3 position);
    void DisableSlideParticles();
    // Back to the start state for a new race, levels kept.
    void Steralize();

    // --- Effects -------------------------------------------------------
    engine::Color particleColor{0, 0, 0, 0};
    bool frontTireParticlesActive = false;
    bool backTireParticlesActive = false;

    void SetParticleColor();
    void UpdateTireParticles();
    void CalculateEngineSound();
    void UpdateTireSounds();
    void EnableFrontTireParticles();
    void DisableFrontTireParticles();
    void EnableBackTireParticles();
    void DisableBackTireParticles();

    // --- Engine hooks --------------------------------------------------
    void Awake() override;
    void FixedUpdate() override;
    void Update() override;
    // A cart switched off or destroyed leaves no control lit by its keys.
    void OnDisable() override { ShowHeldKeys(false); }
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnCollisionStay(const engine::Collision& collision) override;
    void OnCollisionExit(const engine::Collision& collision) override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    // The tuning this cart was made with, from the levels of the player's
    // configuration when it woke.
    const CartSettings& settings() const { return settings_; }
    engine::Rigidbody* rigidBody() const { return rigidBody_; }
    // The four wheel colliders in the order front-left, front-right,
    // back-left, back-right; gone ones read as nullptr.
    std::array<engine::WheelCollider*, 4> wheels() const;
    bool IsLandingTimerRunning() const { return isLandingTimerRunning_; }
    // The cart has entered the "FinishLine" trigger since its last reset.
    bool hasReachedFinishLine() const { return hasReachedFinishLine_; }

  private:
    enum class Control { Stop, Go, Boost, Left, Right, JumpControl };
    static bool IsLeftGroup(Control control);
    // An on-screen control, through its group's held flag.
    void Press(Control control);
    void Release(Control control);
    // The keys, each held on its own.
    void ReadKeys();
    void PressKey(Control control);
    void ReleaseKey(Control control);
    void ApplyPress(Control control, bool fromKey);
    void ApplyRelease(Control control);
    void FindTires();
    void FindWheelColliders();
    bool AreTiresAndWheelsThere() const;
    void SetBrakes(float torque);
    void SetAfterburnerChildrenActive(bool active);
    void TakeFuel(engine::Collider& pickup, float amount);
    void Impact(const engine::Collision& collision);
    void Scrape(const engine::Collision& collision);
    engine::Routine LandingTimer();
    bool IsCountingDown() const;
    bool IsTiming() const;
    bool IsAwaitingStart() const;
    // Before "GO" (awaiting the start or counting down) the cart stands at
    // the start line: braked, locked along z, and no control drives, tilts,
    // boosts or jumps it.
    bool IsHeldAtStart() const { return IsAwaitingStart() || IsCountingDown(); }
    // The player's race has ended (after "GO", the clock stopped): the
    // race's sound loops stay off from then on.
    bool IsRaceOver() const;
    // The boost's loop takes over from its start sound.
    engine::Routine StartBoostLoopSoon();
    SFXController& sfx();

    CartSettings settings_;
    engine::Rigidbody* rigidBody_ = nullptr;
    SFXController* sfx_ = nullptr;  // the one sound service, for the whole run
    engine::Handle<engine::ParticleSystem> durabilitySmoke_;
    engine::Handle<> slideParticles_;
    bool isLandingTimerRunning_ = false;
    bool hasReachedFinishLine_ = false;
    engine::RoutineHandle landingTimer_;
    float engineLoad_ = 0;  // the engine's work, eased (CartRules::EngineLoad)
    engine::AudioSource* surfaceLoop_ = nullptr;  // the current planet's, if any
    void UpdateEngineTone();
    void UpdateSurfaceSounds();
    // The largest grip asked of a grounded wheel, as a share of what it has.
    float GreatestWheelSlip() const;
    std::vector<Control> heldKeys_;  // the control keys held, in the order they went down
    // The six on-screen controls, in Control order: each looks held while its key holds it.
    std::array<engine::Button*, 6> controlButtons_{};
    void ShowHeldKeys(bool keysCount);
};

}  // namespace Controller
