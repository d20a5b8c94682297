#pragma once

#include <array>
#include <limits>
#include <optional>

#include "engine/Component.h"
#include "engine/ObjectHandle.h"

namespace engine {
class EventTrigger;
}

namespace Controller {

class CartController;

// Drives the player's cart with the on-screen controls a player uses: it
// holds go, tilts to keep the wheels parallel to the ground (in the air: to
// the flight path) and jumps when the cart is stuck. Like a player it looks
// at the ground ahead: it keeps fuel for the climbs its engine cannot hold
// and for the gaps, boosts up those climbs and over a gap from its run-up
// to its far edge, eases off before a crest that would throw it into the
// air on the way to a gap, and jumps at a gap's lip. Put it on the cart's root
// object; it sees the track only as the race shows its ground.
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
    // Fuel units the bot keeps for climbs and gaps; it boosts to gain speed
    // only with more than this in the tank.
    float fuelReserve = 150;
    // Seconds of driving ahead the bot looks for a gap.
    float lookAheadSeconds = 1.6f;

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

    struct Gap {
        float lip = 0;        // m, the last ground before the drop
        float farEdge = 0;    // m, where the ground rises again
        float farHeight = 0;  // m, the ground's height there
    };
    bool WantsBoost(float z, float speedShare, int wheelsDown, const std::optional<Gap>& gap) const;
    bool WantsToEaseOff(float z, const std::optional<Gap>& gap) const;
    // m/s² downward on this planet.
    float Gravity() const;
    // The steepest rise of the ground (dy/dz) the drive holds on this planet.
    float SteepestHeldSlope() const;

    // The first gap whose lip lies within `distance` m beyond z.
    std::optional<Gap> GapAhead(float z, float distance) const;
    // The same, remembering what it has seen of the ground.
    std::optional<Gap> NextGap(float z, float distance);
    // The cart's flight, unpushed, would not pass over the gap's far edge.
    bool FallsShort(const Gap& gap) const;

    CartController* cart_ = nullptr;
    // The on-screen controls, by `Held` value (None has none).
    std::array<engine::Handle<engine::EventTrigger>, 7> controls_;
    Held left_ = Held::None;
    Held right_ = Held::None;
    float crawlingSeconds_ = 0;
    // The gap the bot is flying over; boost stays on until past its far edge.
    std::optional<Gap> crossing_;
    // What NextGap has seen: the first gap beyond seenFrom_, or none up to seenTo_.
    float seenFrom_ = std::numeric_limits<float>::infinity();
    float seenTo_ = -std::numeric_limits<float>::infinity();
    std::optional<Gap> seenGap_;
};

}  // namespace Controller
