#pragma once

#include <optional>
#include <string>

#include "engine/Component.h"
#include "engine/ObjectHandle.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collision.h"
#include "engine/ui/Widgets.h"

namespace Controller {

class GameManager;
class ReplayController;

// On the challenger's cart body: impact and slide particles where the
// replayed body hits or scrapes the track. The cart is placed, not driven,
// so the strength of a hit comes from the replay's velocity, not from the
// contact impulse. The particles it makes are removed by the next race's
// reset of the player's cart.
class ChallengerCollisionController : public engine::Component {
  public:
    GameManager* GAMEMANAGER = nullptr;
    float minCollisionParticlesSize = 0.5f, maxCollisionParticlesSize = 4;  // m, start size range
    std::string collisionParticlesTemplate;   // impact particles; its children are particle systems
    std::string slideParticlesTemplate;       // slide particles, tagged "SlideParticle"
    engine::Handle<> slideParticleTransform;  // the current slide particle object
    // Lower and upper bound of the slide particles' random start size, m,
    // each between its value at slide factor 0 and at factor 1.
    float minSlideParticleSizeMin = 0.75f, minSlideParticleSizeMax = 2;
    float maxSlideParticleSizeMin = 2, maxSlideParticleSizeMax = 4.5f;
    // The contact that made the slide particles, without its contact points
    // (they live for the callback only).
    std::optional<engine::Collision> slideCollision;
    engine::Color particleColor{0, 0, 0, 0};  // the current planet's
    // Nothing sets it, so the colour is looked up again at every impact.
    bool particleColorSet = false;

    void Start() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnCollisionStay(const engine::Collision& collision) override;
    void OnCollisionExit(const engine::Collision& collision) override;

    void SetParticleColor();
    // Stops the emission of every slide particle system in the race, the
    // player's included (they share the tag), and forgets the current one.
    void DisableSlideParticles();
    // Moves the slide particles to `position` (world) without a streak.
    void UpdateParticleLocation(engine::Vector3 position);

  private:
    engine::Vector3 ChallengerVelocity() const;
    engine::GameObject& MakeParticles(const std::string& templateName, engine::Vector3 position);

    // The playback on "RacingEventSystem", found at the start: scenes are
    // never unloaded, so it lives as long as this cart.
    ReplayController* replayController_ = nullptr;
};

}  // namespace Controller
