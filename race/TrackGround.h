#pragma once

#include <vector>

#include "engine/Component.h"

namespace Controller {

// The height of a track's ground along z, on the track's root object, for
// the race to tell a cart that has left the track (fallen off an end or
// through the ground) from one that drives, jumps or lies in a pit. The
// track builder fills it: heights every `spacing` m from `zStart` on, each
// the ground a cart at that distance would stand on.
class TrackGround final : public engine::Component {
  public:
    TrackGround(float zStart, float spacing, std::vector<float> heights);

    // The ground under distance z, m: the lower of the two heights around
    // it, so that the foot of a wall counts; beyond the ends, the height at
    // the nearer end.
    float HeightAt(float z) const;

  private:
    float zStart_;
    float spacing_;
    std::vector<float> heights_;
};

}  // namespace Controller
