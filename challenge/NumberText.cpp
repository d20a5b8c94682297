#include "challenge/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>

namespace Controller::NumberText {

namespace {
std::string_view Trim(std::string_view text) {
    constexpr std::string_view kSpace = " \t\n\v\f\r";
    size_t first = text.find_first_not_of(kSpace);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

// from_chars takes a minus but no plus sign.
std::string_view DropPlus(std::string_view text) {
    if (text.size() > 1 && text[0] == '+' && text[1] != '-' && text[1] != '+') {
        text.remove_prefix(1);
    }
    return text;
}

template <class T>
bool ParseWhole(std::string_view text, T& value) {
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && error == std::errc() && end == text.data() + text.size();
}
}  // namespace

int ParseIntOrZero(std::string_view text) {
    int value = 0;
    return ParseWhole(DropPlus(Trim(text)), value) ? value : 0;
}

float ParseSingleOrZero(std::string_view text) {
    std::string_view number = DropPlus(Trim(text));
    // Only digits, sign, point and exponent: from_chars would also take
    // "inf" and "nan", which no race time is.
    if (number.find_first_not_of("0123456789+-.eE") != std::string_view::npos) return 0;
    float value = 0;
    return ParseWhole(number, value) ? value : 0;
}

std::string FormatSingle(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";

    // Shortest round-trip digits and decimal exponent: "d.ddde+XX".
    char buffer[32];
    char* end = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                              std::chars_format::scientific)
                    .ptr;
    std::string_view scientific(buffer, static_cast<size_t>(end - buffer));
    size_t e = scientific.find('e');
    std::string digits(scientific.substr(0, e));
    std::erase(digits, '.');
    int exponent = std::atoi(std::string(scientific.substr(e + 1)).c_str());

    std::string text = std::signbit(value) ? "-" : "";
    const int count = static_cast<int>(digits.size());
    const int scale = exponent + 1;  // digits before the decimal point
    // A float never needs more than nine digits, so up to nine before the
    // point always print in full.
    if (scale > 9 || scale < -3) {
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
        text += digits.substr(0, static_cast<size_t>(scale)) + "." +
                digits.substr(static_cast<size_t>(scale));
    }
    return text;
}

}  // namespace Controller::NumberText
