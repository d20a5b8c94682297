// The end of a replay whose cart exploded: the challenger's cart blows up
// the way the player's does, with the same pushes on the thrown-off tires.
#include "audio/SFXController.h"
#include "cart/CartController.h"
#include "cart/CartWreck.h"
#include "core/GameManager.h"
#include "engine/Engine.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Rigidbody.h"
#include "replay/playback/ReplayController.h"

namespace Controller {

namespace {
constexpr float kRootMass = 1500;  // kg
constexpr float kTireMass = 400;   // kg

// A body is added only when the object has none, so repeated calls for one object reach the same
// body and keep the mass and velocity set earlier.
engine::Rigidbody& BodyOf(engine::GameObject& object) {
    if (auto* body = object.GetComponent<engine::Rigidbody>()) return *body;
    return object.AddComponent<engine::Rigidbody>();
}
}  // namespace

engine::Routine ReplayController::ExplodeChallenger() {
    SFXController::Instance(engine()).PlayChallengerExplosionEffect();

    // Local copies of the handles, because the routine waits twice and ClearPlaybackAndRecording
    // may empty the members in between. The order is front left, front right, back left, back
    // right.
    const engine::Handle<> tires[] = {challengerFrontLeftWheel, challengerFrontRightWheel,
                                      challengerBackLeftWheel, challengerBackRightWheel};
    // The tires fly off on their own, at the scene level above the controllers.
    engine::GameObject* events = gameObject().parent();
    engine::GameObject* sceneLevel = events ? events->parent() : nullptr;
    for (const engine::Handle<>& tire : tires) {
        if (tire) tire->SetParent(sceneLevel, true);
    }
    EnableChallengerExplosion();
    DeactivateChallengerBoost();
    DisableBackTireParticles();
    DisableFrontTireParticles();

    engine::GameObject* root = challenger_cart_root.get();
    if (root) CartWreck::SwitchToWreckColliders(*root);
    CartController* cart = GAMEMANAGER ? GAMEMANAGER->GetCartController() : nullptr;
    for (const engine::Handle<>& tire : tires) {
        if (!tire) continue;
        // Once detached, the tires no longer belong to the cart root, so they are listed with the
        // player's cart for removal.
        if (cart) cart->objectsToDestroy.push_back(tire);
        // The hull takes its size from the sphere it replaces; 0.4 serves a tire without one.
        float radius = 0.4f;
        if (auto* sphere = tire->GetComponent<engine::SphereCollider>()) {
            radius = sphere->radius();
            sphere->SetEnabled(false);
        }
        tire->AddComponent<engine::ConvexMeshCollider>(CartWreck::TireHull(*tire.get(), radius));
    }

    // Read once, before the first wait, and given to root and tires alike, so the wreck moves on
    // together at the replay's last speed.
    const engine::Vector3 velocity = GetCurrentChallengerVelocity();
    if (root) {
        engine::Rigidbody& body = BodyOf(*root);
        body.SetMass(kRootMass);
        body.SetUseGravity(true);
        body.SetVelocity(velocity);
    }
    for (const engine::Handle<>& tire : tires) {
        if (!tire) continue;
        engine::Rigidbody& body = BodyOf(*tire.get());
        body.SetMass(kTireMass);
        body.SetUseGravity(true);
        body.SetVelocity(velocity);
    }
    if (root) BodyOf(*root).AddRelativeForce({0, 2, 0});

    co_await engine::WaitSeconds{0.1};
    // The index pairs each tire with its own push, so the `tires` array and kTirePushes must keep
    // the same order. Each handle is tested again because time has passed since the first check.
    for (size_t i = 0; i < 4; ++i) {
        if (!tires[i]) continue;
        engine::Rigidbody& body = BodyOf(*tires[i].get());
        body.AddTorque(CartWreck::kTirePushes[i].torque);
        body.AddForce(CartWreck::kTirePushes[i].force);
    }

    // The explosion emits for about 5.1 s in total before it is switched off.
    co_await engine::WaitSeconds{5};
    DisableChallengerExplosion();
}

}  // namespace Controller
