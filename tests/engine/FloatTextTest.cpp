// The shortest round-trip text against std::to_chars and std::from_chars:
// the tables hold on every build; where the standard library has the
// floating-point forms, many random values and texts must match them byte
// for byte too.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/FloatText.h"
#include "engine/TextParsing.h"

#if defined(__cpp_lib_to_chars)
#include <charconv>
#endif

namespace {

using engine::FloatLayout;
using engine::FormatShortest;

// One value with its expected text in both layouts. A null fixed text means that layout is not
// checked for the row.
template <class T>
struct FormatRow {
    T value;
    const char* scientific;
    const char* fixed;
};

TEST(FloatText, WritesTheShortestDigitsInToCharsLayout) {
    // Some literals are rounded before the formatter sees them: a float holds 24 significant bits,
    // so 16777217 is already 16777216. The scientific text keeps just enough digits to identify
    // the float, while the fixed text of a large whole number spells out its exact value, as with
    // 3e10.
    const FormatRow<float> floats[] = {
        {0.0f, "0e+00", "0"},
        {-0.0f, "-0e+00", "-0"},
        {1.0f, "1e+00", "1"},
        {0.1f, "1e-01", "0.1"},
        {63.52f, "6.352e+01", "63.52"},
        {1.0f / 3.0f, "3.3333334e-01", "0.33333334"},
        {1.5e-7f, "1.5e-07", "0.00000015"},
        {3e10f, "3e+10", "30000001024"},  // fixed: the value's own integer digits
        {1e15f, "1e+15", "999999986991104"},
        {16777217.0f, "1.6777216e+07", "16777216"},
        {3.4028235e38f, "3.4028235e+38", "340282346638528859811704183484516925440"},
        {1.1754944e-38f, "1.1754944e-38", "0.000000000000000000000000000000000000011754944"},
        {1e-45f, "1e-45", "0.000000000000000000000000000000000000000000001"},  // least subnormal
        {std::ldexp(1.0f, -140), "7.17e-43", "0.000000000000000000000000000000000000000000717"},
        // Powers of two, whose rounding interval is lopsided: the nearest decimal
        // of the shortest length misses, the one on the other side reads back.
        {std::ldexp(1.0f, 87), "1.5474251e+26", "154742504910672534362390528"},
        {std::ldexp(1.0f, -96), "1.2621775e-29", "0.000000000000000000000000000012621775"},
        {std::numeric_limits<float>::infinity(), "inf", "inf"},
        {-std::numeric_limits<float>::quiet_NaN(), "-nan", "-nan"},
    };
    for (const auto& row : floats) {
        EXPECT_EQ(FormatShortest(row.value, FloatLayout::Scientific), row.scientific);
        EXPECT_EQ(FormatShortest(row.value, FloatLayout::Fixed), row.fixed);
    }
    // The same rules at double precision: 2^-24 is exactly 5.9604644775390625e-08, but one digit
    // fewer already reads back to it, so the shorter text is expected.
    const FormatRow<double> doubles[] = {
        {0.1, "1e-01", "0.1"},
        {-1234567.5, "-1.2345675e+06", "-1234567.5"},
        {1e23, "1e+23", "99999999999999991611392"},
        {5e-324, "5e-324", nullptr},
        {2.2250738585072014e-308, "2.2250738585072014e-308", nullptr},
        {1.7976931348623157e308, "1.7976931348623157e+308", nullptr},
        {9007199254740993.0, "9.007199254740992e+15", "9007199254740992"},
        {0.30000000000000004, "3.0000000000000004e-01", "0.30000000000000004"},
        {std::ldexp(1.0, 100), "1.2676506002282294e+30", "1267650600228229401496703205376"},
        {std::ldexp(1.0, -24), "5.960464477539063e-08", "0.00000005960464477539063"},
    };
    for (const auto& row : doubles) {
        EXPECT_EQ(FormatShortest(row.value, FloatLayout::Scientific), row.scientific);
        if (row.fixed) {
            EXPECT_EQ(FormatShortest(row.value, FloatLayout::Fixed), row.fixed);
        }
    }
}

// A text and the value it must read as; an empty optional means the text must be refused as a
// whole.
template <class T>
struct ParseRow {
    const char* text;
    std::optional<T> value;
};

TEST(FloatText, ReadsOnlyWhatFromCharsReadsWhole) {
    // The smallest rows sit around half the least subnormal, about 7.006e-46: 7.1e-46 lies above
    // it and rounds up to 1e-45, while 7e-46 lies below and is refused. A true zero such as 0e-400
    // is accepted whatever its exponent, but 1e-400 is a nonzero value that would vanish, so it is
    // refused.
    const ParseRow<float> rows[] = {
        {"1", 1.0f},
        {"-1.5", -1.5f},
        {".5", 0.5f},
        {"5.", 5.0f},
        {"-.5", -0.5f},
        {"00.5e0005", 5e4f},
        {"1E+9", 1e9f},
        {"1e-45", 1e-45f},
        {"7.1e-46", 1e-45f},
        {"-0", -0.0f},
        {"0e-400", 0.0f},
        {"3.4028235e38", 3.4028235e38f},
        {"", {}},
        {"-", {}},
        {".", {}},
        {"-.", {}},
        {"e5", {}},
        {"1e", {}},
        {"1e+", {}},
        {"1.5.3", {}},
        {"1-2", {}},
        {"+1", {}},
        {" 1", {}},
        {"1 ", {}},
        {"0x1p3", {}},
        {"inf", {}},
        {"nan", {}},
        {"1,5", {}},
        {"1e39", {}},           // beyond a float
        {"3.40282357e38", {}},  // past the halfway point to the next power of two
        {"7e-46", {}},          // half the least subnormal rounds to zero
        {"1e-400", {}},
    };
    for (const auto& row : rows) {
        const std::optional<float> value = engine::ParseFloating<float>(row.text);
        EXPECT_EQ(value, row.value) << row.text;
        // Zero and negative zero compare equal, so the sign of the "-0" row needs its own check.
        if (value) {
            EXPECT_EQ(std::signbit(*value), std::signbit(*row.value)) << row.text;
        }
    }
    EXPECT_EQ(engine::ParseFloating<double>("1e-310"), 1e-310) << "subnormal doubles read";
    EXPECT_EQ(engine::ParseFloating<double>("1e-400"), std::nullopt);
}

// The unsigned integer as wide as T: 32 bits for a four-byte type, otherwise 64.
template <class T>
using BitsOf = std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>;

// std::bit_cast, which the browser build's standard library lacks.
template <class To, class From>
To BitCast(From from) {
    static_assert(sizeof(To) == sizeof(From));
    To to;
    // Copying the bytes keeps the bit pattern unchanged; the assertion above ensures that neither
    // object is overrun or left partly filled.
    std::memcpy(&to, &from, sizeof to);
    return to;
}

// Values whose text is hard to get right: random bit patterns (a quarter of
// them subnormal, a quarter near the top of the range), powers of two and
// of ten and their neighbours.
template <class T>
std::vector<T> HardValues(int randomCount) {
    using Bits = BitsOf<T>;
    // The stored fraction bits, without the implicit leading one: 23 for float, 52 for double.
    constexpr int kMantissaBits = std::numeric_limits<T>::digits - 1;
    std::vector<T> values;
    // The fixed seed gives the same values on every run, so a failure can be reproduced.
    std::mt19937_64 random(20261224);
    for (int i = 0; i < randomCount; ++i) {
        Bits bits = static_cast<Bits>(random());
        // Keeping only the fraction bits clears the sign and exponent, which leaves a subnormal
        // or, if they are all zero, zero.
        if (i % 4 == 1) bits &= (Bits(1) << kMantissaBits) - 1;
        // Sets the seven bits below the sign, the upper part of the exponent. For a float this
        // forces exponent field 254 or 255, so some of these values are infinities or NaNs and
        // users of the list must expect them.
        if (i % 4 == 2) bits |= Bits(0x7F) << (sizeof(Bits) * 8 - 8);
        values.push_back(BitCast<T>(bits));
    }
    // Starts at the least subnormal: for float -125 - 23 - 1 = -149. The last step, 2^128 for
    // float, is already infinity.
    for (int e = std::numeric_limits<T>::min_exponent - kMantissaBits - 1;
         e <= std::numeric_limits<T>::max_exponent; ++e)
        values.push_back(std::ldexp(T(1), e));
    // Starting eight below the smallest normal power of ten takes the list into the subnormals:
    // for float from -37 down to 1e-45.
    for (int e = std::numeric_limits<T>::min_exponent10 - 8;
         e <= std::numeric_limits<T>::max_exponent10; ++e) {
        const T power = static_cast<T>(std::pow(10.0L, e));
        for (T v : {power, std::nextafter(power, T(0)), std::nextafter(power, T(INFINITY))})
            values.push_back(v);
    }
    return values;
}

template <class T>
void ExpectEveryValueReadsBackFromItsShortestText(const std::vector<T>& values) {
    for (T value : values) {
        // ParseFloating refuses "inf" and "nan", so only finite values can make the round trip.
        if (!std::isfinite(value)) continue;
        const std::string text = FormatShortest(value, FloatLayout::Scientific);
        const std::optional<T> back = engine::ParseFloating<T>(text);
        ASSERT_TRUE(back) << text;
        // Comparing bits instead of values also catches a lost sign on zero. The assertion ends
        // this helper at the first failure, but the caller still goes on to the next type.
        ASSERT_EQ(BitCast<BitsOf<T>>(*back), BitCast<BitsOf<T>>(value)) << text;
    }
}

TEST(FloatText, EveryHardValueReadsBackFromItsShortestText) {
    ExpectEveryValueReadsBackFromItsShortestText(HardValues<float>(20000));
    ExpectEveryValueReadsBackFromItsShortestText(HardValues<double>(20000));
}

#if defined(__cpp_lib_to_chars)

template <class T>
std::string ToChars(T value, std::chars_format format) {
    // Large enough for the longest fixed text: 5e-324 needs 326 characters, and a minus sign adds
    // one.
    char buffer[400];
    return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, value, format).ptr);
}

template <class T>
std::optional<T> FromCharsWhole(const std::string& text) {
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so "1.5.3" would succeed as 1.5.
    // Requiring the end of the text turns such partial reads into a refusal, as ParseFloating
    // does.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

template <class T>
void ExpectTextsMatchTheStandardLibrary(const std::vector<T>& values) {
    int mismatches = 0;
    for (T value : values) {
        for (auto [layout, format] :
             {std::pair{FloatLayout::Scientific, std::chars_format::scientific},
              std::pair{FloatLayout::Fixed, std::chars_format::fixed}}) {
            const std::string expected = ToChars(value, format);
            const std::string ours = FormatShortest(value, layout);
            // Each mismatch is counted but only the first ten are printed, so a broad failure does
            // not flood the output. The count rises only when the texts differ, because && skips
            // the increment otherwise.
            if (ours != expected && ++mismatches <= 10)
                ADD_FAILURE() << "wrote " << ours << " for " << expected;
        }
    }
    EXPECT_EQ(mismatches, 0);
}

TEST(FloatText, WritesEveryHardValueByteForByteAsToChars) {
    ExpectTextsMatchTheStandardLibrary(HardValues<float>(100000));
    ExpectTextsMatchTheStandardLibrary(HardValues<double>(100000));
}

// Texts near every value: its shortest text, the halfway points to its
// neighbours (the exact midpoint and a hair either side), other precisions,
// and short random strings of number characters.
template <class T>
std::vector<std::string> HardTexts(const std::vector<T>& values) {
    std::vector<std::string> texts;
    std::mt19937 random(17);
    char text[900];
    for (T value : values) {
        // from_chars accepts "inf" and "nan" where ParseFloating refuses them, so such texts must
        // not enter the comparison.
        if (!std::isfinite(value)) continue;
        texts.push_back(FormatShortest(value, FloatLayout::Scientific));
        // The next value above the maximum is infinity, so there is no finite midpoint, and its
        // text would have no 'e' to split at below.
        if (value == std::numeric_limits<T>::max()) continue;
        // The midpoint needs one significant bit more than T holds, so the sum is formed in long
        // double; in T it would round to one of the neighbours.
        const long double up = (static_cast<long double>(value) +
                                std::nextafter(value, std::numeric_limits<T>::infinity())) /
                               2;
        // 800 decimals leave room for the whole expansion of the midpoint, and the buffer of 900
        // also takes the sign, leading digit, point and exponent.
        std::snprintf(text, sizeof text, "%.800Le", up);
        std::string midpoint(text);
        const size_t e = midpoint.find('e');
        const std::string mantissa = midpoint.substr(0, e), exponent = midpoint.substr(e);
        const size_t last = mantissa.find_last_not_of('0');
        texts.push_back(mantissa.substr(0, last + 1) + exponent);
        texts.push_back(mantissa.substr(0, last + 1) + "1" + exponent);
        // For 1.0f the midpoint is 1.000000059604644775390625. The three texts end in 0625, 06251
        // and 06249999: on the tie, just above it and just below it. Only a reader that weighs
        // every digit rounds all three correctly.
        texts.push_back(mantissa.substr(0, last) + std::to_string(mantissa[last] - '0' - 1) +
                        "9999" + exponent);
        // Up to 24 decimals here and up to 49 in the fixed form below, so the texts range from too
        // few digits to identify the value to far more than needed.
        std::snprintf(text, sizeof text, "%.*e", static_cast<int>(random() % 25),
                      static_cast<double>(value));
        texts.push_back(text);
        std::snprintf(text, sizeof text, "%.*f", static_cast<int>(random() % 50),
                      static_cast<double>(value));
        texts.push_back(text);
    }
    // Drawing from number characters alone gives many near-numbers, such as a second point or a
    // bare exponent, along with valid ones.
    const std::string alphabet = "0123456789.-+eE";
    for (int i = 0; i < 50000; ++i) {
        std::string randomText(1 + random() % 7, ' ');
        for (char& c : randomText) c = alphabet[random() % alphabet.size()];
        texts.push_back(randomText);
    }
    return texts;
}

template <class T>
void ExpectReadingMatchesTheStandardLibrary(const std::vector<T>& values) {
    int mismatches = 0;
    for (const std::string& text : HardTexts(values)) {
        const std::optional<T> expected = FromCharsWhole<T>(text);
        const std::optional<T> ours = engine::ParseFloating<T>(text);
        // Equality is tested first, so when ours is empty expected is too, and both are
        // dereferenced only when both hold a value. The sign check tells -0 from 0.
        const bool same =
            expected == ours && (!ours || std::signbit(*ours) == std::signbit(*expected));
        if (!same && ++mismatches <= 10)
            ADD_FAILURE() << "read \"" << text << "\" as "
                          << (ours ? std::to_string(*ours) : "nothing") << ", from_chars as "
                          << (expected ? std::to_string(*expected) : "nothing");
    }
    EXPECT_EQ(mismatches, 0);
}

TEST(FloatText, ReadsEveryHardTextAsFromCharsDoes) {
    ExpectReadingMatchesTheStandardLibrary(HardValues<float>(20000));
    ExpectReadingMatchesTheStandardLibrary(HardValues<double>(20000));
}

#endif

}  // namespace
