/*
 * Turns a piece's points into a smooth height curve and answers height and slope along z. The
 * constructor settles one tangent per point; the queries then find the segment around z and
 * evaluate a cubic from its two heights and tangents. A piece needs at least two points, with z
 * strictly rising, since segments are divided by their length.
 */
#include "content/tracks/GroundProfile.h"

#include <algorithm>
#include <cmath>

namespace content::tracks {

GroundProfile::GroundProfile(const TrackPiece& piece) {
    for (const ProfilePoint& p : piece.points) {
        z_.push_back(p.z);
        y_.push_back(p.y);
    }
    const size_t n = z_.size();
    std::vector<float> secant(n - 1);
    for (size_t i = 0; i + 1 < n; ++i) secant[i] = (y_[i + 1] - y_[i]) / (z_[i + 1] - z_[i]);
    // Fritsch-Carlson: average the neighbouring secants, flatten at turning
    // points, and shrink tangents that would overshoot.
    tangent_.assign(n, 0.0f);
    tangent_.front() = secant.front();
    tangent_.back() = secant.back();
    for (size_t i = 1; i + 1 < n; ++i) {
        tangent_[i] = secant[i - 1] * secant[i] <= 0 ? 0.0f : 0.5f * (secant[i - 1] + secant[i]);
    }
    for (size_t i = 0; i + 1 < n; ++i) {
        // A level segment needs level tangents at both ends, and skipping it avoids dividing by
        // zero below.
        if (secant[i] == 0) {
            tangent_[i] = tangent_[i + 1] = 0;
            continue;
        }
        float a = tangent_[i] / secant[i];
        float b = tangent_[i + 1] / secant[i];
        float h = std::hypot(a, b);
        // Secants 0.1 and 1.9 average to 1 at their shared point; in the first segment a = 1 and b
        // = 10, so that tangent shrinks to about 0.3. Scaling only ever shrinks, so the segment
        // before stays within its limit.
        if (h > 3) {
            tangent_[i] = 3 / h * a * secant[i];
            tangent_[i + 1] = 3 / h * b * secant[i];
        }
    }
}

size_t GroundProfile::SegmentOf(float z) const {
    auto it = std::upper_bound(z_.begin(), z_.end(), z);
    size_t i = it == z_.begin() ? 0 : static_cast<size_t>(it - z_.begin()) - 1;
    // At the last point the search gives n - 1, which starts no segment; the cap keeps i + 1
    // valid.
    return std::min(i, z_.size() - 2);
}

float GroundProfile::HeightAt(float z) const {
    if (z <= zStart()) return y_.front();
    if (z >= zEnd()) return y_.back();
    size_t i = SegmentOf(z);
    float h = z_[i + 1] - z_[i];
    float t = (z - z_[i]) / h;
    float t2 = t * t, t3 = t2 * t;
    return (2 * t3 - 3 * t2 + 1) * y_[i] + (t3 - 2 * t2 + t) * h * tangent_[i] +
           (-2 * t3 + 3 * t2) * y_[i + 1] + (t3 - t2) * h * tangent_[i + 1];
}

float GroundProfile::SlopeAt(float z) const {
    if (z <= zStart() || z >= zEnd()) return 0;
    size_t i = SegmentOf(z);
    float h = z_[i + 1] - z_[i];
    float t = (z - z_[i]) / h;
    float t2 = t * t;
    // The derivative by t, divided by h to give dy/dz; in the tangent terms that h cancels.
    return ((6 * t2 - 6 * t) * y_[i] + (6 * t - 6 * t2) * y_[i + 1]) / h +
           (3 * t2 - 4 * t + 1) * tangent_[i] + (3 * t2 - 2 * t) * tangent_[i + 1];
}

std::optional<float> GroundHeightAt(const TrackDefinition& track, float z) {
    std::optional<float> best;
    for (const TrackPiece& piece : track.pieces) {
        // Both ends count, so where two pieces meet both are tried and the higher wins.
        if (z < piece.points.front().z || z > piece.points.back().z) continue;
        float y = GroundProfile(piece).HeightAt(z);
        if (!best || y > *best) best = y;
    }
    return best;
}

}  // namespace content::tracks
