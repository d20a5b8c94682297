// The challenger's cart effects driven by the playback: boost flames, jump
// particles, durability smoke, tire dust and the airstream trails.
#include <algorithm>

#include "cart/CartController.h"
#include "cart/CartParticles.h"
#include "cart/Flame.h"
#include "cart/FlameLight.h"
#include "core/GameManager.h"
#include "engine/Engine.h"
#include "engine/effects/ParticleTrail.h"
#include "replay/playback/ChallengerPlanetColor.h"
#include "replay/playback/ChallengerTire.h"
#include "replay/playback/ReplayController.h"

namespace Controller {

namespace {
// Share of the challenger's top speed from which its tires dust.
constexpr float kTireParticleSpeedRatio = 0.2f;

void SetEmission(engine::ParticleSystem& p, bool on) { p.emission.enabled = on; }

// A holder without that child, or a child without a trail, is skipped silently.
void SetTrailPlaying(engine::GameObject& holder, const char* name, bool playing) {
    engine::GameObject* child = holder.FindChild(name);
    auto* trail = child ? child->GetComponent<engine::ParticleTrail>() : nullptr;
    if (!trail) return;
    if (playing) {
        trail->Play();
    } else {
        trail->Pause();
    }
}
}  // namespace

// StartReplay calls this before the first sample is shown, because SetTireParticles copies
// particleColor at the moment it switches the dust on. A later change would show only at the next
// switch-on.
void ReplayController::SetReplayParticleColor() {
    if (GAMEMANAGER) SetPlanetParticleColor(*GAMEMANAGER, particleColor);
}

// The flames are the direct children of the tagged object; without that object the list is empty
// and the callers' loops do nothing. The pointers are not owned, so use the list at once and do
// not keep it.
std::vector<engine::GameObject*> ReplayController::ChallengerAfterburnerFlames() const {
    std::vector<engine::GameObject*> flames;
    if (engine::GameObject* afterburner = engine().FindWithTag("RacingChallengerAfterburner")) {
        for (const auto& child : afterburner->children()) flames.push_back(child.get());
    }
    return flames;
}

// ShowSample calls this for every sample that boosts, and the flag lets only the first call of a
// burn through. A flame is made active before its Flame and FlameLight are started, since an empty
// tank may have hidden it.
void ReplayController::EnableChallengerBoost() {
    if (ChallengerIsBoostingCondition) return;
    for (engine::GameObject* flame : ChallengerAfterburnerFlames()) {
        flame->SetActive(true);
        if (auto* f = flame->GetComponent<Flame>()) f->Activate();
        if (auto* light = flame->GetComponent<FlameLight>()) light->Activate();
    }
    ChallengerIsBoostingCondition = true;
}

// Does its work only on the change from on to off; further calls return at the flag.
void ReplayController::DisableChallengerBoost() {
    if (!ChallengerIsBoostingCondition) return;
    for (engine::GameObject* flame : ChallengerAfterburnerFlames()) {
        if (auto* f = flame->GetComponent<Flame>()) f->Deactivate();
        if (auto* light = flame->GetComponent<FlameLight>()) light->Deactivate();
        // An empty tank hides the flames; a released boost only shrinks them.
        if (ChallengerFuelHasRunOut()) flame->SetActive(false);
    }
    ChallengerIsBoostingCondition = false;
}

// Hides the flames whatever the boost flag says and leaves that flag unchanged. The explosion uses
// it to remove them at once.
void ReplayController::DeactivateChallengerBoost() {
    for (engine::GameObject* flame : ChallengerAfterburnerFlames()) flame->SetActive(false);
}

// RecordSample writes 2 for an empty tank. A frame outside the list counts as not empty, so the
// flames are then shrunk but not hidden.
bool ReplayController::ChallengerFuelHasRunOut() const {
    return currentFrame >= 0 && currentFrame < static_cast<int>(challengerBoostConditions.size()) &&
           challengerBoostConditions[static_cast<size_t>(currentFrame)] == 2;
}

void ReplayController::ChallengerJump() {
    ForEachParticleSystemTagged(engine(), "ChallengerJump", [](engine::ParticleSystem& p) {
        SetEmission(p, true);
        PlayFromStart(p);
    });
}

void ReplayController::EnableChallengerExplosion() {
    ForEachParticleSystemTagged(engine(), "ChallengerExplosion", [](engine::ParticleSystem& p) {
        SetEmission(p, true);
        PlayFromStart(p);
    });
}

void ReplayController::DisableChallengerExplosion() {
    ForEachParticleSystemTagged(engine(), "ChallengerExplosion",
                                [](engine::ParticleSystem& p) { SetEmission(p, false); });
}

// The same threshold and opacity as the player's smoke; once lit it burns
// until the next playback starts.
void ReplayController::UpdateChallengerDurabilitySmoke() {
    // FixedUpdate calls this after PlaybackStep, so currentFrame has already moved on to the
    // sample after the one just shown.
    if (currentFrame < 0 || currentFrame >= static_cast<int>(challengerDurabilityConditions.size()))
        return;
    CartController* cart = GAMEMANAGER ? GAMEMANAGER->GetCartController() : nullptr;
    if (!cart) return;
    const float d = challengerDurabilityConditions[static_cast<size_t>(currentFrame)];
    const float w = static_cast<float>(cart->durabilityStartWarning);
    if (d > w) return;
    engine::GameObject* object = engine().FindWithTag("RacingChallengerDurabilitySmoke");
    auto* smoke = object ? object->GetComponent<engine::ParticleSystem>() : nullptr;
    if (!smoke) return;
    // Opacity grows as durability falls below the warning level. With a warning level of 50,
    // durability 50 gives 0 and 20 gives 1 - 0.4 = 0.6 of the maximum alpha; the cap holds it at
    // the maximum when durability drops below 0.
    smoke->startColor.a = std::min(1 - d / w, 1.0f) * cart->durabilityMaxSmokeAlpha;
    // The opacity follows each step, but the system is started only once; restarting it every step
    // would keep throwing it back to its beginning.
    if (!isSmoking) {
        PlayFromStart(*smoke);
        isSmoking = true;
    }
}

void ReplayController::DisableChallengerDurabilitySmoke() {
    engine::GameObject* object = engine().FindWithTag("RacingChallengerDurabilitySmoke");
    if (auto* smoke = object ? object->GetComponent<engine::ParticleSystem>() : nullptr) {
        smoke->Pause();
    }
}

// Front and back are judged separately, and a pair dusts only while both of its tires touch the
// track. If one of the four contacts is missing, no dust is switched on or off here.
void ReplayController::UpdateTireParticles() {
    if (!TCFrontLeft || !TCFrontRight || !TCBackLeft || !TCBackRight) return;
    // Both values are display speeds. With a top speed of 200 the dust starts at about 40, which
    // is roughly 13.3 m/s at a gearLength of 3.
    const bool fastEnough = GetCurrentSpeed() / maxSpeed >= kTireParticleSpeedRatio;
    if (TCFrontLeft->isGrounded && TCFrontRight->isGrounded && fastEnough) {
        EnableFrontTireParticles();
    } else {
        DisableFrontTireParticles();
    }
    if (TCBackLeft->isGrounded && TCBackRight->isGrounded && fastEnough) {
        EnableBackTireParticles();
    } else {
        DisableBackTireParticles();
    }
}

// Called every physics step, so it acts only when the state changes; otherwise the dust would
// restart each step. `active` must be the flag that belongs to `tag`, or the two get out of step.
void ReplayController::SetTireParticles(const char* tag, bool& active, bool on) {
    if (active == on) return;
    active = on;
    const engine::Color color = particleColor;
    ForEachParticleSystemTagged(engine(), tag, [&](engine::ParticleSystem& p) {
        SetEmission(p, on);
        if (!on) return;
        p.startColor = color;
        PlayFromStart(p);
    });
}

void ReplayController::EnableFrontTireParticles() {
    SetTireParticles("RacingChallengerFrontTireParticle", frontTireParticlesActive, true);
}

void ReplayController::DisableFrontTireParticles() {
    SetTireParticles("RacingChallengerFrontTireParticle", frontTireParticlesActive, false);
}

void ReplayController::EnableBackTireParticles() {
    SetTireParticles("RacingChallengerBackTireParticle", backTireParticlesActive, true);
}

void ReplayController::DisableBackTireParticles() {
    SetTireParticles("RacingChallengerBackTireParticle", backTireParticlesActive, false);
}

// Not called by the playback: recorded airstream conditions are kept but
// never shown on the challenger.
void ReplayController::UpdateAirstream(int streamCondition) {
    engine::GameObject* airstream = engine().FindWithTag("ChallengerAirstream");
    if (!airstream) return;
    // Condition 1 plays the normal trail and 2 the fast one; another value, such as the 0 from
    // DisableAirstream, pauses both.
    for (const auto& child : airstream->children()) {
        SetTrailPlaying(*child, "Control", streamCondition == 1);
        SetTrailPlaying(*child, "ControlFast", streamCondition == 2);
    }
}

void ReplayController::DisableAirstream() { UpdateAirstream(0); }

}  // namespace Controller
