/*
 * Turns plain race numbers into the texts, flags and payouts that a race shows. The functions keep
 * no state between calls: each result comes from the arguments and the constants in the header.
 * Times pass through one truncation to whole hundredths, which FormatTimer splits and
 * FormatTimeSpan joins, so clock and result panel agree on a time. SummarizeRace builds on that,
 * taking the cause first and then comparing times or distances, depending on who reached the line.
 */
#include "race/RaceRules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace Controller::RaceRules {

namespace {
// At least two digits.
std::string TwoDigits(long long value) {
    std::string digits = std::to_string(value);
    if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
    return digits;
}

// The whole hundredths of a second in a time, truncated. A tenth of a
// millisecond is added first, so that a time a float holds just below its
// hundredth still reads as that hundredth.
long long WholeHundredths(float seconds) {
    if (!(seconds > 0)) return 0;  // NaN too
    // For example 0.29f is held as about 0.28999999, which is 28.999999 hundredths: floor alone
    // gives 28, with the 0.01 added it gives 29.
    return static_cast<long long>(std::floor(static_cast<double>(seconds) * 100 + 0.01));
}
}  // namespace

float NextStepTime(float elapsedTime, float stepSeconds) {
    // The count of steps is recovered by rounding, which throws away the float's error before the
    // next step is added. With 0.02 s steps, 0.0599999 reads as 3 steps and gives 4 * 0.02 = 0.08.
    // stepSeconds must not be 0.
    const double steps = std::round(static_cast<double>(elapsedTime) / stepSeconds);
    return static_cast<float>((steps + 1) * stepSeconds);
}

TimerTexts FormatTimer(float t) {
    const long long hundredths = WholeHundredths(t);
    // 65.4321 s is 6543 hundredths: 6543 / 6000 = 1 minute, 65 % 60 = 5 seconds, 43 left over.
    return {TwoDigits(hundredths / 6000), TwoDigits(hundredths / 100 % 60),
            TwoDigits(hundredths % 100)};
}

std::string CountdownText(float countDownTimer) {
    // Without this bound 0.4 would round to "0". In between, lround takes halves upward, so 2.5
    // still reads "3".
    if (countDownTimer < 1) return "1";
    if (countDownTimer > 3) return "3";
    return std::to_string(std::lround(countDownTimer));
}

std::string FormatTimeSpan(float seconds) {
    const TimerTexts texts = FormatTimer(seconds);
    return texts.minutes + ":" + texts.seconds + ":" + texts.milliseconds;
}

bool IsOverTimeLimit(float elapsedTime) {
    return std::floor(elapsedTime / 60.0f) >= static_cast<float>(kTimeLimitMinutes);
}

bool HasLeftTrack(float height, float groundHeight) {
    return height < groundHeight - kOffTrackDepth;
}

PositionDisplay DistanceDisplay(float gap, bool challengerIsActive) {
    // A gap of 35 stays hidden, while -35 is shown, since a challenger behind has the lower
    // threshold.
    float threshold = gap > 0 ? 50.0f : 25.0f;
    PositionDisplay display;
    if (std::fabs(gap) < threshold || !challengerIsActive) return display;
    display.isShown = true;
    display.playerIsAhead = gap < 0;
    long metres = std::lround(std::fabs(gap));
    // -52.4 rounds to 52 and leaves the text unset although the display is shown; -54.6 rounds to
    // 55 and sets "55m".
    if (metres % 5 == 0) display.text = std::to_string(metres) + "m";
    return display;
}

RaceReward OrdinaryReward(bool playerWin, std::string_view condition, double wager) {
    if (playerWin) {
        // Tested before the condition, so a race without a wager pays the same win however it was
        // won.
        if (wager == 0) return {0, 10, 30};
        if (condition == kStraight) return {2 * wager, 50, 60};
        if (condition == kDistance) return {2 * wager, 40, 50};
        return {2 * wager, 10, 10};
    }
    if (wager == 0) return {0, 0, 10};
    if (condition == kStraight) return {0, 30, 20};
    if (condition == kDistance) return {0, 20, 10};
    return {0, 0, 10};
}

std::string UploadNoticeText(long status, std::string_view body) {
    if (status >= 200 && status < 400) return {};
    if (status == 0) return "YOUR RACE WAS NOT SHARED: THE CHALLENGE SERVER COULD NOT BE REACHED";
    if (status >= 500)
        return "YOUR RACE WAS NOT SHARED: THE CHALLENGE SERVER FAILED (HTTP " +
               std::to_string(status) + ")";
    // The server's text is shown as plain characters only, and its first line.
    constexpr std::size_t kLongestReason = 160;
    std::string reason;
    for (char c : body.substr(0, body.find('\n'))) {
        if (reason.size() == kLongestReason) break;
        reason += c >= ' ' && c <= '~' ? c : '?';
    }
    if (reason.empty()) reason = "HTTP " + std::to_string(status);
    return "YOUR RACE WAS NOT SHARED, THE SERVER REFUSED IT: " + reason;
}

namespace {
std::string Cause(const RaceEnding& e) {
    if (e.playerWrecked) return "WRECKED";
    // An empty tank is a cause only together with a forfeit or the time limit; a cart that crosses
    // the line on its last drop gets no cause.
    if ((e.forfeited || e.overTimeLimit) && e.tankIsEmpty) return "OUT OF FUEL";
    if (e.forfeited) return "FORFEITED";
    if (e.overTimeLimit) return "TIME UP";
    return "";
}

std::string Margin(bool isAhead, double amount, int decimals, const char* unit) {
    char number[32];
    std::snprintf(number, sizeof number, "%.*f", decimals, amount);
    return std::string(isAhead ? "AHEAD BY " : "BEHIND BY ") + number + " " + unit;
}
}  // namespace

ResultSummary SummarizeRace(const RaceEnding& e) {
    ResultSummary summary;
    summary.cause = Cause(e);
    const bool playerFinished = !e.playerWrecked && !e.forfeited && !e.overTimeLimit;
    // Short of the line the cause says why; the slot of the time tells how
    // far the cart got.
    summary.playerTime = playerFinished
                             ? FormatTimeSpan(e.playerTime)
                             : std::to_string(std::lround(std::max(0.0f, e.playerZ))) + " M";
    if (!e.hasChallenger) return summary;
    summary.challengerTime = e.challengerWrecked ? "WRECKED" : FormatTimeSpan(e.challengerTime);
    if (playerFinished && !e.challengerWrecked) {
        // A tie goes to the player, as the result does.
        const double gap = static_cast<double>(e.challengerTime) - e.playerTime;
        // The limit is half of the last printed digit; a smaller gap would print as 0.00. Times of
        // 60.00 for the player and 61.25 for the challenger give a gap of 1.25, "AHEAD BY 1.25 S".
        summary.margin =
            std::abs(gap) < 0.005 ? "DEAD HEAT" : Margin(gap > 0, std::abs(gap), 2, "S");
        return summary;
    }
    // A finisher counts as standing exactly on the line, whatever z it rolled on to. With the line
    // at 800, a player wrecked at 765 against a challenger who finished is "BEHIND BY 35 M".
    const float playerEnd = playerFinished ? e.finishZ : e.playerZ;
    const float challengerEnd = e.challengerWrecked ? e.challengerZ : e.finishZ;
    summary.margin =
        Margin(playerEnd >= challengerEnd, std::round(std::abs(playerEnd - challengerEnd)), 0, "M");
    return summary;
}

}  // namespace Controller::RaceRules
