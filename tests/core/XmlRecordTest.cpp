/*
 * Checks the conversion of doubles, floats, ints and booleans to and from XML text. The parse
 * calls take the text and the name of the element it belongs to, and throw ReadError when the text
 * does not fit the type; the last test looks for both in the message. The tests share no state.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/XmlRecord.h"

using namespace Controller::Xml;

TEST(XmlValue, DoublesAreWrittenInTheShortestTextThatReadsBack) {
    struct Row {
        double value;
        const char* text;
    };
    const Row rows[] = {
        {100000, "100000"},  // whole numbers carry no decimal point
        {0, "0"},
        {-25000, "-25000"},
        {0.1, "0.1"},
        {1234567.5, "1234567.5"},
        {1e14, "100000000000000"},
        {1e15, "1E+15"},  // above fourteen digits the exponent form takes over
        {1.5e-5, "0.000015"},
        {1e-6, "1E-06"},
        {std::numeric_limits<double>::infinity(), "INF"},
        {-std::numeric_limits<double>::infinity(), "-INF"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(FormatDouble(row.value), row.text);
        // Reading the same row back pins both directions with exact equality: 1.5e-5 must give
        // 0.000015, and that text must give the identical double.
        EXPECT_EQ(ParseDouble(row.text, "coins"), row.value) << row.text;
    }
    // NaN is unequal to itself, so it would fail as a table row and needs isnan.
    EXPECT_EQ(FormatDouble(std::nan("")), "NaN");
    EXPECT_TRUE(std::isnan(ParseDouble("NaN", "coins")));
}

TEST(XmlValue, NumbersReadInTheSchemaFormsWithSurroundingWhitespace) {
    EXPECT_EQ(ParseDouble(" 12.5\n", "coins"), 12.5);
    EXPECT_EQ(ParseDouble("+7", "coins"), 7);
    EXPECT_EQ(ParseDouble("1E3", "coins"), 1000);
    EXPECT_EQ(ParseInt("\t-42 ", "ribbons"), -42);
    EXPECT_EQ(ParseInt("+42", "ribbons"), 42);
    EXPECT_EQ(ParseFloat("0.02", "time"), 0.02f);
}

TEST(XmlValue, TextsThatAreNotNumbersAreReadErrors) {
    for (const char* text : {"", " ", "abc", "12abc", "1.5.2", "inf", "nan", "+-1", "0x10"}) {
        EXPECT_THROW(ParseDouble(text, "coins"), ReadError) << '"' << text << '"';
    }
    // The ten-digit texts lie one past each end of a 32-bit int, so overflow must throw instead of
    // wrapping.
    for (const char* text : {"", "1.5", "2147483648", "-2147483649", "7 7", "+"}) {
        EXPECT_THROW(ParseInt(text, "ribbons"), ReadError) << '"' << text << '"';
    }
}

TEST(XmlValue, BooleansReadBothSchemaSpellings) {
    EXPECT_TRUE(ParseBool("true", "flag"));
    EXPECT_TRUE(ParseBool(" 1 ", "flag"));
    EXPECT_FALSE(ParseBool("false", "flag"));
    EXPECT_FALSE(ParseBool("0", "flag"));
    EXPECT_THROW(ParseBool("True", "flag"), ReadError);
    EXPECT_THROW(ParseBool("yes", "flag"), ReadError);
    EXPECT_EQ(FormatBool(true), "true");
    EXPECT_EQ(FormatBool(false), "false");
}

TEST(XmlValue, AReadErrorNamesTheElementAndTheText) {
    try {
        ParseInt("lots", "ribbons");
        // Without this, a ParseInt that returned normally would let the test pass unchecked.
        FAIL() << "no error";
    } catch (const ReadError& error) {
        EXPECT_NE(std::string(error.what()).find("ribbons"), std::string::npos);
        EXPECT_NE(std::string(error.what()).find("lots"), std::string::npos);
    }
}
