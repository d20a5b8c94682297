#pragma once

#include <optional>
#include <vector>

#include "content/tracks/TrackDefinition.h"

namespace content::tracks {

// The ground of one piece as a smooth curve through its points. The curve
// is a monotone cubic: it never overshoots a point, so a flat stretch stays
// flat and a rise never dips before it climbs.
class GroundProfile {
  public:
    explicit GroundProfile(const TrackPiece& piece);

    float zStart() const { return z_.front(); }
    float zEnd() const { return z_.back(); }
    bool Covers(float z) const { return z >= zStart() && z <= zEnd(); }
    // Height at z, held level beyond the ends.
    float HeightAt(float z) const;
    // dy/dz at z; 0 beyond the ends.
    float SlopeAt(float z) const;

  private:
    size_t SegmentOf(float z) const;

    std::vector<float> z_, y_, tangent_;
};

// The ground a cart at distance z would stand on: the highest piece that
// covers z (a pit's floor lies below the pieces around it); none past the
// ends of every piece.
std::optional<float> GroundHeightAt(const TrackDefinition& track, float z);

}  // namespace content::tracks
