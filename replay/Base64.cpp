#include "replay/Base64.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <stdexcept>

#include "replay/ReplayFormatError.h"

// Decoded groups are stored as little-endian words (every target).
static_assert(std::endian::native == std::endian::little);

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Two characters per 12 bits: two look-ups per 3 bytes instead of four.
constexpr auto kCharPairs = [] {
    std::array<std::array<char, 2>, 4096> pairs{};
    for (int i = 0; i < 4096; ++i) pairs[i] = {kAlphabet[i >> 6], kAlphabet[i & 63]};
    return pairs;
}();

// One table per position in a group, each value already at its place in
// the little-endian word of the group's three bytes, so a group decodes
// with four look-ups and three ORs and is stored with one write. Bit 31
// marks a character outside the alphabet and survives the ORs.
constexpr std::uint32_t kBadChar = 1u << 31;
constexpr auto kDecodeTables = [] {
    std::array<std::array<std::uint32_t, 256>, 4> tables{};
    for (auto& table : tables) table.fill(kBadChar);
    for (std::uint32_t v = 0; v < 64; ++v) {
        auto c = static_cast<unsigned char>(kAlphabet[v]);
        // The first byte's top six bits; its last two and the second's top
        // four; the second's last four and the third's top two; its last six.
        tables[0][c] = v << 2;
        tables[1][c] = v >> 4 | (v & 15) << 12;
        tables[2][c] = (v >> 2) << 8 | (v & 3) << 22;
        tables[3][c] = v << 16;
    }
    return tables;
}();

inline void EncodeGroup(const std::uint8_t* in, char* out) {
    std::uint32_t v = std::uint32_t(in[0]) << 16 | std::uint32_t(in[1]) << 8 | in[2];
    std::memcpy(out, kCharPairs[v >> 12].data(), 2);
    std::memcpy(out + 2, kCharPairs[v & 0xFFF].data(), 2);
}

// The group's three bytes, first in the lowest, or kBadChar set.
inline std::uint32_t LookUpGroup(const char* in) {
    auto u = [in](int i) { return static_cast<unsigned char>(in[i]); };
    return kDecodeTables[0][u(0)] | kDecodeTables[1][u(1)] | kDecodeTables[2][u(2)] |
           kDecodeTables[3][u(3)];
}

[[noreturn]] void RejectCharacter() {
    throw ReplayFormatError("character outside the Base64 alphabet");
}

inline std::uint32_t DecodeGroup(const char* in) {
    std::uint32_t v = LookUpGroup(in);
    if (v & kBadChar) RejectCharacter();
    return v;
}

inline void StoreThreeBytes(std::uint32_t v, std::uint8_t* out) {
    out[0] = std::uint8_t(v);
    out[1] = std::uint8_t(v >> 8);
    out[2] = std::uint8_t(v >> 16);
}

}  // namespace

Base64Writer::Base64Writer(std::size_t byteCount)
    : text((byteCount + 2) / 3 * 4, '\0'), out(text.data()), bytesLeft(byteCount) {}

void Base64Writer::Write(std::span<const std::uint8_t> bytes) {
    if (bytes.size() > bytesLeft) throw std::logic_error("Base64Writer: more bytes than announced");
    // An empty piece (an empty array's elements) may have no data at all,
    // and memcpy must never see a null source, even for zero bytes.
    if (bytes.empty()) return;
    bytesLeft -= bytes.size();
    const std::uint8_t* in = bytes.data();
    std::size_t n = bytes.size();
    if (carryCount > 0) {
        // Complete the group the last write left open.
        std::size_t take = std::min(sizeof carry - carryCount, n);
        std::memcpy(carry + carryCount, in, take);
        carryCount += take;
        in += take;
        n -= take;
        if (carryCount < sizeof carry) return;
        EncodeGroup(carry, out);
        out += 4;
        carryCount = 0;
    }
    // A local cursor: stores through char* could alias the member, which
    // would force a reload of `out` on every group.
    char* cursor = out;
    for (; n >= 3; n -= 3, in += 3, cursor += 4) EncodeGroup(in, cursor);
    out = cursor;
    // The carry is empty here (or nothing is left): at most two bytes wait
    // for the next write.
    if (n > 0) {
        std::memcpy(carry, in, n);
        carryCount = n;
    }
}

std::string Base64Writer::Finish() && {
    if (bytesLeft != 0) throw std::logic_error("Base64Writer: fewer bytes than announced");
    if (carryCount > 0) {
        std::uint8_t last[3] = {carry[0], carryCount > 1 ? carry[1] : std::uint8_t(0), 0};
        EncodeGroup(last, out);
        out[3] = '=';
        if (carryCount == 1) out[2] = '=';
    }
    return std::move(text);
}

Base64Reader::Base64Reader(std::string_view text_) : text(text_) {
    if (text.size() % 4 != 0) throw ReplayFormatError("Base64 length is not a multiple of 4");
    if (text.empty()) return;
    std::size_t padding = text.back() == '=' ? (text[text.size() - 2] == '=' ? 2 : 1) : 0;
    if (padding == 2 && text[text.size() - 3] == '=')
        throw ReplayFormatError("too much Base64 padding");
    lastGroupAt = text.size() - 4;
    remaining = text.size() / 4 * 3 - padding;
}

void Base64Reader::DecodeNextGroupIntoCarry() {
    const char* group = text.data() + position;
    carryAt = 0;
    carryCount = 3;
    if (position == lastGroupAt && group[3] == '=') {
        // A padded group: decode it with "A" standing in for the padding, then
        // insist that the bits after the last byte are zero.
        bool twoPads = group[2] == '=';
        char filled[4] = {group[0], group[1], twoPads ? 'A' : group[2], 'A'};
        std::uint32_t v = DecodeGroup(filled);
        carryCount = twoPads ? 1 : 2;
        if ((twoPads ? v >> 8 : v >> 16) != 0)
            throw ReplayFormatError("non-zero bits in the Base64 padding");
        StoreThreeBytes(v, carry);
    } else {
        StoreThreeBytes(DecodeGroup(group), carry);
    }
    position += 4;
}

void Base64Reader::Read(std::span<std::uint8_t> bytes) {
    if (bytes.size() > remaining) throw ReplayFormatError("stream ends early");
    remaining -= bytes.size();
    std::uint8_t* dst = bytes.data();
    std::size_t n = bytes.size();
    for (;;) {
        for (; n > 0 && carryAt < carryCount; --n) *dst++ = carry[carryAt++];
        if (n == 0) return;
        // Whole groups before the final one go straight into the destination.
        std::size_t groupsBeforeLast = position < lastGroupAt ? (lastGroupAt - position) / 4 : 0;
        std::size_t groups = std::min(n / 3, groupsBeforeLast);
        if (groups > 0) {
            // Every group but the last is stored as four bytes, the fourth
            // overwritten by the next group; the characters are checked once
            // for the whole run.
            const char* in = text.data() + position;
            std::uint32_t marks = 0;
            for (std::size_t g = 1; g < groups; ++g, dst += 3, in += 4) {
                std::uint32_t v = LookUpGroup(in);
                marks |= v;
                std::memcpy(dst, &v, 4);
            }
            std::uint32_t v = LookUpGroup(in);
            if ((marks | v) & kBadChar) RejectCharacter();
            StoreThreeBytes(v, dst);
            dst += 3;
            position += groups * 4;
        }
        n -= groups * 3;
        if (n > 0) DecodeNextGroupIntoCarry();
    }
}

std::string Base64Encode(std::span<const std::uint8_t> bytes) {
    Base64Writer writer(bytes.size());
    writer.Write(bytes);
    return std::move(writer).Finish();
}
