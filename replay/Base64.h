#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// Standard Base64: the RFC 4648 alphabet, "=" padding, no line breaks.
// Written and read in pieces, so a record goes straight from its parts to
// text (and back) without being gathered into one buffer first.

// Builds the text of a byte count known in advance, fed in any number of pieces.
class Base64Writer {
  public:
    explicit Base64Writer(std::size_t byteCount);

    // Appends the next bytes; all pieces together must make exactly byteCount.
    void Write(std::span<const std::uint8_t> bytes);
    // The padded text. Throws std::logic_error if the pieces did not add up.
    std::string Finish() &&;

  private:
    std::string text;
    char* out;
    std::size_t bytesLeft;
    std::uint8_t carry[3] = {};
    std::size_t carryCount = 0;
};

// Hands out the bytes of a text in pieces. Only the one canonical text of a
// byte sequence is accepted: a length that is a multiple of 4, alphabet
// characters only, at most two "=" and only at the end, and zero bits after
// the last byte. Anything else throws ReplayFormatError.
class Base64Reader {
  public:
    // Checks length and padding; the characters are checked as they are read.
    explicit Base64Reader(std::string_view text);

    // Bytes not yet read.
    std::size_t Remaining() const { return remaining; }
    // Fills `bytes` with the next bytes.size() bytes.
    void Read(std::span<std::uint8_t> bytes);

  private:
    void DecodeNextGroupIntoCarry();

    std::string_view text;
    std::size_t position = 0;     // next character to decode
    std::size_t lastGroupAt = 0;  // the final group, the only one that may be padded
    std::size_t remaining = 0;
    std::uint8_t carry[3] = {};
    std::size_t carryAt = 0, carryCount = 0;
};

// The text of one contiguous buffer.
std::string Base64Encode(std::span<const std::uint8_t> bytes);
