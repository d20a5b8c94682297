#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "replay/Base64.h"

// Streams written out by hand as hex, the way the format is documented:
// "0F 01000000 02000000 01" (spaces and commas are ignored).
inline std::vector<std::uint8_t> HexBytes(std::string_view hex) {
    std::vector<std::uint8_t> bytes;
    std::string digits;
    for (char c : hex)
        if (c != ' ' && c != ',') digits += c;
    if (digits.size() % 2 != 0) throw std::invalid_argument("odd hex digit count");
    for (std::size_t i = 0; i < digits.size(); i += 2)
        bytes.push_back(std::uint8_t(std::stoi(digits.substr(i, 2), nullptr, 16)));
    return bytes;
}

inline constexpr std::string_view kHeaderHex = "00 01000000 FFFFFFFF 01000000 00000000";

// The text of a stream made of the fixed header and the given records.
inline std::string TextAfterHeader(std::string_view recordsHex) {
    return Base64Encode(HexBytes(std::string(kHeaderHex) + std::string(recordsHex)));
}

// The text of exactly these bytes, header included or not.
inline std::string TextOf(std::string_view hex) { return Base64Encode(HexBytes(hex)); }
