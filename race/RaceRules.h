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
// A cart this far (m) below the ground under it has left the track: it fell
// off an end or through the ground, and the race ends with it as a wreck.
// Deep enough that no landing reaches it, shallow enough that a cart falls
// that far within about two seconds even on the moon.
inline constexpr float kOffTrackDepth = 2;
// A forfeit counts as one only before this z; further on it is a plain explosion.
inline constexpr float kForfeitMaxZ = 500;
// Seconds of the countdown, "3" to "1" before "GO".
inline constexpr float kCountdownSeconds = 3;

// The race time one physics step later. The clock stays on the grid of
// whole steps: adding 0.02 s to a float every step drifts by almost a
// hundredth of a second over a race.
float NextStepTime(float elapsedTime, float stepSeconds);

// The three race clock texts of a time: whole minutes, whole seconds within
// the minute and hundredths within the second, each of at least two digits,
// all truncated, so the clock reads what has passed: 33.52 s reads "00",
// "33", "52" and 59.999 s "00", "59", "99". Times below 0 read as 0.
struct TimerTexts {
    std::string minutes, seconds, milliseconds;
};
TimerTexts FormatTimer(float elapsedTime);

// The countdown's number for the time left: "3" down to 2.5 s, "2" down to
// 1.5 s, "1" from there to 0 and below.
std::string CountdownText(float countDownTimer);

// A time as the race clock shows it, "mm:ss:hh": 65.4321 s gives "01:05:43".
std::string FormatTimeSpan(float seconds);

bool IsOverTimeLimit(float elapsedTime);

// Whether a cart whose root is at `height` has left the track whose ground
// under it is at `groundHeight`.
bool HasLeftTrack(float height, float groundHeight);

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

// What the result screen tells the player about the upload of their race,
// from the server's HTTP status (0: no answer) and body: nothing when it was
// stored; the server's one-line reason when it refused the race (4xx), cut
// to printable ASCII and 160 characters; otherwise that it could not be sent.
std::string UploadNoticeText(long status, std::string_view body);

// How a race ended, as the result panel tells it.
struct RaceEnding {
    bool playerWrecked = false;  // the cart exploded or left the track, not by a forfeit
    bool forfeited = false;      // the forfeit counted
    bool overTimeLimit = false;
    bool tankIsEmpty = false;  // no fuel left when the race ended
    float playerTime = 0;      // s, the race clock
    float playerZ = 0;         // m, where the cart ended (its wreck, if wrecked)
    bool hasChallenger = false;
    bool challengerWrecked = false;
    float challengerTime = 0;  // s, the recorded race's time
    float challengerZ = 0;     // m, where the challenger's recording ends
    float finishZ = 0;         // m, the finish line
};
// The panel's texts: the cause ("WRECKED", "OUT OF FUEL" for a forfeit or
// time limit with an empty tank, "FORFEITED", "TIME UP", or empty for a
// race run to the line), each cart's time as the clock shows it (short of
// the line, the player's distance from the start, "685 M", and the
// challenger's "WRECKED"), and the margin: seconds when
// both crossed the line ("AHEAD BY 1.25 S", or "DEAD HEAT" within half a
// hundredth), else metres between where they ended ("BEHIND BY 35 M");
// empty without a challenger.
struct ResultSummary {
    std::string cause, playerTime, challengerTime, margin;
};
ResultSummary SummarizeRace(const RaceEnding& ending);

}  // namespace Controller::RaceRules
