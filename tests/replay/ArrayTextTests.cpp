/*
 * Checks that ArrayText turns arrays into the agreed Base64 text and back, and that the Base64
 * writer and reader work in pieces of any size. A table of fixed examples pins the exact bytes,
 * and a table of array kinds feeds seeded random arrays of many lengths. Rows hold lambdas that
 * know their array type, so the test bodies loop over rows and compare plain texts, flags and
 * sizes. The remaining tests call the classes directly for single rules, such as raw float bits,
 * element order and refused input.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>
#include <limits>
#include <random>

#include "replay/ArrayText.h"
#include "tests/replay/StreamBytes.h"

namespace {

// The four examples every client must reproduce byte for byte.
struct WorkedExample {
    const char* name;
    std::function<std::string()> encode;
    std::function<bool(const std::string&)> decodesBack;
    const char* streamHex;
    const char* text;
};

const WorkedExample kWorkedExamples[] = {
    {"bool[2] {true, false}",
     [] {
         return ArrayText::Encode(std::vector<bool>{true, false});
     },
     [](const std::string& t) {
         return ArrayText::DecodeBoolArray(t) == std::vector<bool>{true, false};
     },
     "00 01000000 FFFFFFFF 01000000 00000000, 0F 01000000 02000000 01, 01 00, 0B",
     "AAEAAAD/////AQAAAAAAAAAPAQAAAAIAAAABAQAL"},
    {"int[1] {2}", [] { return ArrayText::Encode(std::vector<int>{2}); },
     [](const std::string& t) { return ArrayText::DecodeIntArray(t) == std::vector<int>{2}; },
     "00 01000000 FFFFFFFF 01000000 00000000, 0F 01000000 01000000 08, 02000000, 0B",
     "AAEAAAD/////AQAAAAAAAAAPAQAAAAEAAAAIAgAAAAs="},
    {"float[1, 3] {1, 2, 3}",
     [] {
         return ArrayText::Encode(FloatArray2D({1, 3}, {1, 2, 3}));
     },
     [](const std::string& t) {
         return ArrayText::DecodeFloatArray2D(t) == FloatArray2D({1, 3}, {1, 2, 3});
     },
     "00 01000000 FFFFFFFF 01000000 00000000, 07 01000000 02 02000000 01000000 03000000 00 0B,"
     " 0000803F 00000040 00004040, 0B",
     "AAEAAAD/////AQAAAAAAAAAHAQAAAAICAAAAAQAAAAMAAAAACwAAgD8AAABAAABAQAs="},
    {"float[0, 4, 3]",
     [] {
         return ArrayText::Encode(FloatArray3D({0, 4, 3}));
     },
     [](const std::string& t) {
         return ArrayText::DecodeFloatArray3D(t) == FloatArray3D({0, 4, 3});
     },
     "00 01000000 FFFFFFFF 01000000 00000000, 07 01000000 02 03000000 00000000 04000000 03000000 "
     "00 0B, 0B",
     "AAEAAAD/////AQAAAAAAAAAHAQAAAAIDAAAAAAAAAAQAAAADAAAAAAsL"},
};

TEST(ArrayText, EncodesTheWorkedExamplesExactly) {
    for (const auto& example : kWorkedExamples) {
        // This goes from hex to Base64 without ArrayText, so a mismatch here points at the row or
        // at Base64Encode, and a mismatch only in the next check points at the array encoder.
        EXPECT_EQ(TextOf(example.streamHex), example.text)
            << example.name << ": table is inconsistent";
        EXPECT_EQ(example.encode(), example.text) << example.name;
    }
}

TEST(ArrayText, DecodesTheWorkedExamplesBack) {
    for (const auto& example : kWorkedExamples)
        EXPECT_TRUE(example.decodesBack(example.text)) << example.name;
}

// One random array of a kind, with `n` in the first dimension.
struct Sample {
    std::string text;
    bool decodesToSameValues;
    std::size_t streamSize;  // bytes before Base64, by the record layout
};

// Encode picks its overload from Array, but the decoder has to be passed in, since the text does
// not select a C++ type. A decoder that throws fails the test directly instead of setting the flag
// to false.
template <class Array, class Decode>
Sample Encoded(const Array& values, Decode decode, std::size_t streamSize) {
    std::string text = ArrayText::Encode(values);
    return {text, decode(text) == values, streamSize};
}

std::vector<float> RandomFloats(std::mt19937& rng, std::size_t count) {
    // Finite values only: a NaN would make the == in Encoded false even after a perfect round
    // trip.
    std::uniform_real_distribution<float> value(-5000.0f, 5000.0f);
    std::vector<float> values(count);
    for (float& v : values) v = value(rng);
    return values;
}

struct ArrayKind {
    const char* name;
    // The header is 17 bytes, so the record type is byte 18, the last of a group of three, and the
    // character at index 23 holds its low six bits: 0x0F is 15, 'P', and 0x07 is 7, 'H'.
    char recordLetter;  // Base64 of the record type right after the header
    std::function<Sample(std::mt19937&, int n)> make;
};

const ArrayKind kArrayKinds[] = {
    {"float[]", 'P',
     [](std::mt19937& rng, int n) {
         // 28 bytes surround the elements: 17 of header, 10 of record (type 1, id 4, length 4,
         // element type 1) and 1 for the end record.
         return Encoded(RandomFloats(rng, n), ArrayText::DecodeFloatArray, 28 + 4 * n);
     }},
    {"int[]", 'P',
     [](std::mt19937& rng, int n) {
         std::vector<int> values(n);
         for (int& v : values) v = int(rng());
         return Encoded(values, ArrayText::DecodeIntArray, 28 + 4 * n);
     }},
    {"bool[]", 'P',
     [](std::mt19937& rng, int n) {
         std::vector<bool> values(n);
         // vector<bool> hands out proxies, so the reference loop used for int would not compile
         // here.
         for (std::size_t i = 0; i < values.size(); ++i) values[i] = rng() % 2 == 0;
         return Encoded(values, ArrayText::DecodeBoolArray, 28 + n);
     }},
    {"float[n, m]", 'H',
     [](std::mt19937& rng, int n) {
         int m = int(rng() % 6);
         // A table record takes 20 bytes before its elements: type 1, id 4, shape 1, rank 4, two
         // lengths 8, element type 2. Header and end record make that 38. m can be 0, which gives
         // rows without columns.
         return Encoded(FloatArray2D({n, m}, RandomFloats(rng, n * m)),
                        ArrayText::DecodeFloatArray2D, 38 + 4 * n * m);
     }},
    {"float[n, 4, 3]", 'H',
     [](std::mt19937& rng, int n) {
         // The third length adds 4 bytes to the 38, and a sample is 4 * 3 floats of 4 bytes, 48.
         // 42 + 48n is a multiple of three, so this kind has no padding at any n.
         return Encoded(FloatArray3D({n, 4, 3}, RandomFloats(rng, n * 12)),
                        ArrayText::DecodeFloatArray3D, 42 + 48 * n);
     }},
};

// Sample counts that meet every Base64 padding case, plus some random ones.
std::vector<int> SampleCounts(std::mt19937& rng) {
    // For float[] the counts 0, 1 and 2 give 28, 32 and 36 bytes, which leave 1, 2 and 0 over
    // after groups of three: two, one and no padding characters.
    std::vector<int> counts = {0, 1, 2, 3, 4, 5, 6, 100, 9300};
    for (int i = 0; i < 20; ++i) counts.push_back(int(rng() % 500));
    return counts;
}

TEST(ArrayText, RandomArraysOfEveryKindDecodeToTheSameValues) {
    // The fixed seed repeats the same generator sequence in every run. The kinds share the
    // generator, so adding a kind or a count changes the arrays drawn after it.
    std::mt19937 rng(20240611);
    for (const auto& kind : kArrayKinds)
        for (int n : SampleCounts(rng))
            EXPECT_TRUE(kind.make(rng, n).decodesToSameValues) << kind.name << " n=" << n;
}

TEST(ArrayText, TextLengthFollowsTheRecordLayout) {
    std::mt19937 rng(7);
    for (const auto& kind : kArrayKinds) {
        for (int n : SampleCounts(rng)) {
            Sample sample = kind.make(rng, n);
            // Each started group of three bytes becomes four characters: int[1] has 32 bytes, (32
            // + 2) / 3 = 11 groups, 44 characters.
            EXPECT_EQ(sample.text.size(), (sample.streamSize + 2) / 3 * 4)
                << kind.name << " n=" << n;
        }
    }
}

TEST(ArrayText, EveryTextStartsWithTheHeaderThenTheRecordLetter) {
    std::mt19937 rng(99);
    for (const auto& kind : kArrayKinds) {
        for (int n : SampleCounts(rng)) {
            std::string text = kind.make(rng, n).text;
            // The last of these 23 characters mixes four header bits with the top two bits of the
            // record type. Both record types are below 0x40, so those bits are zero and the prefix
            // is the same for all kinds.
            EXPECT_EQ(text.substr(0, 23), "AAEAAAD/////AQAAAAAAAAA") << kind.name;
            EXPECT_EQ(text[23], kind.recordLetter) << kind.name;
        }
    }
}

// Comparing values would also miss a lost sign, as -0.0f equals 0.0f. 0x7FA00001 is a signaling
// NaN, with the quiet bit 0x00400000 clear; a step that quiets it would give 0x7FE00001 and so
// another text.
TEST(ArrayText, FloatBitsSurviveDecodingAndEncodingAgain) {
    // NaN never compares equal, so compare the texts: they hold the raw bits.
    std::vector<float> values = {0.0f,
                                 -0.0f,
                                 std::numeric_limits<float>::infinity(),
                                 -std::numeric_limits<float>::infinity(),
                                 std::numeric_limits<float>::quiet_NaN(),
                                 std::bit_cast<float>(0x7FA00001u),
                                 std::numeric_limits<float>::denorm_min(),
                                 std::numeric_limits<float>::max()};
    std::string text = ArrayText::Encode(values);
    EXPECT_EQ(ArrayText::Encode(ArrayText::DecodeFloatArray(text)), text);
    FloatArray2D table({2, 4}, values);
    std::string tableText = ArrayText::Encode(table);
    EXPECT_EQ(ArrayText::Encode(ArrayText::DecodeFloatArray2D(tableText)), tableText);
}

TEST(ArrayText, ElementsAreRowMajorWithTheLastIndexFastest) {
    FloatArray3D values({2, 4, 3});
    values.At(1, 2, 0) = 7.5f;  // offset (1 * 4 + 2) * 3 + 0 = 18
    EXPECT_EQ(values.data[18], 7.5f);
    EXPECT_EQ(ArrayText::DecodeFloatArray3D(ArrayText::Encode(values)).At(1, 2, 0), 7.5f);
}

TEST(ArrayText, RefusesToEncodeAnArrayWhoseDataDoesNotMatchItsLengths) {
    FloatArray2D values({2, 3});
    // Five values remain for lengths that call for 2 * 3 = 6. Callers can change data freely, so
    // Encode has to compare the two itself.
    values.data.pop_back();
    EXPECT_THROW(ArrayText::Encode(values), std::invalid_argument);
}

TEST(RectangularFloatArray, IndexOutsideTheLengthsThrows) {
    FloatArray2D values({2, 3});
    EXPECT_THROW(values.At(2, 0), std::out_of_range);
    // Column 3 of row 0 would be offset 3, a valid place in the six values (row 1, column 0), so
    // each index must be checked against its own length.
    EXPECT_THROW(values.At(0, 3), std::out_of_range);
    EXPECT_THROW(values.At(-1, 0), std::out_of_range);
}

TEST(RectangularFloatArray, NegativeLengthsAreRefused) {
    EXPECT_THROW(FloatArray2D({-1, 3}), std::invalid_argument);
}

TEST(Base64Writer, PiecesOfAnySizeGiveTheTextOfTheWhole) {
    std::vector<std::uint8_t> bytes(100);
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = std::uint8_t(i * 37 + 11);
    std::string whole = Base64Encode(bytes);
    for (std::size_t cut1 = 0; cut1 <= 7; ++cut1) {
        // Equal cuts make the middle piece empty; the others start and stop at every place within
        // a group of three.
        for (std::size_t cut2 = cut1; cut2 <= 12; ++cut2) {
            Base64Writer writer(bytes.size());
            std::span<const std::uint8_t> all(bytes);
            writer.Write(all.subspan(0, cut1));
            writer.Write(all.subspan(cut1, cut2 - cut1));
            writer.Write(all.subspan(cut2));
            EXPECT_EQ(std::move(writer).Finish(), whole) << cut1 << "," << cut2;
        }
    }
}

// An empty array's elements come as a piece without data (a null pointer),
// often while a group is still open; the sanitizer build stops on any copy
// from null.
TEST(Base64, EmptyPiecesWithoutDataAreNothingAtAnyPoint) {
    const std::uint8_t bytes[] = {1, 2, 3, 4};
    const std::span<const std::uint8_t> none;
    Base64Writer writer(sizeof bytes);
    writer.Write(none);
    writer.Write(std::span(bytes).first(1));
    writer.Write(none);
    // One byte is still waiting in an open group, so this piece first fills that group and leaves
    // its last byte to the next.
    writer.Write(std::span(bytes).subspan(1));
    writer.Write(none);
    std::string text = std::move(writer).Finish();
    EXPECT_EQ(text, Base64Encode(bytes));

    Base64Reader reader(text);
    std::uint8_t read[4] = {};
    reader.Read({});
    reader.Read(std::span(read).first(1));
    reader.Read({});
    reader.Read(std::span(read).subspan(1));
    EXPECT_TRUE(std::equal(std::begin(read), std::end(read), std::begin(bytes)));
    EXPECT_EQ(Base64Encode(none), "");
}

TEST(Base64Reader, PiecesOfAnySizeGiveTheBytesOfTheWhole) {
    std::vector<std::uint8_t> bytes(50);
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = std::uint8_t(i * 91 + 3);
    // These sizes end in no, two and one padding characters.
    for (std::size_t size : {48u, 49u, 50u}) {
        std::string text = Base64Encode(std::span(bytes).first(size));
        for (std::size_t piece : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 29u, 50u}) {
            Base64Reader reader(text);
            std::vector<std::uint8_t> read;
            while (reader.Remaining() > 0) {
                std::vector<std::uint8_t> chunk(std::min(piece, reader.Remaining()));
                reader.Read(chunk);
                read.insert(read.end(), chunk.begin(), chunk.end());
            }
            EXPECT_EQ(read, std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + size))
                << "size " << size << " piece " << piece;
        }
    }
}

TEST(Base64Reader, RefusesACharacterOutsideTheAlphabetWhereverItIsAndHoweverItIsRead) {
    std::vector<std::uint8_t> bytes(60);
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = std::uint8_t(i * 37 + 11);
    const std::string text = Base64Encode(bytes);
    // '-' and '_' belong to the URL-safe alphabet. '\x80' and '\xff' are negative where char is
    // signed, so a table lookup needs an unsigned conversion first.
    for (char bad : {'*', '-', '_', ' ', '\0', '\x80', '\xff'}) {
        for (std::size_t at = 0; at < text.size(); ++at) {
            std::string broken = text;
            broken[at] = bad;
            for (std::size_t piece : {1u, 7u, 60u}) {
                // Built outside EXPECT_THROW: the constructor has to accept the text, and the
                // error must come from a Read.
                Base64Reader reader(broken);
                std::vector<std::uint8_t> chunk(piece);
                EXPECT_THROW(while (reader.Remaining() > 0) reader.Read(
                                 std::span(chunk).first(std::min(piece, reader.Remaining()))),
                             ReplayFormatError)
                    << int(bad) << " at " << at << ", pieces of " << piece;
            }
        }
    }
}

}  // namespace
