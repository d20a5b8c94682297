/*
 * Converts arrays to and from Base64 text holding a small binary stream. Encoding builds the fixed
 * fields in a Prefix, and WriteStream sends them, the raw elements and the end byte through one
 * Base64Writer. Decoding walks the same fields in the same order with a StreamReader, which throws
 * ReplayFormatError at the first mismatch. The write and read functions therefore mirror each
 * other, and a change to the field order in one has to be made in the other.
 */
#include "replay/ArrayText.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <span>

#include "replay/Base64.h"

// Element bytes are copied straight from and into the vectors' memory, which
// is the stream's byte order only on little-endian machines (every target).
static_assert(std::endian::native == std::endian::little);
// The stream's int and float elements take 4 bytes each, and the length checks and raw copies
// below count on the same size in memory.
static_assert(sizeof(int) == 4 && sizeof(float) == 4 && std::numeric_limits<float>::is_iec559);

namespace {

// The one-byte underlying type matches the single byte each of these values takes in the stream.
enum RecordType : std::uint8_t {
    kSerializedStreamHeader = 0,
    kBinaryArray = 7,
    kMessageEnd = 11,
    kArraySinglePrimitive = 15,
};
enum PrimitiveType : std::uint8_t { kBoolean = 1, kInt32 = 8, kSingle = 11 };
constexpr std::uint8_t kRectangularArray = 2;
constexpr std::uint8_t kPrimitiveElements = 0;
// Has to equal the root object id in kHeader, the 1 stored in the four bytes after the record
// type.
constexpr std::int32_t kArrayObjectId = 1;

// Header record: root object 1, header id -1, format version 1.0.
constexpr std::array<std::uint8_t, 17> kHeader = {
    kSerializedStreamHeader, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 0, 0, 0, 0};
constexpr std::uint8_t kEnd[] = {kMessageEnd};

// A view without a copy: it is valid while the vector lives and is not resized. std::vector<bool>
// has no such contiguous elements, which is why its Encode and Decode go through a byte vector.
template <class T>
std::span<const std::uint8_t> BytesOf(const std::vector<T>& values) {
    return {reinterpret_cast<const std::uint8_t*>(values.data()), values.size() * sizeof(T)};
}
template <class T>
std::span<std::uint8_t> WritableBytesOf(std::vector<T>& values) {
    return {reinterpret_cast<std::uint8_t*>(values.data()), values.size() * sizeof(T)};
}

// ---- writing ----

// The fixed bytes in front of the elements: header and the array record's fields.
class Prefix {
  public:
    Prefix() { Append(kHeader); }
    void Byte(std::uint8_t value) { bytes[size++] = value; }
    void Int32(std::int32_t value) {
        std::memcpy(bytes.data() + size, &value, 4);
        size += 4;
    }
    std::span<const std::uint8_t> View() const { return {bytes.data(), size}; }

  private:
    void Append(std::span<const std::uint8_t> part) {
        std::copy(part.begin(), part.end(), bytes.begin() + size);
        size += part.size();
    }
    // Sized for the longest prefix, that of a rank 3 array: 17 header bytes, 12 for the two ids,
    // types and rank fields together, and 4 for each of three lengths, 41 in all. Rank 3 fills it
    // exactly, so a higher rank or another field needs a larger array.
    std::array<std::uint8_t, kHeader.size() + 12 + 4 * 3> bytes{};
    std::size_t size = 0;
};

std::string WriteStream(const Prefix& prefix, std::span<const std::uint8_t> elements) {
    // The writer must be told the exact byte count, as it throws on more or fewer; the 1 is the
    // end record. An empty float[] has a 27-byte prefix, so 28 bytes in all, which become 40
    // characters.
    Base64Writer writer(prefix.View().size() + elements.size() + 1);
    writer.Write(prefix.View());
    writer.Write(elements);
    writer.Write(kEnd);
    return std::move(writer).Finish();
}

std::string WriteSingle(PrimitiveType type, std::size_t count,
                        std::span<const std::uint8_t> elements) {
    // The stream stores the count as a signed 32-bit number, so a larger one would be cut by the
    // cast below.
    if (count > std::size_t(std::numeric_limits<std::int32_t>::max()))
        throw std::length_error("array too long for a replay array text");
    Prefix prefix;
    prefix.Byte(kArraySinglePrimitive);
    prefix.Int32(kArrayObjectId);
    prefix.Int32(static_cast<std::int32_t>(count));
    prefix.Byte(type);
    return WriteStream(prefix, elements);
}

template <std::size_t Rank>
std::string WriteRectangular(const RectangularFloatArray<Rank>& values) {
    // CountElements gives no value for negative or overflowing lengths, and an empty optional
    // differs from every size, so those throw here as well.
    if (CountElements(values.lengths) != values.data.size())
        throw std::invalid_argument("array data does not match its lengths");
    Prefix prefix;
    prefix.Byte(kBinaryArray);
    prefix.Int32(kArrayObjectId);
    prefix.Byte(kRectangularArray);
    prefix.Int32(static_cast<std::int32_t>(Rank));
    for (int length : values.lengths) prefix.Int32(length);
    prefix.Byte(kPrimitiveElements);
    prefix.Byte(kSingle);
    return WriteStream(prefix, BytesOf(values.data));
}

// ---- reading ----

// Walks one stream; `kind` names the array asked for in every error message.
class StreamReader {
  public:
    StreamReader(std::string_view text, const char* kind_) : kind(kind_), base64(text) {}

    std::size_t Remaining() const { return base64.Remaining(); }

    void Bytes(std::span<std::uint8_t> bytes, const char* what) {
        // Checked ahead of Base64Reader's own test so that the message names the array kind and
        // the part being read.
        if (bytes.size() > Remaining()) Fail(std::string("stream ends early in the ") + what);
        base64.Read(bytes);
    }
    std::uint8_t Byte(const char* what) {
        std::uint8_t value;
        Bytes({&value, 1}, what);
        return value;
    }
    std::int32_t Int32(const char* what) {
        std::uint8_t bytes[4];
        Bytes(bytes, what);
        std::int32_t value;
        std::memcpy(&value, bytes, 4);
        return value;
    }
    void Expect(std::uint8_t expected, std::uint8_t actual, const char* what) {
        if (actual != expected)
            Fail(std::string(what) + " is " + std::to_string(actual) + ", expected " +
                 std::to_string(expected));
    }

    void ReadHeader() {
        std::array<std::uint8_t, kHeader.size()> header;
        Bytes(header, "header");
        // The header has no variable fields, so one comparison of all 17 bytes settles it.
        if (header != kHeader) Fail("the stream does not start with the fixed header record");
    }
    void ReadArrayStart(RecordType type) {
        Expect(type, Byte("array record"), "the record type");
        if (Int32("array record") != kArrayObjectId) Fail("the array is not object 1");
    }
    // A declared element count must fit the bytes that are left: checked
    // before anything is allocated.
    void CheckFits(std::optional<std::size_t> count, std::size_t elementSize) {
        // Dividing the bytes left avoids the overflow that multiplying the count could cause: 9
        // bytes hold at most 2 floats. The end record's byte is still counted as left here, so a
        // bool[] count one too high passes and is caught in ReadEnd.
        if (!count || *count > Remaining() / elementSize)
            Fail("the declared lengths need more bytes than the stream holds");
    }
    void ReadEnd() {
        Expect(kMessageEnd, Byte("end record"), "the record after the array");
        // Trailing bytes are refused even after a complete array.
        if (Remaining() != 0) Fail("bytes follow the end record");
    }

    [[noreturn]] void Fail(const std::string& what) const {
        throw ReplayFormatError(std::string(kind) + ": " + what);
    }

  private:
    const char* kind;
    Base64Reader base64;
};

template <class T>
std::vector<T> ReadSingle(std::string_view text, PrimitiveType type, const char* kind) {
    StreamReader reader(text, kind);
    reader.ReadHeader();
    reader.ReadArrayStart(kArraySinglePrimitive);
    std::int32_t length = reader.Int32("array length");
    // Tested before the casts to std::size_t, which would turn -1 into a huge count.
    if (length < 0) reader.Fail("negative array length");
    // An int[] and a float[] have the same record type and element size, so this byte alone tells
    // them apart: 8 against 11.
    reader.Expect(type, reader.Byte("array record"), "the primitive type");
    reader.CheckFits(std::size_t(length), sizeof(T));
    std::vector<T> values(static_cast<std::size_t>(length));
    reader.Bytes(WritableBytesOf(values), "elements");
    reader.ReadEnd();
    return values;
}

template <std::size_t Rank>
RectangularFloatArray<Rank> ReadRectangular(std::string_view text, const char* kind) {
    StreamReader reader(text, kind);
    reader.ReadHeader();
    reader.ReadArrayStart(kBinaryArray);
    reader.Expect(kRectangularArray, reader.Byte("array record"), "the array type");
    std::int32_t rank = reader.Int32("array rank");
    // Settled before the lengths are read, because the rank decides how many of them the stream
    // holds.
    if (rank != std::int32_t(Rank))
        reader.Fail("rank is " + std::to_string(rank) + ", expected " + std::to_string(Rank));
    std::array<int, Rank> lengths;
    for (int& length : lengths) {
        length = reader.Int32("array lengths");
        if (length < 0) reader.Fail("negative array length");
    }
    reader.Expect(kPrimitiveElements, reader.Byte("array record"), "the element type");
    reader.Expect(kSingle, reader.Byte("array record"), "the primitive type");
    // The limit makes CountElements stop before the product can overflow: with 100 bytes left it
    // is 25, so lengths 5 and 6 give no value and fail. A zero length gives count 0 and passes,
    // and the other lengths are kept as read.
    reader.CheckFits(CountElements(lengths, reader.Remaining() / sizeof(float)), sizeof(float));
    RectangularFloatArray<Rank> values(lengths);
    reader.Bytes(WritableBytesOf(values.data), "elements");
    reader.ReadEnd();
    return values;
}

}  // namespace

namespace ArrayText {

std::string Encode(const std::vector<float>& values) {
    return WriteSingle(kSingle, values.size(), BytesOf(values));
}
std::string Encode(const std::vector<int>& values) {
    return WriteSingle(kInt32, values.size(), BytesOf(values));
}
std::string Encode(const std::vector<bool>& values) {
    // Spreads the packed bits into one byte per element, each 0 or 1.
    std::vector<std::uint8_t> bytes(values.begin(), values.end());
    return WriteSingle(kBoolean, values.size(), bytes);
}
std::string Encode(const FloatArray2D& values) { return WriteRectangular(values); }
std::string Encode(const FloatArray3D& values) { return WriteRectangular(values); }

std::vector<float> DecodeFloatArray(std::string_view text) {
    return ReadSingle<float>(text, kSingle, "float[]");
}
std::vector<int> DecodeIntArray(std::string_view text) {
    return ReadSingle<int>(text, kInt32, "int[]");
}
std::vector<bool> DecodeBoolArray(std::string_view text) {
    auto bytes = ReadSingle<std::uint8_t>(text, kBoolean, "bool[]");
    // Writers only ever store 0 or 1; anything else would not encode back to the same text.
    if (std::any_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b > 1; }))
        throw ReplayFormatError("bool[]: an element is neither 0 nor 1");
    return {bytes.begin(), bytes.end()};
}
// A float[] text fails here on its record type, 15 where 7 is expected, and a float[,,] text on
// its rank.
FloatArray2D DecodeFloatArray2D(std::string_view text) {
    return ReadRectangular<2>(text, "float[,]");
}
FloatArray3D DecodeFloatArray3D(std::string_view text) {
    return ReadRectangular<3>(text, "float[,,]");
}

}  // namespace ArrayText
