#pragma once

#include <optional>

namespace Controller {

// The race timer as the cart and the recorder read it, each time they need
// it (never kept as values). The race's TimerController is the one; the cart
// finds it on "RacingEventSystem" without knowing the race's types.
class RaceTimer {
  public:
    virtual ~RaceTimer() = default;
    // The start countdown runs.
    virtual bool IsCountingDown() const = 0;
    // The race clock runs.
    virtual bool IsTiming() const = 0;
    // Race time so far, s; kept after the finish for the result.
    virtual float GetElapsedTime() const = 0;
};

// The race as the cart reads it. The race's RaceController is the one.
class RaceStatus {
  public:
    virtual ~RaceStatus() = default;
    // The race is built but not started.
    virtual bool IsAwaitingStart() const = 0;
    // The height of the track's ground at distance z, m, as a driver sees
    // it ahead (a gap shows its pit floor); none before a track is built.
    virtual std::optional<float> GroundHeightAt(float z) const = 0;
};

}  // namespace Controller
