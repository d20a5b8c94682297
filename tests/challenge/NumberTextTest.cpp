#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "challenge/NumberText.h"

using namespace Controller::NumberText;

namespace {

TEST(NumberText, LevelsThatAreNotWholeNumbersReadAsZero) {
    struct Row {
        const char* text;
        int value;
    } rows[] = {
        {"7", 7},
        {"0", 0},
        {"-3", -3},  // out of the catalogue, but a number
        {"+4", 4},
        {"  5\t", 5},  // surrounding spaces are allowed
        {"", 0},       // empty
        {"x", 0},      // not a number
        {"1.5", 0},    // a fraction is not a level
        {"2.0", 0},
        {"1e2", 0},
        {"3x", 0},  // trailing rubbish
        {"5 5", 0},
        {"+-1", 0},
        {"2147483647", 2147483647},
        {"2147483648", 0},  // past int range
        {"-2147483649", 0},
        {"0x10", 0},
    };
    for (const Row& row : rows) EXPECT_EQ(ParseIntOrZero(row.text), row.value) << row.text;
}

TEST(NumberText, RaceTimesThatAreNotNumbersReadAsZero) {
    struct Row {
        const char* text;
        float value;
    } rows[] = {
        {"63.52", 63.52f},  {"180", 180.0f}, {"1E-05", 1e-5f}, {"1.5E+09", 1.5e9f},
        {" 12.5 ", 12.5f},  {"+2.5", 2.5f},  {"-0.5", -0.5f},  {".5", 0.5f},
        {"", 0.0f},         {"fast", 0.0f},  {"12,5", 0.0f},   // the decimal point is a point
        {"1.2.3", 0.0f},    {"NaN", 0.0f},                     // never a race time
        {"Infinity", 0.0f}, {"inf", 0.0f},   {"1e999", 0.0f},  // past float range
    };
    for (const Row& row : rows) EXPECT_EQ(ParseSingleOrZero(row.text), row.value) << row.text;
}

TEST(NumberText, FloatsFormatInTheShortestGeneralForm) {
    struct Row {
        float value;
        const char* text;
    } rows[] = {
        {63.52f, "63.52"},
        {180.0f, "180"},
        {0.0f, "0"},
        {-0.0f, "-0"},
        {-60.0f, "-60"},  // few digits never go scientific
        {0.1f, "0.1"},
        {1.0f / 3.0f, "0.33333334"},
        {0.0001f, "0.0001"},  // the last fixed exponent below one
        {0.00001f, "1E-05"},
        {123456789.0f, "123456790"},  // nine places still fixed
        {1e9f, "1E+09"},
        {1.5e9f, "1.5E+09"},
        {3.4028235e38f, "3.4028235E+38"},
        {1e-45f, "1E-45"},
        {std::numeric_limits<float>::quiet_NaN(), "NaN"},
        {std::numeric_limits<float>::infinity(), "Infinity"},
        {-std::numeric_limits<float>::infinity(), "-Infinity"},
    };
    for (const Row& row : rows) EXPECT_EQ(FormatSingle(row.value), row.text) << row.text;
}

TEST(NumberText, EveryFormattedFiniteFloatReadsBackToItself) {
    for (float v : {63.52f, 0.02f, 179.98f, 1e-5f, 7.0e-39f, 2.5e20f, -12.75f, 16777217.0f}) {
        EXPECT_EQ(ParseSingleOrZero(FormatSingle(v)), v) << FormatSingle(v);
    }
}

}  // namespace
