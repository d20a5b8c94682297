// The cart's impacts: hits and scrapes against the track, the scrape timer,
// the explosion, the durability smoke, the landing sound and the reset.
#include "audio/SFXController.h"
#include "cart/CartController.h"
#include "cart/CartParticles.h"
#include "cart/CartRules.h"
#include "cart/CartWreck.h"
#include "engine/Engine.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"

namespace Controller {

namespace {
// Over the full three seconds a scrape drains about 1500 durability, so a cart with less than that
// runs out before the timer does.
constexpr float kScrapeDrainPerSecond = 500;
constexpr float kScrapeSecondsToExplode = 3;

bool IsTrack(const engine::Collision& c) {
    return c.gameObject && c.gameObject->CompareTag("Track");
}
}  // namespace

void CartController::OnCollisionEnter(const engine::Collision& collision) {
    if (IsTrack(collision)) Impact(collision);
}

void CartController::OnCollisionStay(const engine::Collision& collision) {
    if (IsTrack(collision)) Scrape(collision);
}

// Scrape starts a timer only when the handle is empty, so it must be reset as well as stopped. The
// three seconds therefore count one unbroken scrape and begin again from 0 with the next.
void CartController::OnCollisionExit(const engine::Collision&) {
    DisableSlideParticles();
    if (collisionExplosionTimer) {
        collisionExplosionTimer->Stop();
        collisionExplosionTimer.reset();
    }
    sfx().StopSlidingLoop();
}

// One strength value drives everything: the share scales the sound and the particle size, while
// the raw strength comes off the durability. With a step of 0.02 s, an impulse of 20000 gives
// strength 1000, a share of one third and a loss of 1000.
void CartController::Impact(const engine::Collision& collision) {
    const float strength =
        CartRules::ImpactStrength(collision.impulseMagnitude, engine::Time::fixedDeltaTime);
    // A hit at or below the threshold leaves no trace at all: no sound, no particles and no lost
    // durability.
    if (!CartRules::IsImpactFelt(strength)) return;
    const float share = CartRules::ImpactShare(strength);
    sfx().PlayImpactEffect(share);
    if (!collisionParticlesTemplate.empty() && !collision.contacts.empty()) {
        engine::GameObject& particles =
            engine().Instantiate(collisionParticlesTemplate, &gameObject());
        particles.transform().SetPosition(collision.contacts.front().point);
        // Nothing here removes the particles when they have played; they stay listed until
        // Steralize destroys them.
        objectsToDestroy.emplace_back(&particles);
        const float size = minCollisionParticlesSize +
                           share * (maxCollisionParticlesSize - minCollisionParticlesSize);
        for (engine::ParticleSystem* p :
             particles.GetComponentsInChildren<engine::ParticleSystem>()) {
            p->startSize = {size, size};
            p->startColor = particleColor;
            p->Play();
        }
    }
    currentDurability -= strength;
    // Explode sets isDestroyed before its first wait, so this test keeps later hits from starting
    // a second explosion.
    if (currentDurability <= 0 && !isDestroyed) StartRoutine(Explode());
}

// Called for as long as the contact lasts. The first call creates the slide particles and starts
// the explosion timer; later calls move the particles, then set their size and the sound by speed.
void CartController::Scrape(const engine::Collision& collision) {
    if (collision.contacts.empty()) return;
    if (!slideParticles_) {
        if (!slideParticlesTemplate.empty()) {
            const engine::Vector3 first = collision.contacts.front().point;
            engine::GameObject& particles =
                engine().Instantiate(slideParticlesTemplate, &gameObject());
            // The x is 0 because the cart runs in that plane: Steralize puts it there and
            // AlignVehicle locks its x.
            particles.transform().SetPosition({0, first.y, first.z});
            objectsToDestroy.emplace_back(&particles);
            slideParticles_ = engine::Handle<>(&particles);
        }
    } else {
        SFXController& sound = sfx();
        const engine::Vector3 last = collision.contacts.back().point;
        // The particles follow only when the contact has moved more than 1 unit, so small shifts
        // do not pause and restart them on each call. The sliding loop also starts only on such a
        // move, so a cart resting against the track stays quiet.
        if (engine::Vector3::Distance(last, slideParticles_->transform().position()) > 1) {
            UpdateParticleLocation(last);
            if (!IsRaceOver()) sound.StartSlidingLoop();
        }
        // Volume and size reach their full values at a display speed of 75. At 37.5, t is 0.5 and
        // both ends of the random size range sit halfway between their own limits.
        const float t = std::min(GetCurrentSpeed() / 75, 1.0f);
        sound.slidingLoop->volume = t;
        const float low =
            minSlideParticleSizeMin + t * (minSlideParticleSizeMax - minSlideParticleSizeMin);
        const float high =
            maxSlideParticleSizeMin + t * (maxSlideParticleSizeMax - maxSlideParticleSizeMin);
        ForEachParticleSystemTagged(engine(), "SlideParticle", [&](engine::ParticleSystem& p) {
            p.startColor = particleColor;
            p.startSize = {low, high};
            p.Play();
        });
    }
    // Contact calls repeat, so without this check each one would add another drain running beside
    // the first.
    if (!collisionExplosionTimer) collisionExplosionTimer = StartRoutine(CollisionExplosion());
}

void CartController::UpdateParticleLocation(engine::Vector3 position) {
    ForEachParticleSystemTagged(engine(), "SlideParticle",
                                [](engine::ParticleSystem& p) { p.Pause(); });
    if (slideParticles_) slideParticles_->transform().SetPosition(position);
    ForEachParticleSystemTagged(engine(), "SlideParticle",
                                [](engine::ParticleSystem& p) { p.Play(); });
}

// The object itself lives on until Steralize destroys it. Dropping the handle makes the next
// Scrape create a fresh one.
void CartController::DisableSlideParticles() {
    if (!slideParticles_) return;
    ForEachParticleSystemTagged(engine(), "SlideParticle",
                                [](engine::ParticleSystem& p) { p.emission.enabled = false; });
    slideParticles_ = {};
}

// Drains durability frame by frame and explodes the cart after three seconds, whatever durability
// is left: a cart with 5000 goes with about 3500 remaining. One with 1000 is empty after two
// seconds, and FixedUpdate then explodes it while the race clock runs.
engine::Routine CartController::CollisionExplosion() {
    float elapsed = 0;
    while (elapsed < kScrapeSecondsToExplode) {
        const float frame = engine().time().deltaTime;
        if (currentDurability > 0) currentDurability -= kScrapeDrainPerSecond * frame;
        elapsed += frame;
        co_await engine::NextFrame{};
    }
    if (!isDestroyed) StartRoutine(Explode());
    // Emptying the handle at the end lets a later Scrape start a new timer.
    collisionExplosionTimer.reset();
}

void CartController::EnableExplosion() {
    ForEachParticleSystemTagged(engine(), "Explosion", [](engine::ParticleSystem& p) {
        p.emission.enabled = true;
        PlayFromStart(p);
    });
}

void CartController::DisableExplosion() {
    ForEachParticleSystemTagged(engine(), "Explosion",
                                [](engine::ParticleSystem& p) { p.emission.enabled = false; });
}

// Runs in three stages: the break-up at once, the push on the tires after 0.1 s, and the end of
// the wreck 5 s later. It does nothing unless the race clock runs.
engine::Routine CartController::Explode() {
    if (!IsTiming()) co_return;
    sfx().PlayExplosionEffect();
    // Set before the first wait, since the callers test this flag to keep from starting the
    // routine twice.
    isDestroyed = true;

    const engine::Handle<> tires[] = {TireFrontLeft, TireFrontRight, TireBackLeft, TireBackRight};
    // The tires move up to the cart's grandparent so that they stop following the body and can fly
    // off by themselves.
    engine::GameObject* holder = gameObject().parent() ? gameObject().parent()->parent() : nullptr;
    for (const engine::Handle<>& tire : tires) {
        if (tire) tire->SetParent(holder, true);
    }
    EnableExplosion();
    DeactivateBoosts();
    destroyedPosition = transform().position();
    // Lifts the locks set by AlignVehicle so the wreck can tumble. They stay lifted because
    // FixedUpdate returns before AlignVehicle for a destroyed cart.
    rigidBody_->SetConstraints(engine::RigidbodyConstraints::None);

    CartWreck::SwitchToWreckColliders(gameObject());
    const float radius = TCFrontLeft ? TCFrontLeft->settings().radius : 0.4f;
    for (const engine::Handle<>& tire : tires) {
        if (!tire) continue;
        // The tires are no longer under the cart, so they are listed here for Steralize to
        // destroy.
        objectsToDestroy.push_back(tire);
        tire->AddComponent<engine::ConvexMeshCollider>(CartWreck::TireHull(*tire.get(), radius));
        auto& body = tire->AddComponent<engine::Rigidbody>(
            engine::RigidbodySettings{.mass = 400, .continuousCollision = true});
        // The new bodies take over the cart's speed; without it the tires would start from rest
        // while the wreck flew on.
        body.SetVelocity(rigidBody_->velocity());
    }
    rigidBody_->AddRelativeForce({0, 2, 0});
    if (IsTiming()) onWrecked.Invoke();

    co_await engine::WaitSeconds{0.1};
    for (engine::WheelCollider* wheel : wheels()) {
        if (wheel) wheel->SetEnabled(false);
    }
    // The pushes are matched by index, so kTirePushes must keep the order of the tires array:
    // front left, front right, back left, back right. Each handle is tested again because a tire
    // may have been destroyed during the wait.
    for (int i = 0; i < 4; ++i) {
        if (!tires[i]) continue;
        if (auto* body = tires[i]->GetComponent<engine::Rigidbody>()) {
            body->AddTorque(CartWreck::kTirePushes[i].torque);
            body->AddForce(CartWreck::kTirePushes[i].force);
        }
    }

    co_await engine::WaitSeconds{5};
    DisableExplosion();
    onWreckEnded.Invoke();
}

// Does nothing while durability is above the warning level. From there down, the loop's volume and
// the smoke's alpha are set anew on each call.
void CartController::UpdateDurabilitySmoke() {
    if (currentDurability > static_cast<float>(durabilityStartWarning)) return;
    SFXController& sound = sfx();
    if (!sound.damagedLoop->isPlaying() && IsTiming()) sound.StartDamagedLoop();
    const CartRules::DamageLook look = CartRules::LookOfDamage(
        currentDurability, static_cast<float>(durabilityStartWarning), durabilityMaxSmokeAlpha);
    sound.damagedLoop->volume = look.damagedLoopVolume;
    engine::ParticleSystem* smoke = durabilitySmoke_.get();
    if (!smoke) return;
    engine::Color color = smoke->startColor;
    color.a = look.smokeAlpha;
    smoke->startColor = color;
    // The smoke is started once and afterwards only its alpha changes; rewinding it on each step
    // would hold it at its beginning. Steralize clears the flag.
    if (!isSmoking) {
        PlayFromStart(*smoke);
        isSmoking = true;
    }
}

// The flag keeps a single timer per jump, although this is called on every physics step in the
// air.
void CartController::CalculateLandEffect() {
    if (GetAmountOfWheelsTouching() == 0 && !isLandingTimerRunning_)
        landingTimer_ = StartRoutine(LandingTimer());
}

// Counts the time in the air frame by frame and turns it into the landing volume. The wait also
// ends if the race clock stops in mid-air, and then no landing sound is played.
engine::Routine CartController::LandingTimer() {
    if (!IsTiming()) co_return;
    isLandingTimerRunning_ = true;
    jumpTimer = 0;
    while (GetAmountOfWheelsTouching() == 0 && IsTiming()) {
        jumpTimer += engine().time().deltaTime;
        co_await engine::NextFrame{};
    }
    SFXController& sound = sfx();
    sound.land->volume = CartRules::LandingVolume(jumpTimer);
    if (IsTiming()) sound.PlayLandEffect();
    // The landing knocks the engine sound down to 55%, from which CalculateEngineSound eases it
    // back over the following steps.
    sound.EngineActiveLoop->volume *= 0.55f;
    sound.EngineActiveLoop->pitch *= 0.55f;
    isLandingTimerRunning_ = false;
    co_await engine::NextFrame{};
}

// Clears away what impacts, scrapes and a wreck left behind, then returns the cart to its starting
// state at the origin. Handles whose object is already gone are skipped.
void CartController::Steralize() {
    for (const engine::Handle<>& object : objectsToDestroy) {
        if (object) engine().DestroyImmediate(*object.get());
    }
    objectsToDestroy.clear();
    isDestroyed = isStuck = isSmoking = isDriving = isBoosting = isJumpingForRecording = false;
    destroyedPosition.reset();
    hasReachedFinishLine_ = false;
    bodyTorque = 0;
    // Must go together with clearing isDestroyed: with durability still at 0, FixedUpdate would
    // explode the cart again as soon as the race clock ran.
    currentDurability = settings_.maxDurability;
    transform().SetPosition({0, 0, 0});
    transform().SetRotation(engine::Quaternion::Identity());
    SetButtonTriggers();
}

}  // namespace Controller
