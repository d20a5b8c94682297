// The cart's abilities: the afterburner and its fuel, fuel pick-ups, the
// jump and the slow-down after the finish.
#include "audio/SFXController.h"
#include "cart/CartController.h"
#include "cart/CartParticles.h"
#include "cart/CartRules.h"
#include "cart/Flame.h"
#include "cart/FlameLight.h"
#include "engine/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace Controller {

namespace {
constexpr float kSmallFuel = 125;
constexpr float kLargeFuel = 250;

// The visible parts of the afterburner: the children of the object the race
// set-up tagged.
template <class Visit>
void ForEachAfterburnerPart(engine::Engine& e, Visit visit) {
    engine::GameObject* afterburner = e.FindWithTag("RacingAfterburner");
    if (!afterburner) return;
    for (const auto& child : afterburner->children()) visit(*child);
}

void LightFlames(engine::Engine& e, bool lit) {
    ForEachAfterburnerPart(e, [lit](engine::GameObject& part) {
        if (auto* flame = part.GetComponent<Flame>()) lit ? flame->Activate() : flame->Deactivate();
        if (auto* light = part.GetComponent<FlameLight>())
            lit ? light->Activate() : light->Deactivate();
    });
}
}  // namespace

void CartController::SetAfterburnerChildrenActive(bool active) {
    ForEachAfterburnerPart(engine(),
                           [active](engine::GameObject& part) { part.SetActive(active); });
}

void CartController::ActivateBoosts() {
    SetAfterburnerChildrenActive(true);
    boostsAreActive = true;
}

void CartController::DeactivateBoosts() {
    SetAfterburnerChildrenActive(false);
    SFXController& sound = sfx();
    sound.StopBoostActiveLoop();
    sound.StopBoostIdleLoop();
    sound.PlayBoostOffEffect();
    boostsAreActive = false;
}

void CartController::EnableBoost() {
    if (!IsRaceOver()) {
        sfx().PlayBoostStartEffect();
        StartRoutine(StartBoostLoopSoon());
    }
    LightFlames(engine(), true);
    boostsAreEnabled = true;
}

engine::Routine CartController::StartBoostLoopSoon() {
    // The start sound plays first; the loop takes over when it has faded,
    // unless the boost or the race is over by then.
    co_await engine::WaitSeconds{0.45};
    if (boostsAreEnabled && !IsRaceOver()) sfx().StartBoostActiveLoop();
}

void CartController::DisableBoost() {
    SFXController& sound = sfx();
    // The off sound ends a boost; the finish line turns off one that was never lit.
    if (boostsAreEnabled) sound.PlayBoostOffEffect();
    if (!IsRaceOver()) sound.StartBoostIdleLoop();
    LightFlames(engine(), false);
    boostsAreEnabled = false;
}

void CartController::UpdateBoost() {
    if (fuelLevel <= 0) {
        if (boostsAreActive) DeactivateBoosts();
        if (boostsAreEnabled) DisableBoost();
        SFXController& sound = sfx();
        if (sound.boostActiveLoop->isPlaying() || sound.boostIdleLoop->isPlaying()) {
            sound.StopBoostActiveLoop();
            sound.StopBoostIdleLoop();
        }
        return;
    }
    if (!boostsAreActive) ActivateBoosts();
    // Before the start button the race has not begun: a held boost waits.
    if (isBoosting && !IsAwaitingStart()) {
        const CartRules::BoostBurn burn =
            CartRules::BurnBoost(settings_.boostForce, IsCountingDown());
        fuelLevel -= burn.fuel;
        rigidBody_->AddRelativeForce({0, 0, burn.push});
        fuelSlider->SetValue(fuelLevel / settings_.maxFuelLevel);
        if (!boostsAreEnabled) EnableBoost();
    } else if (boostsAreEnabled) {
        DisableBoost();
    }
}

void CartController::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& zone = other.gameObject();
    if (zone.CompareTag("PlayerTrap")) isStuck = true;
    if (zone.CompareTag("FinishLine")) {
        hasReachedFinishLine_ = true;
        onFinishLineReached.Invoke();
    }
    if (isCollecting) return;
    if (zone.CompareTag("FuelSmall")) TakeFuel(other, kSmallFuel);
    if (zone.CompareTag("FuelLarge")) TakeFuel(other, kLargeFuel);
    // One trigger per physics step, whatever it was: two pick-ups touched
    // together give fuel once.
    isCollecting = true;
}

void CartController::OnTriggerExit(engine::Collider& other) {
    if (other.gameObject().CompareTag("PlayerTrap")) isStuck = false;
}

void CartController::TakeFuel(engine::Collider& pickup, float amount) {
    SFXController& sound = sfx();
    const CartRules::FuelPickup result =
        CartRules::PickUpFuel(fuelLevel, amount, settings_.maxFuelLevel);
    if (result.relightsAfterburner) {
        sound.PlayBoostOnEffect();
        SetAfterburnerChildrenActive(true);
    }
    if (result.isConsumed) {
        engine().Destroy(pickup.gameObject());
        sound.PlayBoostPickupEffect();
    }
    fuelLevel = result.fuelLevel;
    fuelSlider->SetValue(fuelLevel / settings_.maxFuelLevel);
}

void CartController::Jump() {
    if (IsHeldAtStart() || !CartRules::CanJump(GetAmountOfWheelsTouching())) return;
    isJumpingForRecording = true;
    ForEachParticleSystemTagged(engine(), "Jump", [](engine::ParticleSystem& p) {
        p.emission.enabled = true;
        PlayFromStart(p);
    });
    rigidBody_->AddForce({0, settings_.maxJumpForce, 0}, engine::ForceMode::VelocityChange);
    sfx().PlayJumpEffect();
}

engine::Routine CartController::SlowCar() {
    co_await engine::WaitSeconds{0.5};
    while (rigidBody_->velocity().z > 0) {
        rigidBody_->AddForce(rigidBody_->velocity() * -200.0f);
        co_await engine::NextFrame{};
    }
}

}  // namespace Controller
