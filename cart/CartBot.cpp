#include "cart/CartBot.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "cart/CartController.h"
#include "engine/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/ui/Widgets.h"

namespace Controller {

namespace {
constexpr float kMaxAirPitch = 0.6f;  // rad: never aims steeper than this in the air
constexpr float kCliff = 3.0f;        // m of height lost or gained in one metre: a gap's edge
constexpr float kLookStep = 1.0f;     // m between the heights the bot looks at
constexpr float kMinLookAhead = 12;   // m the bot looks ahead even when slow
constexpr float kOverFarSide = 2;     // m over a gap's far edge the bot wants to pass at
// How far before a gap's lip the bot jumps: a front wheel's distance from
// the root, and what the cart covers in the time it may bounce off a ramp.
constexpr float kJumpLead = 1.2f;         // m
constexpr float kJumpLeadSeconds = 0.1f;  // s at the cart's speed
// Before a gap the bot keeps its wheels down: it eases off before a crest
// that would throw the cart at its speed, looking this far ahead for a gap.
constexpr float kGapWatchSeconds = 8;  // s at the cart's speed
constexpr float kMinGapWatch = 150;    // m
constexpr float kCrestSpan = 3;        // m either side over which a crest's bend is read
// The bot lets the cart go up to this share of the speed at which a crest
// lifts it off: a short hop does no harm, a long flight over the run-up does.
constexpr float kCrestMargin = 1.4f;
constexpr float kClearOfLip = 10;  // m before a lip where crests no longer count
// Share of the height its speed would carry the cart up that the bot trusts.
constexpr float kCarriedShare = 0.5f;
// How far ahead the bot reads the slope of a climb, m.
constexpr float kClimbLook = 8;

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

float CartBot::Gravity() const {
    return std::fabs(engine().GetSubsystem<engine::PhysicsWorld>().gravity().y);
}

float CartBot::SteepestHeldSlope() const {
    // The drive pushes along world z: it holds a slope while
    // force >= m g tan(angle).
    const float weight = cart_->rigidBody()->mass() * Gravity();
    return weight > 0 ? cart_->settings().maxMotorTorque / weight : 1e9f;
}

std::optional<CartBot::Gap> CartBot::GapAhead(float z, float distance) const {
    const RaceStatus* race = cart_->raceController;
    if (!race) return std::nullopt;
    std::optional<float> previous = race->GroundHeightAt(z);
    for (float at = z + kLookStep; previous && at <= z + distance; at += kLookStep) {
        const std::optional<float> height = race->GroundHeightAt(at);
        if (!height) return std::nullopt;
        if (*height < *previous - kCliff) {
            // The far edge: where the ground climbs out of the pit again.
            Gap gap{at - kLookStep, at, *height};
            std::optional<float> floor = height;
            for (float far = at + kLookStep; far <= at + 400; far += kLookStep) {
                const std::optional<float> next = race->GroundHeightAt(far);
                if (!next) break;
                gap.farEdge = far;
                gap.farHeight = *next;
                if (*next > *floor + kCliff) break;
                floor = next;
            }
            return gap;
        }
        previous = height;
    }
    return std::nullopt;
}

std::optional<CartBot::Gap> CartBot::NextGap(float z, float distance) {
    // The ground stands still: what was seen stays true until the cart has
    // passed the gap it found, or has gone back behind where it looked from.
    if (z < seenFrom_ || (seenGap_ && seenGap_->lip < z)) {
        seenFrom_ = seenTo_ = z;
        seenGap_.reset();
    }
    if (!seenGap_ && seenTo_ < z + distance) {
        const float from = std::max(z, seenTo_ - kLookStep);
        seenGap_ = GapAhead(from, z + distance - from);
        seenTo_ = z + distance;
    }
    if (seenGap_ && seenGap_->lip - z <= distance) return seenGap_;
    return std::nullopt;
}

bool CartBot::FallsShort(const Gap& gap) const {
    // Where the cart's flight, unpushed, has it when it passes the far edge.
    const engine::Vector3 at = cart_->rigidBody()->position();
    const engine::Vector3 v = cart_->rigidBody()->velocity();
    if (v.z <= 0) return true;
    const float t = std::max(gap.farEdge - at.z, 0.0f) / v.z;
    const float y = at.y + v.y * t - 0.5f * Gravity() * t * t;
    return y < gap.farHeight + kOverFarSide;
}

bool CartBot::WantsToEaseOff(float z, const std::optional<Gap>& gap) const {
    const RaceStatus* race = cart_->raceController;
    if (!race || !gap) return false;
    const float speed = std::max(cart_->rigidBody()->velocity().z, 0.0f);
    const float g = Gravity();
    const float braking = 1.5f * cart_->settings().maxMotorTorque / cart_->rigidBody()->mass();
    const float stopping = braking > 0 ? speed * speed / (2 * braking) : 0;
    for (float s = 0; s <= std::min(stopping, gap->lip - kClearOfLip - z); s += kLookStep) {
        const auto before = race->GroundHeightAt(z + s - kCrestSpan);
        const auto at = race->GroundHeightAt(z + s);
        const auto after = race->GroundHeightAt(z + s + kCrestSpan);
        if (!before || !at || !after) continue;
        const float bend = (2 * *at - *before - *after) / (kCrestSpan * kCrestSpan);
        if (bend <= 0) continue;
        // The speed at which the ground falls away faster than gravity pulls.
        const float safe = kCrestMargin * kCrestMargin * g / bend;
        if (speed * speed > safe + 2 * braking * s) return true;
    }
    return false;
}

bool CartBot::WantsBoost(float z, float speedShare, int wheelsDown,
                         const std::optional<Gap>& gap) const {
    if (cart_->fuelLevel <= 0 || !cart_->boostsAreActive) return false;
    if (crossing_) return FallsShort(*crossing_);
    if (wheelsDown < 2) return false;
    const float speed = std::max(cart_->rigidBody()->velocity().z, 0.0f);
    if (gap && gap->lip - z <= std::max(kMinLookAhead, speed * lookAheadSeconds)) return true;
    // A climb steeper than the drive holds and higher than the speed carries.
    if (const RaceStatus* race = cart_->raceController) {
        const std::optional<float> here = race->GroundHeightAt(z);
        const std::optional<float> ahead = race->GroundHeightAt(z + kClimbLook);
        if (here && ahead && (*ahead - *here) / kClimbLook > SteepestHeldSlope()) {
            float top = *here;
            for (float at = z; at <= z + std::max(kMinLookAhead, 2 * speed); at += kLookStep)
                top = std::max(top, race->GroundHeightAt(at).value_or(top));
            if (top - *here > kCarriedShare * speed * speed / (2 * Gravity())) return true;
        }
    }
    return cart_->fuelLevel > fuelReserve && speedShare < boostBelowSpeedShare;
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
    const float z = cart_->rigidBody()->position().z;
    const float speed = std::max(cart_->rigidBody()->velocity().z, 0.0f);
    if (crossing_ && (z > crossing_->farEdge || (wheelsDown >= 2 && z > crossing_->lip + 3)))
        crossing_.reset();
    // The next gap, while the cart is on its wheels and not over one.
    std::optional<Gap> gap;
    if (!crossing_ && wheelsDown >= 2)
        gap = NextGap(z, std::max(kMinGapWatch, speed * kGapWatchSeconds));
    if (!isHeld && WantsToEaseOff(z, gap)) {
        Hold(left_, Held::Stop);
    } else {
        Hold(left_, !isHeld && WantsBoost(z, speedShare, wheelsDown, gap) ? Held::Boost : Held::Go);
    }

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

    // At a gap's lip: jump, and keep the boost on until over the far side.
    if (!isHeld && gap && gap->lip - z <= kJumpLead + kJumpLeadSeconds * speed) {
        crossing_ = gap;
        Jump();
    }

    const bool crawling = !isHeld && speedShare < 0.05f && wheelsDown >= 2;
    crawlingSeconds_ = crawling ? crawlingSeconds_ + engine::Time::fixedDeltaTime : 0;
    if (crawlingSeconds_ > stuckSeconds) {
        Jump();
        crawlingSeconds_ = 0;
    }
}

}  // namespace Controller
