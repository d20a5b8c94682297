#pragma once

#include <locale.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

// Shortest round-trip text for float and double, laid out as std::to_chars
// lays it out and read back as std::from_chars reads it. The profile, the
// challenge files and the upload form hold numbers in this text, and the
// browser build's standard library has no floating-point to_chars or
// from_chars, so every build writes and reads them here. Header-only, like
// TextParsing.h, so the server and the replay library use it too.
namespace engine {

// How FormatShortest lays the digits out: "1.25e+03" or "1250".
enum class FloatLayout { Scientific, Fixed };

// The fewest significant digits that read back as the value, and the power
// of ten of the first: value = d.ddd × 10^exponent. Among equally short
// digits, the ones closest to the value. Zero is "0" with exponent 0.
struct ShortestDecimal {
    std::string digits;
    int exponent = 0;
};

namespace float_text_detail {

// printf and strtod follow the locale's decimal point; the texts never do.
class CLocaleScope {
  public:
    CLocaleScope() : previous_(uselocale(CLocale())) {}
    ~CLocaleScope() { uselocale(previous_); }
    CLocaleScope(const CLocaleScope&) = delete;
    CLocaleScope& operator=(const CLocaleScope&) = delete;

  private:
    static locale_t CLocale() {
        static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t{});
        return c;
    }
    locale_t previous_;
};

template <class T>
T ReadBack(const char* text) {
    if constexpr (std::is_same_v<T, float>)
        return std::strtof(text, nullptr);
    else
        return std::strtod(text, nullptr);
}

// "d.ddde±x" from printf's %e.
inline ShortestDecimal FromScientific(const char* text) {
    ShortestDecimal decimal;
    const char* at = text;
    for (; *at != 'e'; ++at)
        if (*at != '.') decimal.digits += *at;
    decimal.exponent = std::atoi(at + 1);
    return decimal;
}

// The decimal of the same length one unit in the last digit up or down,
// keeping the length: 9.99 up is 1.00e+1, 1.00 down is 9.99e-1.
inline ShortestDecimal Neighbour(ShortestDecimal decimal, bool up) {
    std::string& d = decimal.digits;
    size_t i = d.size();
    if (up) {
        while (i > 0 && d[i - 1] == '9') d[--i] = '0';
        if (i == 0) {
            d.insert(d.begin(), '1');
            d.pop_back();
            ++decimal.exponent;
        } else {
            ++d[i - 1];
        }
    } else {
        while (i > 0 && d[i - 1] == '0') d[--i] = '9';
        --d[i - 1];
        if (d[0] == '0') {
            d.erase(d.begin());
            d.push_back('9');
            --decimal.exponent;
        }
    }
    return decimal;
}

template <class T>
bool ReadsBackAs(const ShortestDecimal& decimal, T magnitude) {
    char text[48];
    std::snprintf(text, sizeof text, "%c.%se%d", decimal.digits[0], decimal.digits.c_str() + 1,
                  decimal.exponent);
    return ReadBack<T>(text) == magnitude;
}

}  // namespace float_text_detail

// The shortest decimal of a finite, non-negative value.
template <class T>
ShortestDecimal ShortestDigits(T magnitude) {
    static_assert(std::is_floating_point_v<T>);
    using namespace float_text_detail;
    if (magnitude == 0) return {"0", 0};
    CLocaleScope c;
    // Each length's nearest decimal (printf rounds half to even, as to_chars
    // breaks ties); max_digits10 always reads back.
    constexpr int kMostDigits = std::numeric_limits<T>::max_digits10;
    T back = 0;
    auto Nearest = [&](int count) {
        char text[48];
        std::snprintf(text, sizeof text, "%.*e", count - 1, static_cast<double>(magnitude));
        back = ReadBack<T>(text);
        return FromScientific(text);
    };
    int binaryExponent = 0;
    const bool powerOfTwo = std::frexp(magnitude, &binaryExponent) == T(0.5) &&
                            binaryExponent > std::numeric_limits<T>::min_exponent;
    if (powerOfTwo) {
        // The rounding interval is half as wide below as above, so the nearest
        // decimal may miss while the one on the other side reads back.
        for (int count = 1;; ++count) {
            ShortestDecimal nearest = Nearest(count);
            if (back == magnitude || count == kMostDigits) return nearest;
            ShortestDecimal other = Neighbour(nearest, back < magnitude);
            if (ReadsBackAs(other, magnitude)) return other;
        }
    }
    // Elsewhere the interval is symmetric: once a length's nearest decimal
    // reads back, every longer one's does, so halving finds the shortest.
    int shortest = kMostDigits;
    ShortestDecimal found;
    for (int low = 1; low < shortest;) {
        const int middle = (low + shortest) / 2;
        ShortestDecimal nearest = Nearest(middle);
        if (back == magnitude) {
            shortest = middle;
            found = std::move(nearest);
        } else {
            low = middle + 1;
        }
    }
    return found.digits.empty() ? Nearest(kMostDigits) : found;
}

// The value in its shortest round-trip text, exactly as std::to_chars writes
// it with the layout: "-1.5e-07", "3e+10", "0.00000015", "29999998976" (in
// fixed layout every integer digit is the value's own), "inf", "-nan".
template <class T>
std::string FormatShortest(T value, FloatLayout layout) {
    const std::string sign = std::signbit(value) ? "-" : "";
    if (std::isnan(value)) return sign + "nan";
    if (std::isinf(value)) return sign + "inf";
    const ShortestDecimal decimal = ShortestDigits(std::fabs(value));
    const std::string& digits = decimal.digits;
    const int count = static_cast<int>(digits.size());
    if (layout == FloatLayout::Scientific) {
        char exponent[16];
        std::snprintf(exponent, sizeof exponent, "e%c%02d", decimal.exponent < 0 ? '-' : '+',
                      std::abs(decimal.exponent));
        return sign + digits[0] + (count > 1 ? "." + digits.substr(1) : "") + exponent;
    }
    const int scale = decimal.exponent + 1;  // digits before the point
    if (scale >= count) {
        // Equally long texts all read back; to_chars takes the exact one.
        float_text_detail::CLocaleScope c;
        char text[std::numeric_limits<T>::max_exponent10 + 4];
        std::snprintf(text, sizeof text, "%.0f", static_cast<double>(value));
        return text;
    }
    if (scale <= 0) return sign + "0." + std::string(static_cast<size_t>(-scale), '0') + digits;
    return sign + digits.substr(0, static_cast<size_t>(scale)) + "." +
           digits.substr(static_cast<size_t>(scale));
}

// The value the whole text spells as std::from_chars reads it: an optional
// minus, digits with an optional point (at least one digit), an optional
// exponent. None for anything else (a plus sign, whitespace, "inf", "nan",
// hexadecimal) and for a value beyond the type's range or so small that it
// reads as zero.
template <class T>
std::optional<T> ParseFloating(std::string_view text) {
    static_assert(std::is_floating_point_v<T>);
    constexpr auto IsDigit = [](char c) { return c >= '0' && c <= '9'; };
    size_t at = 0;
    auto SkipDigits = [&] {
        const size_t from = at;
        while (at < text.size() && IsDigit(text[at])) ++at;
        return at - from;
    };
    if (at < text.size() && text[at] == '-') ++at;
    size_t mantissaDigits = SkipDigits();
    if (at < text.size() && text[at] == '.') {
        ++at;
        mantissaDigits += SkipDigits();
    }
    if (mantissaDigits == 0) return std::nullopt;
    const size_t mantissaEnd = at;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
        if (SkipDigits() == 0) return std::nullopt;
    }
    if (at != text.size()) return std::nullopt;

    const std::string copy(text);  // strtod needs the end marked
    float_text_detail::CLocaleScope c;
    const T value = float_text_detail::ReadBack<T>(copy.c_str());
    if (std::isinf(value)) return std::nullopt;
    const bool zeroDigits =
        text.substr(0, mantissaEnd).find_first_not_of("-0.") == std::string_view::npos;
    if (value == 0 && !zeroDigits) return std::nullopt;
    return value;
}

}  // namespace engine
