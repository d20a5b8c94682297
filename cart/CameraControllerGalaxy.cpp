/*
 * Places a camera beside a followed object on each physics step and turns it smoothly toward a
 * separate target object. SetCartRoot chooses what to follow and snaps camera and target into
 * place; FixedUpdate then keeps them there. In a step the offsets come first, then the aim from
 * where camera and target stood, then the camera's move and turn, and the target last. The
 * camera's position follows rigidly, while its rotation and the target lag behind. Awake has to
 * run before SetCartRoot, which needs the game manager found there.
 */
#include "cart/CameraControllerGalaxy.h"

#include <cmath>

#include "cart/CartController.h"
#include "core/GameManager.h"
#include "core/SceneObjectNames.h"
#include "engine/Engine.h"

namespace Controller {

namespace {
using engine::Quaternion;
using engine::Vector3;

// The turn that points +z along `forward` with +y as near `up` as it goes.
Quaternion LookRotation(Vector3 forward, Vector3 up) {
    Vector3 f = forward.Normalized();
    if (f.SqrMagnitude() == 0) return Quaternion::Identity();
    Vector3 r = Vector3::Cross(up, f).Normalized();
    // Looking straight along `up` leaves the cross product zero, so a fixed right axis stands in.
    if (r.SqrMagnitude() == 0) r = Vector3::Right();
    Vector3 u = Vector3::Cross(f, r);
    // Rotation matrix with columns r, u, f, to a quaternion.
    float trace = r.x + u.y + f.z;
    Quaternion q;
    // Each branch divides by four times one quaternion component and is chosen so that this
    // component is not near zero. Without rotation the trace is 3, s is 4 and q is (0, 0, 0, 1).
    if (trace > 0) {
        float s = std::sqrt(trace + 1) * 2;
        q = {(u.z - f.y) / s, (f.x - r.z) / s, (r.y - u.x) / s, 0.25f * s};
    } else if (r.x > u.y && r.x > f.z) {
        float s = std::sqrt(1 + r.x - u.y - f.z) * 2;
        q = {0.25f * s, (u.x + r.y) / s, (f.x + r.z) / s, (u.z - f.y) / s};
    } else if (u.y > f.z) {
        float s = std::sqrt(1 + u.y - r.x - f.z) * 2;
        q = {(u.x + r.y) / s, 0.25f * s, (f.y + u.z) / s, (f.x - r.z) / s};
    } else {
        float s = std::sqrt(1 + f.z - r.x - u.y) * 2;
        q = {(f.x + r.z) / s, (f.y + u.z) / s, 0.25f * s, (r.y - u.x) / s};
    }
    return q.Normalized();
}

// Spherical blend of two position vectors: the direction turns, the length
// blends linearly.
Vector3 Slerp(Vector3 a, Vector3 b, float t) {
    float la = a.Magnitude(), lb = b.Magnitude();
    if (la < 1e-6f || lb < 1e-6f) return Vector3::Lerp(a, b, t);
    Vector3 na = a / la, nb = b / lb;
    // Rounding can push the dot product just past 1, where acos gives NaN.
    float dot = std::fmax(-1.0f, std::fmin(1.0f, Vector3::Dot(na, nb)));
    float theta = std::acos(dot) * t;
    Vector3 ortho = (nb - na * dot);
    // Nearly parallel vectors leave no perpendicular part to turn toward, so they are blended
    // directly.
    Vector3 dir = ortho.SqrMagnitude() < 1e-12f
                      ? Vector3::Lerp(na, nb, t).Normalized()
                      : na * std::cos(theta) + ortho.Normalized() * std::sin(theta);
    // Halfway from (1, 0, 0) to (0, 3, 0) the direction has turned 45 degrees and the length is 2.
    return dir * (la + (lb - la) * t);
}
}  // namespace

void CameraControllerGalaxy::Awake() {
    if (engine::GameObject* manager = engine().Find(Controller::SceneObjects::kGameManager))
        gameManager_ = manager->GetComponent<GameManager>();
    target_ = engine().FindWithTag("CameraTarget");
    aimingObject_ = engine().FindPath("IdealCameraRotationTransform");
    if (!aimingObject_) aimingObject_ = gameObject().FindChild("IdealCameraRotationTransform");
}

// With the default ranges, f = 0.5 puts the camera at (38, 7.6, 0.55) and the target at (0, 0.5,
// 9.025) from the cart.
void CameraControllerGalaxy::ComputeOffsets(float f) {
    cameraOffset = {cameraX.At(f), cameraY.At(f), cameraZ.At(f)};
    targetOffset = {targetX.At(f), targetY.At(f), targetZ.At(f)};
}

float CameraControllerGalaxy::PlayerSpeedFraction() const {
    engine::GameObject* player = playerCartRoot_.get();
    const CartController* cart = player ? player->GetComponent<CartController>() : nullptr;
    if (!cart || cart->settings().maxSpeed == 0) return 0;
    return cart->GetCurrentSpeed() / cart->settings().maxSpeed;
}

// Turns only the aiming object; the callers copy or blend its rotation into the camera.
void CameraControllerGalaxy::AimAtTarget() {
    if (!aimingObject_ || !target_) return;
    aimingObject_->transform().SetPosition(transform().position());
    aimingObject_->transform().SetRotation(
        LookRotation(target_->transform().position() - transform().position(), Vector3::Up()));
}

void CameraControllerGalaxy::SetCartRoot(engine::GameObject* newCartRoot) {
    engine::GameObject* playerRoot = gameManager_ ? gameManager_->GetRacingCartRoot() : nullptr;
    // Refreshed even when another cart is followed, because FixedUpdate compares against it to
    // choose between speed-based and middle offsets.
    playerCartRoot_ = engine::Handle<>(playerRoot);
    if (newCartRoot) {
        cartRoot_ = engine::Handle<>(newCartRoot);
        ComputeOffsets(0.5f);
        AimAtTarget();
    } else {
        cartRoot_ = engine::Handle<>(playerRoot);
        ComputeOffsets(PlayerSpeedFraction());
    }
    engine::GameObject* root = cartRoot_.get();
    if (!root) return;
    const Vector3 at = root->transform().position();
    transform().SetPosition(at + cameraOffset);
    if (aimingObject_) transform().SetRotation(aimingObject_->transform().rotation());
    if (target_) target_->transform().SetPosition(at + targetOffset);
}

void CameraControllerGalaxy::FixedUpdate() {
    engine::GameObject* root = cartRoot_.get();
    if (!root) return;
    const bool followsPlayer = cartRoot_.Is(playerCartRoot_.get());
    ComputeOffsets(followsPlayer ? PlayerSpeedFraction() : 0.5f);
    AimAtTarget();
    const Vector3 at = root->transform().position();
    transform().SetPosition(at + cameraOffset);
    const float dt = engine().time().deltaTime;
    if (aimingObject_) {
        // A stickiness of 1 and a step of 0.02 s close 2% of the remaining angle.
        transform().SetRotation(Quaternion::Slerp(
            transform().rotation(), aimingObject_->transform().rotation(), cameraStickiness * dt));
    }
    if (target_) {
        // The blend turns about the world origin, since both arguments are world positions.
        target_->transform().SetPosition(
            Slerp(target_->transform().position(), at + targetOffset, targetStickiness * dt));
    }
}

}  // namespace Controller
