#pragma once

#include <charconv>
#include <optional>
#include <string_view>
#include <system_error>
#include <type_traits>

#include "engine/FloatText.h"

// Trimming and number reading for every layer: save files, settings, the
// challenge protocol, the driver's commands and the server's options and
// forms. Header-only, so the server and the replay library use it without
// linking the engine.
namespace engine {

// Space, tab, line feed, vertical tab, form feed and carriage return: the
// ASCII whitespace of C's isspace.
inline constexpr std::string_view kWhitespace = " \t\n\v\f\r";

// The text without whitespace at either end.
constexpr std::string_view Trim(std::string_view text) {
    const std::size_t first = text.find_first_not_of(kWhitespace);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(kWhitespace) - first + 1);
}

// The number the whole text spells: an optional "+" or "-", decimal digits
// and, for floating-point types, a fraction and an exponent. None for
// anything else: an empty text, surrounding whitespace (Trim first where a
// format allows it), "inf" and "nan" in any spelling, or a value outside
// the range of T.
template <class T>
std::optional<T> ParseNumber(std::string_view text) {
    // Both readers take a minus but no plus sign.
    if (text.starts_with('+')) {
        text.remove_prefix(1);
        if (text.starts_with('+') || text.starts_with('-')) return std::nullopt;
    }
    if constexpr (std::is_floating_point_v<T>) {
        return ParseFloating<T>(text);
    } else {
        T value{};
        const char* end = text.data() + text.size();
        auto [stop, error] = std::from_chars(text.data(), end, value);
        if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
        return value;
    }
}

}  // namespace engine
