// The end of a replay whose cart exploded: the challenger's cart blows up
// the way the player's does, with the same pushes on the thrown-off tires.
#include <cmath>
#include <numbers>

#include "audio/SFXController.h"
#include "cart/CartController.h"
#include "core/GameManager.h"
#include "engine/Engine.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Rigidbody.h"
#include "replay/playback/ReplayController.h"

namespace Controller {

namespace {
constexpr float kRootMass = 1500;  // kg
constexpr float kTireMass = 400;   // kg

struct TirePush {
    engine::Vector3 torque, force;
};
// Front-left, front-right, back-left, back-right: the player's cart explosion uses the same.
constexpr TirePush kTirePushes[] = {
    {{-200000, 200000, 200000}, {-20000, -20000, 20000}},
    {{-200000, -200000, -200000}, {20000, -20000, 20000}},
    {{200000, -200000, 200000}, {-20000, -20000, -20000}},
    {{200000, 200000, -200000}, {20000, -20000, -20000}},
};

// A wheel-sized cylinder on the x axis, in the tire's own units.
std::vector<engine::Vector3> TireHull(const engine::GameObject& tire, float radius) {
    const engine::Vector3 scale = tire.transform().localScale();
    constexpr int kSides = 12;
    constexpr float kWidth = 0.3f;  // m
    std::vector<engine::Vector3> points;
    for (int i = 0; i < kSides; ++i) {
        const float a = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / kSides;
        for (float side : {-0.5f, 0.5f}) {
            points.push_back({side * kWidth / scale.x, radius * std::cos(a) / scale.y,
                              radius * std::sin(a) / scale.z});
        }
    }
    return points;
}

engine::Rigidbody& BodyOf(engine::GameObject& object) {
    if (auto* body = object.GetComponent<engine::Rigidbody>()) return *body;
    return object.AddComponent<engine::Rigidbody>();
}
}  // namespace

engine::Routine ReplayController::ExplodeChallenger() {
    SFXController::Instance(engine()).PlayChallengerExplosionEffect();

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
    if (root) {
        for (const auto& component : root->components()) {
            if (auto* box = dynamic_cast<engine::BoxCollider*>(component.get())) box->SetEnabled(false);
            // The capsules that were off make the wreck's shape; those that were on go.
            if (auto* capsule = dynamic_cast<engine::CapsuleCollider*>(component.get())) {
                capsule->SetEnabled(!capsule->enabled());
            }
        }
    }
    CartController* cart = GAMEMANAGER ? GAMEMANAGER->GetCartController() : nullptr;
    for (const engine::Handle<>& tire : tires) {
        if (!tire) continue;
        if (cart) cart->objectsToDestroy.push_back(tire);
        float radius = 0.4f;
        if (auto* sphere = tire->GetComponent<engine::SphereCollider>()) {
            radius = sphere->radius();
            sphere->SetEnabled(false);
        }
        tire->AddComponent<engine::ConvexMeshCollider>(TireHull(*tire.get(), radius));
    }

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
    for (size_t i = 0; i < 4; ++i) {
        if (!tires[i]) continue;
        engine::Rigidbody& body = BodyOf(*tires[i].get());
        body.AddTorque(kTirePushes[i].torque);
        body.AddForce(kTirePushes[i].force);
    }

    co_await engine::WaitSeconds{5};
    DisableChallengerExplosion();
}

}  // namespace Controller
