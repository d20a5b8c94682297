// The cart's effects: dust in the planet's colour, the engine and tire
// sounds.
#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "audio/SFXController.h"
#include "cart/CartController.h"
#include "cart/CartParticles.h"
#include "cart/CartRules.h"
#include "core/GameManager.h"
#include "engine/Engine.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"

namespace Controller {

namespace {
// The order matters: a planet's index here is also its index in GAMEMANAGER->planetParticleColors.
// "MARS", for example, is at 4 and takes colour 4, so reordering one list without the other gives
// planets the wrong dust.
constexpr std::array<std::string_view, 6> kPlanetSlots = {"ICE",    "SAND", "MOON",
                                                          "POISON", "MARS", "RING"};

// Emission is switched on here because StopDust leaves it off; playing the system alone would not
// bring the dust back.
void StartDust(engine::Engine& e, const char* tag, engine::Color color) {
    ForEachParticleSystemTagged(e, tag, [color](engine::ParticleSystem& p) {
        p.emission.enabled = true;
        p.startColor = color;
        PlayFromStart(p);
    });
}

// Only emission is turned off; the system is neither stopped nor rewound, which is left to the
// next StartDust.
void StopDust(engine::Engine& e, const char* tag) {
    ForEachParticleSystemTagged(e, tag,
                                [](engine::ParticleSystem& p) { p.emission.enabled = false; });
}
}  // namespace

// With no current planet both the colour and the surface loop stay as they were. The loop is
// looked up before the slot search, so a planet outside kPlanetSlots still gets that lookup and
// merely keeps the previous dust colour.
void CartController::SetParticleColor() {
    const auto planet = GAMEMANAGER->GetCurrentPlanet();
    if (!planet) return;
    surfaceLoop_ = sfx().SurfaceLoop(planet->planetId);
    for (size_t slot = 0; slot < kPlanetSlots.size(); ++slot) {
        if (planet->planetId != kPlanetSlots[slot]) continue;
        // The colour list is filled elsewhere and may be shorter than the slot table; a slot past
        // its end keeps the old colour instead of reading out of bounds.
        if (slot < GAMEMANAGER->planetParticleColors.size()) {
            const auto& c = GAMEMANAGER->planetParticleColors[slot];
            particleColor = {c[0], c[1], c[2], c[3]};
        }
        return;
    }
}

// Runs on every physics step, for a destroyed cart too. An axle dusts only with both its wheels
// grounded, and its left wheel's rpm stands for the pair: at 600 rpm it dusts by itself, at 300
// only in a skid. A missing wheel counts as off the ground and at 0 rpm.
void CartController::UpdateTireParticles() {
    const bool skid = CartRules::IsSkidding(GetCurrentSpeed(), isBraking, rigidBody_->velocity().z);
    auto down = [](const engine::Handle<engine::WheelCollider>& w) { return w && w->isGrounded(); };
    auto rpm = [](const engine::Handle<engine::WheelCollider>& w) { return w ? w->rpm() : 0.0f; };
    const bool front =
        CartRules::AxleDusts(down(TCFrontLeft), down(TCFrontRight), rpm(TCFrontLeft), skid);
    const bool back =
        CartRules::AxleDusts(down(TCBackLeft), down(TCBackRight), rpm(TCBackLeft), skid);
    front ? EnableFrontTireParticles() : DisableFrontTireParticles();
    back ? EnableBackTireParticles() : DisableBackTireParticles();
    SFXController& sound = sfx();
    if (front || back) {
        // Past the finish the loop is no longer started, but the branch below can still stop one
        // that is running.
        if (!IsRaceOver()) sound.StartTireParticleLoop();
    } else {
        sound.StopTireParticleLoop();
    }
}

// The flag makes this act only on the change from off to on. Without it each physics step would
// rewind the dust to its beginning. It also means a new particleColor shows only the next time the
// dust starts.
void CartController::EnableFrontTireParticles() {
    if (frontTireParticlesActive) return;
    frontTireParticlesActive = true;
    StartDust(engine(), "RacingFrontTireParticle", particleColor);
}

void CartController::DisableFrontTireParticles() {
    if (!frontTireParticlesActive) return;
    frontTireParticlesActive = false;
    StopDust(engine(), "RacingFrontTireParticle");
}

void CartController::EnableBackTireParticles() {
    if (backTireParticlesActive) return;
    backTireParticlesActive = true;
    StartDust(engine(), "RacingBackTireParticle", particleColor);
}

void CartController::DisableBackTireParticles() {
    if (!backTireParticlesActive) return;
    backTireParticlesActive = false;
    StopDust(engine(), "RacingBackTireParticle");
}

// The loop's own volume and pitch hold the state between steps, so a change made elsewhere, such
// as the cut in LandingTimer, is eased away from here and not overwritten at once.
void CartController::CalculateEngineSound() {
    engine::AudioSource& loop = *sfx().EngineActiveLoop;
    const CartRules::EngineSound eased = CartRules::EaseEngineSound(
        {loop.volume, loop.pitch}, isDriving, engine::Time::fixedDeltaTime);
    loop.volume = eased.volume;
    loop.pitch = eased.pitch;
    UpdateEngineTone();
}

void CartController::UpdateEngineTone() {
    // The load eases in over about a fifth of a second, so a tap of the
    // accelerator blips rather than clicks.
    constexpr float kLoadRate = 5;  // of the difference a second
    engineLoad_ = CartRules::Ease(engineLoad_, CartRules::EngineLoad(isDriving, isBoosting),
                                  kLoadRate, engine::Time::fixedDeltaTime);
    // The speed share can pass 1 while a boost raises the speed limit; EngineToneFor clamps it.
    const CartRules::EngineTone tone =
        CartRules::EngineToneFor(GetCurrentSpeed() / settings_.maxSpeed, engineLoad_);
    SFXController& sound = sfx();
    // Both loops need the same pitch, since they are two timbres of one note and only their
    // volumes shift between dark and bright.
    sound.EngineToneLoop->pitch = sound.EngineToneBrightLoop->pitch = tone.pitch;
    sound.EngineToneLoop->volume = tone.darkVolume;
    sound.EngineToneBrightLoop->volume = tone.brightVolume;
}

void CartController::UpdateTireSounds() {
    SFXController& sound = sfx();
    if (!sound.tireLoop->isPlaying() && !IsRaceOver()) sound.StartTireLoop();
    // The volume follows speed even after the finish, so a loop still playing fades as the cart
    // rolls out, and it drops to 0 when no wheel touches.
    sound.tireLoop->volume = CartRules::TireLoopVolume(GetCurrentSpeed(), settings_.maxSpeed,
                                                       GetAmountOfWheelsTouching());
    UpdateSurfaceSounds();
}

// The loops keep playing while silent; leaving the ground sets their volume to 0 instead of
// stopping them. surfaceLoop_ comes from SetParticleColor and may be null, hence the checks.
void CartController::UpdateSurfaceSounds() {
    SFXController& sound = sfx();
    const int touching = GetAmountOfWheelsTouching();
    if (!IsRaceOver()) {
        if (surfaceLoop_ && !surfaceLoop_->isPlaying()) surfaceLoop_->Play();
        if (!sound.tireSkidLoop->isPlaying()) sound.tireSkidLoop->Play();
    }
    if (surfaceLoop_) {
        const CartRules::SurfaceSound surface =
            CartRules::SurfaceSoundFor(GetCurrentSpeed() / settings_.maxSpeed, touching);
        surfaceLoop_->volume = surface.volume;
        surfaceLoop_->pitch = surface.pitch;
    }
    sound.tireSkidLoop->volume = CartRules::SkidVolume(GreatestWheelSlip(), touching);
}

// Takes the largest slip of any grounded wheel, forward or sideways, with the sign dropped: a
// forward slip of -0.45 beside a sideways 0.2 gives 0.45. With no wheel on the ground the result
// is 0.
float CartController::GreatestWheelSlip() const {
    float slip = 0;
    for (const engine::WheelCollider* wheel : wheels()) {
        if (!wheel) continue;
        if (const auto hit = wheel->GetGroundHit()) {
            slip = std::max({slip, std::abs(hit->forwardSlip), std::abs(hit->sidewaysSlip)});
        }
    }
    return slip;
}

}  // namespace Controller
