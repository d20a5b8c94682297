#include "cart/CartBot.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "cart/CartController.h"
#include "engine/Engine.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/ui/Widgets.h"

namespace Controller {

namespace {
constexpr float kMaxAirPitch = 0.6f;  // rad: never aims steeper than this in the air

constexpr const char* kButtons[] = {"",           "GoButton",    "BoostButton", "StopButton",
                                    "LeftButton", "RightButton", "JumpButton"};
}  // namespace

void CartBot::Awake() {
    cart_ = gameObject().GetComponent<CartController>();
    for (size_t i = 1; i < controls_.size(); ++i) {
        engine::GameObject* button =
            engine().FindPath(std::string("RacingCanvas/UnpausedUI/Buttons/") + kButtons[i]);
        controls_[i] = engine::Handle<engine::EventTrigger>(
            button ? button->GetComponent<engine::EventTrigger>() : nullptr);
    }
}

void CartBot::OnDisable() {
    Hold(left_, Held::None);
    Hold(right_, Held::None);
}

void CartBot::Dispatch(Held control, bool press) {
    if (engine::EventTrigger* trigger = controls_[static_cast<size_t>(control)].get()) {
        trigger->Dispatch(press ? engine::PointerEvent::Enter : engine::PointerEvent::Exit);
    }
}

// Lifts the finger off what the slot holds and puts it on `wanted`.
void CartBot::Hold(Held& slot, Held wanted) {
    if (slot == wanted) return;
    if (slot != Held::None) Dispatch(slot, false);
    slot = wanted;
    if (slot != Held::None) Dispatch(slot, true);
}

float CartBot::Pitch() const {
    // Nose up is positive; the cart drives along +z.
    const engine::Vector3 forward = cart_->rigidBody()->rotation() * engine::Vector3::Forward();
    return std::atan2(forward.y, forward.z);
}

float CartBot::TargetPitch() const {
    // On the ground: the slope the wheels stand on.
    engine::Vector3 normal;
    int grounded = 0;
    for (engine::WheelCollider* wheel : cart_->wheels()) {
        if (auto hit = wheel ? wheel->GetGroundHit() : std::nullopt) {
            normal += hit->normal;
            ++grounded;
        }
    }
    if (grounded > 0) return std::atan2(-normal.z, normal.y);
    // In the air: along the flight path, so that the wheels meet the ground
    // the cart is falling toward as flat as they can.
    const engine::Vector3 v = cart_->rigidBody()->velocity();
    if (v.z < 1) return 0;
    return std::clamp(std::atan2(v.y, v.z), -kMaxAirPitch, kMaxAirPitch);
}

void CartBot::Jump() {
    // The jump control acts on its release; the tilt finger comes off first.
    Hold(right_, Held::None);
    Dispatch(Held::Jump, true);
    Dispatch(Held::Jump, false);
}

void CartBot::FixedUpdate() {
    if (!cart_ || !cart_->rigidBody()) return;
    if (cart_->isDestroyed) {
        Hold(left_, Held::None);
        Hold(right_, Held::None);
        return;
    }
    const float topSpeed = cart_->settings().maxSpeed;
    const float speedShare = topSpeed > 0 ? cart_->GetCurrentSpeed() / topSpeed : 0;
    const int wheelsDown = cart_->GetAmountOfWheelsTouching();
    // Held at the start the brakes are on: no fuel is wasted and no jump made.
    const bool isHeld = cart_->TCFrontLeft && cart_->TCFrontLeft->brakeTorque() > 0;
    const bool mayBoost = !isHeld && cart_->fuelLevel > 0 && cart_->boostsAreActive &&
                          speedShare < boostBelowSpeedShare && wheelsDown >= 2;
    Hold(left_, mayBoost ? Held::Boost : Held::Go);

    // Tilt: a proportional push on the pitch error, damped by the pitch rate
    // (a positive turn about x lowers the nose).
    const float pitchRate = -cart_->rigidBody()->angularVelocity().x;
    const float command = (TargetPitch() - Pitch()) - tiltDamping * pitchRate;
    if (command > tiltDeadband) {
        Hold(right_, Held::Left);  // nose up
    } else if (command < -tiltDeadband) {
        Hold(right_, Held::Right);  // nose down
    } else {
        Hold(right_, Held::None);
    }

    const bool crawling = !isHeld && speedShare < 0.05f && wheelsDown >= 2;
    crawlingSeconds_ = crawling ? crawlingSeconds_ + engine::Time::fixedDeltaTime : 0;
    if (crawlingSeconds_ > stuckSeconds) {
        Jump();
        crawlingSeconds_ = 0;
    }
}

}  // namespace Controller
