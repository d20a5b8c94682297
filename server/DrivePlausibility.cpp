/*
 * Tests a parsed upload against the limits of a real drive and throws at the first one broken. The
 * race time is matched with the sample count first, then the start position, then a single pass
 * over the samples compares the wheels with the root and each root with the one before. Distances
 * are compared as squares, and a root is taken only for the text of a refusal.
 */
#include "server/DrivePlausibility.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/TextParsing.h"
#include "replay/ReplayArrays.h"

namespace server {
namespace {

using namespace drive_limits;
using Point = std::array<double, 3>;

[[noreturn]] void Refuse(const std::string& reason) { throw ImplausibleDrive(reason); }

// A value too long for the buffer is cut to 31 characters, never written past it.
std::string OneDecimal(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

// Squared, so that the checks of every sample need no square root; the
// floats are finite, and their squares fit a double.
double SquaredDistance(const Point& a, const Point& b) {
    const double x = a[0] - b[0], y = a[1] - b[1], z = a[2] - b[2];
    return x * x + y * y + z * z;
}

Point Root(const FloatArray2D& roots, int i) {
    return {roots.At(i, 0), roots.At(i, 1), roots.At(i, 2)};
}

Point Wheel(const FloatArray3D& wheels, int i, int w) {
    return {wheels.At(i, w, 0), wheels.At(i, w, 1), wheels.At(i, w, 2)};
}

void CheckTime(std::string_view timeText, bool getsDestroyed, int samples) {
    if (timeText.empty()) Refuse("replayTime is missing");
    const auto time = engine::ParseNumber<double>(timeText);
    // One step of slack: 180.02 s is the limit, not 180.
    if (!time || *time < 0 || *time > raceSeconds + stepSeconds)
        Refuse("replayTime " + std::string(timeText) + " s lies outside the race's 0 to 180 s");
    // A time of 60 s is 3000 steps, so 3300 samples leave 300 extra, a drive that ran out after
    // the finish; 3150 leave 150, which passes only for a destroyed cart.
    const long extra = samples - std::lround(*time / stepSeconds);
    const bool runOut = extra >= fewestRunOutSteps && extra <= mostRunOutSteps;
    const bool exploded = extra >= fewestExtraSteps && extra <= mostExtraSteps;
    if (!runOut && !(getsDestroyed && exploded))
        Refuse("replayTime " + std::string(timeText) + " s does not fit " +
               std::to_string(samples) + " samples of 0.02 s");
}

}  // namespace

void CheckPlausibleDrive(const ChallengeUpload& upload) {
    const FloatArray2D& rootPositions = upload.rootPositions;
    const FloatArray3D& wheelPositions = upload.wheelPositions;
    const int samples = upload.sampleCount;
    // Must come first: a time of at least 0 and 145 or more extra steps mean that sample 0, read
    // next, exists.
    CheckTime(upload.time, upload.getsDestroyed, samples);
    if (std::abs(rootPositions.At(0, 2)) > startLineReach)
        Refuse("the drive starts " + OneDecimal(rootPositions.At(0, 2)) + " m from the start line");

    // 150 m/s for 0.02 s is 3 m, so a squared step above 9 is refused.
    const double farthestStep = fastestMetresPerSecond * stepSeconds;
    for (int i = 0; i < samples; ++i) {
        const Point root = Root(rootPositions, i);
        for (int w = 0; w < 4; ++w) {
            const double reach = SquaredDistance(Wheel(wheelPositions, i, w), root);
            if (reach > wheelReach * wheelReach)
                Refuse("wheel " + std::to_string(w) + " is " + OneDecimal(std::sqrt(reach)) +
                       " m from the cart in sample " + std::to_string(i));
        }
        // Sample 0 has no predecessor to measure a step from, but its wheels are checked.
        if (i == 0) continue;
        const double step = SquaredDistance(root, Root(rootPositions, i - 1));
        if (step > farthestStep * farthestStep)
            Refuse("the cart moves " + OneDecimal(std::sqrt(step) / stepSeconds) +
                   " m/s in sample " + std::to_string(i) + ", faster than any cart");
    }
}

}  // namespace server
