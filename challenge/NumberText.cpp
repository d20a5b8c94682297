/*
 * Converts numbers to and from server text. Reading trims and parses, falling back to 0; writing
 * takes the shortest digits and a decimal exponent, then decides where the sign, the point and any
 * padding zeros go.
 */
#include "challenge/NumberText.h"

#include <cmath>
#include <cstdlib>

#include "engine/FloatText.h"
#include "engine/TextParsing.h"

namespace Controller::NumberText {

int ParseIntOrZero(std::string_view text) {
    return engine::ParseNumber<int>(engine::Trim(text)).value_or(0);
}

float ParseSingleOrZero(std::string_view text) {
    return engine::ParseNumber<float>(engine::Trim(text)).value_or(0);
}

std::string FormatSingle(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";

    const auto [digits, exponent] = engine::ShortestDigits(std::fabs(value));

    // The sign bit is tested rather than value < 0, so negative zero keeps its minus; the digits
    // come from the absolute value.
    std::string text = std::signbit(value) ? "-" : "";
    const int count = static_cast<int>(digits.size());
    const int scale = exponent + 1;  // digits before the decimal point
    // A float never needs more than nine digits, so up to nine before the
    // point always print in full.
    if (scale > 9 || scale < -3) {
        // 1.5e9 has digits "15" and exponent 9, so scale is 10 and the text becomes "1.5E+09".
        text += digits[0];
        if (count > 1) text.append(".").append(digits, 1);
        std::string power = std::to_string(std::abs(exponent));
        text +=
            std::string("E") + (exponent < 0 ? '-' : '+') + (power.size() < 2 ? "0" : "") + power;
    } else if (scale <= 0) {
        text += "0." + std::string(static_cast<size_t>(-scale), '0') + digits;
    } else if (scale >= count) {
        text += digits + std::string(static_cast<size_t>(scale - count), '0');
    } else {
        // 63.52 has digits "6352" and exponent 1, so scale 2 puts the point after "63".
        text += digits.substr(0, static_cast<size_t>(scale)) + "." +
                digits.substr(static_cast<size_t>(scale));
    }
    return text;
}

}  // namespace Controller::NumberText
