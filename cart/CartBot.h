#pragma once

#include <array>

#include "engine/Component.h"
#include "engine/ObjectHandle.h"

namespace engine {
class EventTrigger;
}

namespace Controller {

class CartController;

// Drives the player's cart with the on-screen controls a player uses: it
// holds go, boosts while fuel lasts and the cart is below its top speed,
// tilts to keep the wheels parallel to the ground (in the air: to the
// flight path), and jumps when the cart is stuck. Put it on the cart's root
// object; it reads the cart, never the track.
class CartBot : public engine::Component {
  public:
    // Pitch error in radians below which the bot lets go of the tilt.
    float tiltDeadband = 0.05f;
    // How much the pitch rate (rad/s) counts against the pitch error.
    float tiltDamping = 0.35f;
    // Boost below this share of the top display speed.
    float boostBelowSpeedShare = 0.9f;
    // Seconds of crawling before the bot jumps.
    float stuckSeconds = 1.5f;

    void Awake() override;
    void FixedUpdate() override;
    void OnDisable() override;

  private:
    enum class Held { None, Go, Boost, Stop, Left, Right, Jump };
    void Hold(Held& slot, Held wanted);
    void Dispatch(Held control, bool press);
    float TargetPitch() const;
    float Pitch() const;
    void Jump();

    CartController* cart_ = nullptr;
    // The on-screen controls, by `Held` value (None has none).
    std::array<engine::Handle<engine::EventTrigger>, 7> controls_;
    Held left_ = Held::None;
    Held right_ = Held::None;
    float crawlingSeconds_ = 0;
};

}  // namespace Controller
