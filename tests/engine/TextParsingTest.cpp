/*
 * Pins down how text is trimmed and turned into numbers. The number tests are tables: each row
 * pairs a text with the value it must give, and a loop runs the parser over them and prints the
 * text of a row that fails.
 */
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>

#include "engine/TextParsing.h"

namespace {

TEST(Trim, DropsEveryAsciiWhitespaceAtBothEndsAndNothingInside) {
    EXPECT_EQ(engine::Trim(" \t\n\v\f\rcoins = 5 \t\n\v\f\r"), "coins = 5");
    EXPECT_EQ(engine::Trim("\r\n"), "");
    EXPECT_EQ(engine::Trim(""), "");
    // The two bytes are a no-break space in UTF-8. Trimming must leave them whole, as removing one
    // would break the encoding.
    EXPECT_EQ(engine::Trim("\xC2\xA0x"), "\xC2\xA0x") << "only ASCII whitespace";
}

template <class T>
struct NumberRow {
    const char* text;
    // Empty means that the parser must refuse the text, which keeps a refusal distinct from a real
    // 0.
    std::optional<T> value;
};

TEST(ParseNumber, WholeNumbersAreDigitsWithAnOptionalSign) {
    const NumberRow<int> rows[] = {
        {"42", 42},  {"+42", 42}, {"-42", -42}, {"-0", 0},          {"2147483647", 2147483647},
        {"", {}},    {"+", {}},   {"++1", {}},                       // one sign at most
        {"+-1", {}}, {" 1", {}},  {"1 ", {}},                        // trimming is the caller's
        {"1.5", {}}, {"1e1", {}}, {"0x10", {}}, {"2147483648", {}},  // out of range
    };
    for (const auto& row : rows)
        EXPECT_EQ(engine::ParseNumber<int>(row.text), row.value) << row.text;
}

TEST(ParseNumber, DecimalNumbersTakeAFractionAndAnExponentButNoInfinityOrNaN) {
    const NumberRow<float> rows[] = {
        {"33.52", 33.52f}, {"+1.5", 1.5f},   {"-0.25", -0.25f}, {".5", 0.5f},
        {"1E+09", 1e9f},   {"1e-05", 1e-5f}, {"inf", {}},       {"-Infinity", {}},
        {"nan", {}},       {"INF", {}},   // files spell these themselves
        {"1,5", {}},       {"1e39", {}},  // beyond a float
        {"0x1p3", {}},     {"", {}},         {"1.5 ", {}},
    };
    for (const auto& row : rows)
        EXPECT_EQ(engine::ParseNumber<float>(row.text), row.value) << row.text;
    // The range depends on the type asked for: 1e39 is refused as a float above, while the far
    // larger 1e308 fits a double.
    EXPECT_EQ(engine::ParseNumber<double>("1e308"), 1e308);
}

}  // namespace
