#pragma once

#include <optional>
#include <string>
#include <string_view>

// The race's rules as plain arithmetic and text, so that the numbers and
// texts the race shows can be checked without a scene. RaceController and
// TimerController apply them to the race UI and the profile.
namespace Controller::RaceRules {

// A race ends when floor(race time / 60) reaches this many minutes.
inline constexpr int kTimeLimitMinutes = 3;
// From this height (y, world units) the cart is warned, and explodes 10 s later.
inline constexpr float kElevationWarningHeight = 250;
inline constexpr double kElevationExplosionSeconds = 10;
// A forfeit counts as one only before this z; further on it is a plain explosion.
inline constexpr float kForfeitMaxZ = 500;
// Seconds of the countdown, "3" to "1" before "GO".
inline constexpr float kCountdownSeconds = 3;

// The three race clock texts, each a value rounded to the nearest whole
// number (halves away from zero) with at least two digits: minutes, seconds
// within the minute, hundredths within the second. Rounding, not
// truncation: 59.6 s reads "00", "60", "60".
struct TimerTexts {
    std::string minutes, seconds, milliseconds;
};
TimerTexts FormatTimer(float elapsedTime);

// The countdown's number for the time left: "3" down to 2.5 s, "2" down to
// 1.5 s, "1" from there to 0 and below.
std::string CountdownText(float countDownTimer);

// mm:ss:mmm of a duration rounded to the millisecond; minutes wrap at 60.
// 65.4321 gives "01:05:432", 5.05 gives "00:05:50" (milliseconds are not padded to three).
std::string FormatTimeSpan(float seconds);

bool IsOverTimeLimit(float elapsedTime);

// The distance display for gap = challenger z - player z.
struct PositionDisplay {
    bool isShown = false;
    // The player leads: the back arrow is lit, else the forward arrow.
    bool playerIsAhead = false;
    // A new text ("35m") only on multiples of 5 m; none keeps the old one.
    std::optional<std::string> text;
};
// Shown while the challenger's cart is active and at least 50 ahead or at
// least 25 behind.
PositionDisplay DistanceDisplay(float gap, bool challengerIsActive);

// The result conditions, as the panel and the payouts know them.
inline constexpr std::string_view kStraight = "Straight";
inline constexpr std::string_view kDistance = "Distance";
inline constexpr std::string_view kForfeit = "Forfeit";
inline constexpr std::string_view kNoChallenger = "NoChallenger";

// What an ordinary (non-boss) result pays. The wager was taken when the
// race was accepted: a win pays it back twice, a loss pays no coins.
struct RaceReward {
    double coins = 0;
    int ribbons = 0;
    int reputation = 0;
};
RaceReward OrdinaryReward(bool playerWin, std::string_view condition, double wager);

}  // namespace Controller::RaceRules
