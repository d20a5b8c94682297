/*
 * Answers height queries along a track from evenly spaced samples.
 */
#include "race/TrackGround.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Controller {

TrackGround::TrackGround(float zStart, float spacing, std::vector<float> heights)
    : zStart_(zStart), spacing_(spacing), heights_(std::move(heights)) {
    // Written as a negated comparison so that a NaN spacing is rejected too.
    if (heights_.empty() || !(spacing_ > 0)) {
        throw std::invalid_argument("a track's ground needs heights at a spacing above 0");
    }
}

float TrackGround::HeightAt(float z) const {
    const float steps = (z - zStart_) / spacing_;
    const auto last = static_cast<float>(heights_.size() - 1);
    // With zStart 0 and spacing 2, z = 5 is 2.5 steps, so samples 2 and 3 are compared.
    const auto below = static_cast<size_t>(std::clamp(std::floor(steps), 0.0f, last));
    const auto above = static_cast<size_t>(std::clamp(std::ceil(steps), 0.0f, last));
    return std::min(heights_[below], heights_[above]);
}

}  // namespace Controller
