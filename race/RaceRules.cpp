#include "race/RaceRules.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace Controller::RaceRules {

namespace {
// A value as the custom number format "00": nearest whole number, halves
// away from zero, at least two digits.
std::string TwoDigits(float value) {
    long long whole = std::llround(static_cast<double>(value));
    char text[24];
    char* end = std::to_chars(text, text + sizeof text, whole < 0 ? -whole : whole).ptr;
    std::string digits(text, end);
    if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
    return whole < 0 ? "-" + digits : digits;
}
}  // namespace

TimerTexts FormatTimer(float t) {
    return {TwoDigits(std::floor(t / 60.0f)), TwoDigits(std::fmod(t, 60.0f)),
            TwoDigits(std::fmod(t * 1000.0f, 1000.0f) / 10.0f)};
}

std::string CountdownText(float countDownTimer) {
    if (countDownTimer < 1) return "1";
    if (countDownTimer > 3) return "3";
    return std::to_string(std::lround(countDownTimer));
}

std::string FormatTimeSpan(float seconds) {
    long long total = std::llround(static_cast<double>(seconds) * 1000.0);
    const char* sign = total < 0 ? "-" : "";
    total = std::llabs(total);
    auto minutes = static_cast<int>(total / 60000 % 60);
    auto wholeSeconds = static_cast<int>(total / 1000 % 60);
    auto milliseconds = static_cast<int>(total % 1000);
    char text[48];
    // Each component of a negative span carries the sign.
    std::snprintf(text, sizeof text, "%s%02d:%s%02d:%s%02d", sign, minutes, sign, wholeSeconds,
                  sign, milliseconds);
    return text;
}

bool IsOverTimeLimit(float elapsedTime) {
    return std::floor(elapsedTime / 60.0f) >= static_cast<float>(kTimeLimitMinutes);
}

PositionDisplay DistanceDisplay(float gap, bool challengerIsActive) {
    float threshold = gap > 0 ? 50.0f : 25.0f;
    PositionDisplay display;
    if (std::fabs(gap) < threshold || !challengerIsActive) return display;
    display.isShown = true;
    display.playerIsAhead = gap < 0;
    long metres = std::lround(std::fabs(gap));
    if (metres % 5 == 0) display.text = std::to_string(metres) + "m";
    return display;
}

RaceReward OrdinaryReward(bool playerWin, std::string_view condition, double wager) {
    if (playerWin) {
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

}  // namespace Controller::RaceRules
