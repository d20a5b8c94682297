/*
 * Feeds the ArrayText decoders spoiled texts and requires a ReplayFormatError with a fixed message
 * prefix for each. The rows are made from a few valid pieces: TextAfterHeader puts the header
 * before hex records and encodes them, and Replaced spoils characters of a finished text. Each row
 * names a decoder, which Decode maps to the matching call. Two more tests decode valid texts, to
 * show that the bases are sound and that a zero dimension is no error.
 */
#include <gtest/gtest.h>

#include "replay/ArrayText.h"
#include "tests/replay/StreamBytes.h"

namespace {

enum class Decoder { Float, Int, Bool, Float2D, Float3D };

void Decode(Decoder decoder, const std::string& text) {
    switch (decoder) {
        case Decoder::Float:
            ArrayText::DecodeFloatArray(text);
            break;
        case Decoder::Int:
            ArrayText::DecodeIntArray(text);
            break;
        case Decoder::Bool:
            ArrayText::DecodeBoolArray(text);
            break;
        case Decoder::Float2D:
            ArrayText::DecodeFloatArray2D(text);
            break;
        case Decoder::Float3D:
            ArrayText::DecodeFloatArray3D(text);
            break;
    }
}

// int[2] {2, 3}, valid: the base most rows spoil one way.
constexpr const char* kIntRecord = "0F 01000000 02000000 08 02000000 03000000";
// Built at start-up, as is kMalformedTexts. Within one source file such constants are set up in
// order of definition, so these pieces must stay above the table that uses them.
const std::string kIntText = TextAfterHeader(std::string(kIntRecord) + "0B");  // ends "...AAAL"
// int[1] {2}, whose text ends in one "=".
const std::string kPaddedIntText = "AAEAAAD/////AQAAAAAAAAAPAQAAAAEAAAAIAgAAAAs=";
// Array records of float[1, 3] and float[1, 4, 3] up to their elements.
constexpr const char* kTableRecord = "07 01000000 02 02000000 01000000 03000000 00 0B";
// The 0B that closes this piece is the float element type, not the end record, which is another 0B
// after the elements. The lengths 1, 4 and 3 call for 12 floats.
constexpr const char* kWheelRecord = "07 01000000 02 03000000 01000000 04000000 03000000 00 0B";
// Hex digits, not bytes: eight per float, so 96 digits give 48 zero bytes.
const std::string kTwelveFloats(12 * 8, '0');

// Overwrites as many characters as `with` has, so the text keeps its length, a multiple of four,
// and the row is not refused for its length instead. `at` plus that size must stay within the
// text.
std::string Replaced(std::string text, std::size_t at, std::string_view with) {
    return text.replace(at, with.size(), with);
}

struct MalformedText {
    const char* reason;
    Decoder decoder;
    std::string text;
};

// For the bits under the padding: the last group "AAs=" carries 18 bits for two bytes, so 's'
// (101100) ends in two unused bits, and 't' (101101) sets one of them while the bytes stay the
// same. The length FFFFFF7F is 0x7FFFFFFF: two of them overflow a 32-bit product, three a 64-bit
// one. Rows that read one kind as another hold complete streams, so only the check of type, shape
// or rank can refuse them.
const MalformedText kMalformedTexts[] = {
    // Base64 itself
    {"empty text", Decoder::Int, ""},
    {"a character outside the alphabet", Decoder::Int, Replaced(kIntText, 30, "*")},
    {"a URL-safe character instead of '/'", Decoder::Int, Replaced(kIntText, 11, "_")},
    {"a line break inside", Decoder::Int, Replaced(kIntText, 20, "\r\nAA")},
    {"length not a multiple of four", Decoder::Int,
     kPaddedIntText.substr(0, kPaddedIntText.size() - 1)},
    {"padding in the middle", Decoder::Int, Replaced(kIntText, 8, "AA==")},
    {"three padding characters", Decoder::Int, kIntText.substr(0, kIntText.size() - 4) + "A==="},
    {"non-zero bits under the padding", Decoder::Int,
     Replaced(kPaddedIntText, kPaddedIntText.size() - 2, "t")},
    // truncated streams
    {"ends inside the header", Decoder::Int, TextOf("00 01000000 FF")},
    {"header only", Decoder::Int, TextAfterHeader("")},
    {"ends inside the array record", Decoder::Int, TextAfterHeader("0F 01000000 02")},
    {"ends inside the elements", Decoder::Int,
     TextAfterHeader("0F 01000000 02000000 08 02000000 03")},
    {"no end record", Decoder::Int, TextAfterHeader(kIntRecord)},
    {"ends inside the lengths of a table", Decoder::Float2D,
     TextAfterHeader("07 01000000 02 02000000 01")},
    // not the fixed header
    {"header with root id 2", Decoder::Int,
     TextOf(std::string("00 02000000 FFFFFFFF 01000000 00000000") + kIntRecord + "0B")},
    {"header with format version 2.0", Decoder::Int,
     TextOf(std::string("00 01000000 FFFFFFFF 02000000 00000000") + kIntRecord + "0B")},
    {"stream starting with another record", Decoder::Int,
     TextOf(std::string("0B 01000000 FFFFFFFF 01000000 00000000") + kIntRecord + "0B")},
    // other records
    {"a string record instead of an array", Decoder::Int,
     TextAfterHeader("06 01000000 03 616263 0B")},
    {"array with object id 2", Decoder::Int,
     TextAfterHeader("0F 02000000 02000000 08 02000000 03000000 0B")},
    {"end record replaced by another byte", Decoder::Int,
     TextAfterHeader(std::string(kIntRecord) + "0C")},
    {"trailing garbage after the end record", Decoder::Int,
     TextAfterHeader(std::string(kIntRecord) + "0B 00")},
    {"a second end record", Decoder::Int, TextAfterHeader(std::string(kIntRecord) + "0B 0B")},
    // declared lengths that the bytes cannot fill
    {"negative length", Decoder::Int, TextAfterHeader("0F 01000000 FFFFFFFF 08 0B")},
    {"huge declared length", Decoder::Int, TextAfterHeader("0F 01000000 FFFFFF7F 08 02000000 0B")},
    {"length one more than the elements", Decoder::Int,
     TextAfterHeader("0F 01000000 03000000 08 02000000 03000000 0B")},
    {"huge bool length", Decoder::Bool, TextAfterHeader("0F 01000000 FFFFFF7F 01 01 0B")},
    {"negative table dimension", Decoder::Float2D,
     TextAfterHeader("07 01000000 02 02000000 FFFFFFFF 03000000 00 0B 0B")},
    {"table dimensions whose product overflows", Decoder::Float2D,
     TextAfterHeader("07 01000000 02 02000000 FFFFFF7F FFFFFF7F 00 0B 0B")},
    {"huge wheel table", Decoder::Float3D,
     TextAfterHeader("07 01000000 02 03000000 FFFFFF7F FFFFFF7F FFFFFF7F 00 0B 0B")},
    // another element type
    {"float[] read as int[]", Decoder::Int, TextAfterHeader("0F 01000000 01000000 0B 0000803F 0B")},
    {"int[] read as float[]", Decoder::Float, kIntText},
    {"int[] read as bool[]", Decoder::Bool, kIntText},
    {"bool[] read as int[]", Decoder::Int, TextAfterHeader("0F 01000000 01000000 01 01 0B")},
    {"a bool that is neither 0 nor 1", Decoder::Bool,
     TextAfterHeader("0F 01000000 02000000 01 01 02 0B")},
    {"double elements in a table", Decoder::Float2D,
     TextAfterHeader("07 01000000 02 02000000 01000000 01000000 00 06 000000000000F03F 0B")},
    {"object elements in a table", Decoder::Float2D,
     TextAfterHeader("07 01000000 02 02000000 01000000 01000000 02 0B 0000803F 0B")},
    // another rank or array shape
    {"float[] read as float[,]", Decoder::Float2D,
     TextAfterHeader("0F 01000000 01000000 0B 0000803F 0B")},
    {"float[,] read as float[]", Decoder::Float,
     TextAfterHeader(std::string(kTableRecord) + "0000803F 00000040 00004040 0B")},
    {"float[,] read as float[,,]", Decoder::Float3D,
     TextAfterHeader(std::string(kTableRecord) + "0000803F 00000040 00004040 0B")},
    {"float[,,] read as float[,]", Decoder::Float2D,
     TextAfterHeader(std::string(kWheelRecord) + kTwelveFloats + "0B")},
    {"a jagged array", Decoder::Float2D,
     TextAfterHeader(
         "07 01000000 01 02000000 01000000 03000000 00 0B 0000803F 00000040 00004040 0B")},
    {"a rectangular array with lower bounds", Decoder::Float2D,
     TextAfterHeader("07 01000000 05 02000000 01000000 03000000 00000000 00000000 00 0B 0000803F "
                     "00000040 00004040 0B")},
};

// Only ReplayFormatError is caught. A std::bad_alloc or std::length_error from allocating a
// declared length would leave the loop and fail the test, so such lengths must be refused as
// format errors.
TEST(ArrayText, RejectsEveryMalformedTextWithAFormatError) {
    for (const auto& row : kMalformedTexts) {
        SCOPED_TRACE(row.reason);
        try {
            Decode(row.decoder, row.text);
            ADD_FAILURE() << "accepted";
        } catch (const ReplayFormatError& e) {
            // With position 0, rfind can match only at the start: 0 means that the message begins
            // with the prefix, npos that it does not.
            EXPECT_EQ(std::string(e.what()).rfind("replay array text: ", 0), 0u) << e.what();
        }
    }
}

// If a base text were itself broken, the rows built on it would be refused for the wrong reason.
// The last check also shows that a FloatArray3D made from lengths alone holds zeros.
TEST(ArrayText, TheValidBaseOfTheMalformedRowsIsAccepted) {
    EXPECT_EQ(ArrayText::DecodeIntArray(kIntText), (std::vector<int>{2, 3}));
    EXPECT_EQ(ArrayText::DecodeIntArray(kPaddedIntText), std::vector<int>{2});
    EXPECT_EQ(ArrayText::DecodeFloatArray3D(
                  TextAfterHeader(std::string(kWheelRecord) + kTwelveFloats + "0B")),
              FloatArray3D({1, 4, 3}));
}

// 0 * 0x7FFFFFFF is 0, so the huge second length asks for no bytes, unlike the row where both are
// huge. It must still come back as declared, or encoding again would give another text.
TEST(ArrayText, ADimensionOfZeroMeansNoElementsWhateverTheOtherLengths) {
    std::string text = TextAfterHeader("07 01000000 02 02000000 00000000 FFFFFF7F 00 0B 0B");
    FloatArray2D values = ArrayText::DecodeFloatArray2D(text);
    EXPECT_EQ(values.lengths, (std::array<int, 2>{0, 0x7FFFFFFF}));
    EXPECT_TRUE(values.data.empty());
    EXPECT_EQ(ArrayText::Encode(values), text);
}

}  // namespace
