#pragma once

#include "server/ChallengeUpload.h"
#include "server/FormEncoding.h"

namespace server {

// An upload whose drive no cart could have driven: answered 422 with the
// reason, and never stored.
class ImplausibleDrive : public BadRequest {
  public:
    using BadRequest::BadRequest;
};

// What the game's physics allows a recorded drive, with room to spare: every
// race a cart of any build drives passes, a forged one (its time cut, its
// positions moved or stretched) does not.
namespace drive_limits {
// The fixed physics step every client records at, s.
inline constexpr double stepSeconds = 0.02;
// The race's time limit, s.
inline constexpr double raceSeconds = 180;
// Steps recorded besides the race clock's: the 3 s countdown, and 3 s past
// the finish line unless the cart explodes (the recording ends at once
// then). Frames of up to 0.1 s may run the end a few steps long.
inline constexpr int fewestExtraSteps = 145, mostExtraSteps = 170;
inline constexpr int fewestRunOutSteps = 295, mostRunOutSteps = 320;
// The fastest cart (every level 8, boosting) peaks near 90 m/s; nothing the
// physics moves a cart farther in one step.
inline constexpr double fastestMetresPerSecond = 150;
// A wheel stays this close to the cart's root (about 1.5 m in every build), m.
inline constexpr double wheelReach = 2.5;
// The cart starts at z = 0 and stays there through the countdown, m.
inline constexpr double startLineReach = 5;
}  // namespace drive_limits

// Refuses, with ImplausibleDrive and a one-line reason, an upload (already
// checked by ParseChallengeUpload) whose race time is missing or disagrees
// with its number of samples, whose drive starts off the start line, or
// whose cart moves faster than any cart can or whose wheels come off it.
void CheckPlausibleDrive(const ChallengeUpload& upload);

}  // namespace server
