/*
 * Filters a name one code point at a time: the front of the text is decoded, its bytes are kept or
 * dropped, and the first malformed sequence ends the work with an empty result.
 */
#include "core/NameText.h"

namespace Controller {

namespace {
// One decoded UTF-8 sequence; length 0 when the bytes at the start are not one.
struct CodePoint {
    char32_t value = 0;
    size_t length = 0;
};

// Reads the first byte at once, so the text must not be empty; CleanName's loop condition sees to
// that.
CodePoint DecodeFirst(std::string_view text) {
    const auto lead = static_cast<unsigned char>(text[0]);
    size_t length = lead < 0x80             ? 1
                    : (lead & 0xE0) == 0xC0 ? 2
                    : (lead & 0xF0) == 0xE0 ? 3
                    : (lead & 0xF8) == 0xF0 ? 4
                                            : 0;
    if (length == 0 || length > text.size()) return {};
    static constexpr unsigned char kLeadBits[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    // For the bytes C3 A9 the lead leaves 3, and the loop makes 3 << 6 | 0x29 = 0xE9 with length
    // 2.
    char32_t value = lead & kLeadBits[length];
    for (size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[k]);
        if ((next & 0xC0) != 0x80) return {};
        value = value << 6 | (next & 0x3F);
    }
    // Overlong forms, surrogates and values past Unicode are not UTF-8.
    static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < kLeast[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        return {};
    }
    return {value, length};
}

bool IsControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }
}  // namespace

std::string CleanName(std::string_view raw) {
    std::string clean;
    while (!raw.empty()) {
        CodePoint c = DecodeFirst(raw);
        if (c.length == 0) return {};
        if (!IsControl(c.value)) clean.append(raw.substr(0, c.length));
        raw.remove_prefix(c.length);
    }
    return clean;
}

}  // namespace Controller
