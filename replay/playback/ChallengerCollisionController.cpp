/*
 * Shows impact and slide particles where the replayed cart touches the track. Start looks up the
 * game manager and the replay controller; the latter supplies the speed that scales both effects.
 * Entering a collision may spawn an impact burst, staying in it creates and then updates one slide
 * particle object, and leaving it ends the slide. The handle to that object tells whether a slide
 * is under way.
 */
#include "replay/playback/ChallengerCollisionController.h"

#include <algorithm>

#include "cart/CartController.h"
#include "cart/CartParticles.h"
#include "core/GameManager.h"
#include "core/SceneObjectNames.h"
#include "engine/Engine.h"
#include "replay/playback/ChallengerPlanetColor.h"
#include "replay/playback/ReplayController.h"

namespace Controller {

namespace {
// Impacts weaker than this show nothing.
constexpr float kMinImpactIntensity = 100;
// Intensity at which impact particles reach their largest size.
constexpr float kFullImpactIntensity = 3000;
// Display speed at which slide particles reach their largest sizes.
constexpr float kFullSlideSpeed = 55;
// Slide particles jump to the contact once it is this far away, m.
constexpr float kSlideFollowDistance = 1;

// The object is tested first because a collision may carry none.
bool IsTrack(const engine::Collision& c) {
    return c.gameObject && c.gameObject->CompareTag("Track");
}
}  // namespace

// Either lookup may find nothing; the pointers are then tested before each use.
void ChallengerCollisionController::Start() {
    if (engine::GameObject* manager = engine().Find(Controller::SceneObjects::kGameManager)) {
        GAMEMANAGER = manager->GetComponent<GameManager>();
    }
    if (engine::GameObject* events =
            engine().FindPath(Controller::SceneObjects::kRacingEventSystem)) {
        replayController_ = events->GetComponent<ReplayController>();
    }
    particleColorSet = false;
}

void ChallengerCollisionController::SetParticleColor() {
    if (GAMEMANAGER) SetPlanetParticleColor(*GAMEMANAGER, particleColor);
}

// Without a replay controller the speed counts as zero, so impacts stay below the threshold and
// slide particles keep their smallest sizes.
engine::Vector3 ChallengerCollisionController::ChallengerVelocity() const {
    return replayController_ ? replayController_->GetCurrentChallengerVelocity()
                             : engine::Vector3{};
}

// The particles become children of this object, with their rotation set to identity. They are also
// listed in the cart's objectsToDestroy when a cart is available, which hands their removal to
// that list.
engine::GameObject& ChallengerCollisionController::MakeParticles(const std::string& templateName,
                                                                 engine::Vector3 position) {
    engine::GameObject& particles = engine().Instantiate(templateName, &gameObject());
    particles.transform().SetPosition(position);
    particles.transform().SetRotation(engine::Quaternion::Identity());
    CartController* cart = GAMEMANAGER ? GAMEMANAGER->GetCartController() : nullptr;
    if (cart) cart->objectsToDestroy.push_back(engine::Handle<>(&particles));
    return particles;
}

void ChallengerCollisionController::OnCollisionEnter(const engine::Collision& collision) {
    if (!particleColorSet) SetParticleColor();
    // The test for contacts must come before front() below, which is undefined on an empty list.
    if (!IsTrack(collision) || collision.contacts.empty()) return;
    // With a fixed step of 0.02 s, speed 1 gives 1 * 1500 / 0.02 / 800 = 93.75 and shows nothing,
    // while speed 16 gives 1500. A shorter step raises the intensity for the same speed.
    const float intensity =
        ChallengerVelocity().Magnitude() * 1500 / engine::Time::fixedDeltaTime / 800;
    if (intensity <= kMinImpactIntensity) return;
    engine::GameObject& particles =
        MakeParticles(collisionParticlesTemplate, collision.contacts.front().point);
    // Capped at 1 so sizes never pass the maximum: intensity 1500 gives 0.5, halfway between the
    // two sizes.
    const float factor = std::min(intensity / kFullImpactIntensity, 1.0f);
    for (engine::ParticleSystem* p : particles.GetComponentsInChildren<engine::ParticleSystem>()) {
        p->startSize = minCollisionParticlesSize +
                       factor * (maxCollisionParticlesSize - minCollisionParticlesSize);
        p->startColor = particleColor;
        p->Play();
    }
}

void ChallengerCollisionController::OnCollisionStay(const engine::Collision& collision) {
    if (!IsTrack(collision) || collision.contacts.empty()) return;
    // The first step of a slide only creates the particles; sizes and colour are set from the next
    // step on. The stored copy of the collision drops its contact list.
    if (!slideParticleTransform) {
        slideCollision = collision;
        slideCollision->contacts = {};
        // Made in the player's plane (x = 0), as the player's cart makes its own.
        const engine::Vector3 first = collision.contacts.front().point;
        slideParticleTransform =
            engine::Handle<>(&MakeParticles(slideParticlesTemplate, {0, first.y, first.z}));
        return;
    }
    const engine::Vector3 last = collision.contacts.back().point;
    // Small shifts of the contact are ignored, so the particles are not paused and restarted on
    // every physics step.
    if (engine::Vector3::Distance(slideParticleTransform->transform().position(), last) >
        kSlideFollowDistance) {
        UpdateParticleLocation(last);
    }
    // Speed is tripled for display before scaling: speed 11 gives 33 / 55 = 0.6, and from about
    // 18.3 upwards the factor stays at 1.
    const float factor = std::min(ChallengerVelocity().Magnitude() * 3 / kFullSlideSpeed, 1.0f);
    // The factor moves both ends of the random size range: a is its lower end, b its upper end.
    const float a =
        minSlideParticleSizeMin + factor * (minSlideParticleSizeMax - minSlideParticleSizeMin);
    const float b =
        maxSlideParticleSizeMin + factor * (maxSlideParticleSizeMax - maxSlideParticleSizeMin);
    const engine::Color color = particleColor;
    ForEachParticleSystemTagged(engine(), "SlideParticle", [&](engine::ParticleSystem& p) {
        p.startColor = color;
        p.startSize = engine::FloatRange(a, b);
        p.Play();
    });
}

// The collision is not examined, so leaving any object ends the slide; a later step on the track
// starts a new one.
void ChallengerCollisionController::OnCollisionExit(const engine::Collision&) {
    DisableSlideParticles();
}

// The particle object itself stays until the next race's reset.
void ChallengerCollisionController::DisableSlideParticles() {
    // Emission is switched off only if a slide was started, so calling this without one is
    // harmless.
    if (slideParticleTransform) {
        ForEachParticleSystemTagged(engine(), "SlideParticle",
                                    [](engine::ParticleSystem& p) { p.emission.enabled = false; });
    }
    slideCollision.reset();
    // Clearing the handle makes the next OnCollisionStay on the track create a new particle object
    // instead of moving this one.
    slideParticleTransform = engine::Handle<>();
}

// Pause, move and play must keep this order, so that the systems are not running while their
// transform jumps to the new contact.
void ChallengerCollisionController::UpdateParticleLocation(engine::Vector3 position) {
    ForEachParticleSystemTagged(engine(), "SlideParticle",
                                [](engine::ParticleSystem& p) { p.Pause(); });
    if (slideParticleTransform) slideParticleTransform->transform().SetPosition(position);
    ForEachParticleSystemTagged(engine(), "SlideParticle",
                                [](engine::ParticleSystem& p) { p.Play(); });
}

}  // namespace Controller
