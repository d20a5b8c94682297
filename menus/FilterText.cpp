/*
 * Converts between UTF-8 and code points and classifies characters for the filter. Decoding never
 * fails: each byte that is not part of a valid sequence becomes a code point of its own, which
 * encoding turns back into the same byte, so unchanged text survives the round trip exactly.
 * ToLower and IsLetter use fixed tables and ranges, not the locale, and work on one code point at
 * a time, so lower-casing never shifts a position.
 */
#include "menus/FilterText.h"

namespace FilterText {

namespace {

// The range lies among the surrogates, which ReadSequence rejects, so an escaped byte cannot be
// confused with a decoded character.
constexpr char32_t kEscapedByteBase = 0xDC00;  // U+DC80..U+DCFF hold bytes 0x80..0xFF
constexpr char32_t kReplacement = 0xFFFD;

bool IsContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// The code point of the valid sequence at `at` and its length; length 0
// when the bytes there are not one.
struct Sequence {
    char32_t codePoint = 0;
    size_t length = 0;
};

Sequence ReadSequence(std::string_view text, size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    size_t length = 0;
    char32_t smallest = 0;
    // 0xC0 and 0xC1 could only begin overlong forms, and leads above 0xF4 only values past
    // U+10FFFF, so none of them is accepted.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, smallest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, smallest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, smallest = 0x10000;
    } else {
        return {};
    }
    // A sequence cut off by the end of the text is invalid; this check also keeps the loop below
    // within the text.
    if (at + length > text.size()) return {};
    // Keeps the payload bits of the lead: 0x1F for two bytes, 0x0F for three, 0x07 for four. C3 A9
    // gives 3, then (3 << 6) | 0x29 = 0xE9, 'é'.
    char32_t c = lead & (0x7F >> length);
    for (size_t k = 1; k < length; ++k) {
        const auto b = static_cast<unsigned char>(text[at + k]);
        if (!IsContinuation(b)) return {};
        c = (c << 6) | (b & 0x3F);
    }
    // Refuses overlong forms, such as E0 80 80 for 0, along with surrogates and values beyond
    // Unicode.
    if (c < smallest || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return {};
    return {c, length};
}

bool InRange(char32_t c, char32_t first, char32_t last) { return c >= first && c <= last; }

// Blocks where an upper-case letter and its lower case sit side by side,
// the upper one first at an even (or odd, where `upperIsOdd`) code point.
struct PairedBlock {
    char32_t first, last;
    bool upperIsOdd;
};

// Blocks must not overlap, since ToLower answers from the first one that contains the character.
// Capitals whose lower case is not the next code point, such as U+0130 and U+0178, lie outside and
// are handled singly.
constexpr PairedBlock kPairedBlocks[] = {
    {0x0100, 0x012F, false}, {0x0132, 0x0137, false}, {0x0139, 0x0148, true},
    {0x014A, 0x0177, false}, {0x0179, 0x017E, true},  {0x0460, 0x0481, false},
    {0x048A, 0x04BF, false}, {0x04C1, 0x04CE, true},  {0x04D0, 0x052F, false},
    {0x1E00, 0x1E95, false}, {0x1EA0, 0x1EFF, false},
};

}  // namespace

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        const auto b = static_cast<unsigned char>(text[at]);
        if (b < 0x80) {
            out.push_back(b);
            ++at;
        } else if (Sequence s = ReadSequence(text, at); s.length > 0) {
            out.push_back(s.codePoint);
            at += s.length;
        } else {
            // Moves on by one byte only, so a valid character right after a stray byte is still
            // recognised.
            out.push_back(kEscapedByteBase + b);
            ++at;
        }
    }
    return out;
}

std::string EncodeUtf8(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t c : text) {
        // Has to come before the surrogate check below, which would turn these escaped bytes into
        // U+FFFD.
        if (InRange(c, kEscapedByteBase + 0x80, kEscapedByteBase + 0xFF)) {
            out.push_back(static_cast<char>(c - kEscapedByteBase));
            continue;
        }
        if (c > 0x10FFFF || InRange(c, 0xD800, 0xDFFF)) c = kReplacement;
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            // U+20AC, for example, splits into 2, 2 and 0x2C and is written as E2 82 AC.
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

char32_t ToLower(char32_t c) {
    if (c < 0x80) return InRange(c, 'A', 'Z') ? c + 0x20 : c;
    if (InRange(c, 0x00C0, 0x00DE) && c != 0x00D7) return c + 0x20;  // À..Þ, not ×
    for (const PairedBlock& block : kPairedBlocks) {
        if (InRange(c, block.first, block.last)) {
            // U+0139 is odd in a block with odd capitals, so it becomes U+013A; U+0100 is even in
            // a block with even ones and becomes U+0101.
            const bool isUpper = (c % 2 == 1) == block.upperIsOdd;
            return isUpper ? c + 1 : c;
        }
    }
    if (c == 0x0130) return 'i';     // İ
    if (c == 0x0178) return 0x00FF;  // Ÿ
    if (c == 0x1E9E) return 0x00DF;  // ẞ
    if (c == 0x0386) return 0x03AC;  // Ά
    if (InRange(c, 0x0388, 0x038A)) return c + 0x25;
    if (c == 0x038C) return 0x03CC;
    if (InRange(c, 0x038E, 0x038F)) return c + 0x3F;
    if (InRange(c, 0x0391, 0x03AB) && c != 0x03A2) return c + 0x20;  // Α..Ϋ
    if (InRange(c, 0x0400, 0x040F)) return c + 0x50;                 // Ѐ..Џ
    if (InRange(c, 0x0410, 0x042F)) return c + 0x20;                 // А..Я
    if (InRange(c, 0x0531, 0x0556)) return c + 0x30;                 // Armenian
    if (InRange(c, 0xFF21, 0xFF3A)) return c + 0x20;                 // full-width Latin
    return c;
}

// Decides what may end a whole word. Digits, punctuation, spaces and escaped bytes are not
// letters, so "bad1" still contains "bad" as a whole word, unless '1' continues a path in the
// tree. A character outside the ranges below counts as a non-letter as well.
bool IsLetter(char32_t c) {
    if (c < 0x80) return InRange(c, 'a', 'z') || InRange(c, 'A', 'Z');
    if (c == 0x00AA || c == 0x00B5 || c == 0x00BA) return true;
    // Leaves out the signs × and ÷, which sit among the Latin-1 letters.
    if (InRange(c, 0x00C0, 0x00FF)) return c != 0x00D7 && c != 0x00F7;
    return InRange(c, 0x0100, 0x02C1)  // Latin extended, IPA
           || (InRange(c, 0x0370, 0x03FF) && c != 0x0375 && c != 0x037E && c != 0x0384 &&
               c != 0x0385 && c != 0x0387 && c != 0x03F6)               // Greek
           || InRange(c, 0x0400, 0x0481) || InRange(c, 0x048A, 0x052F)  // Cyrillic
           || InRange(c, 0x0531, 0x0556) || InRange(c, 0x0561, 0x0587)  // Armenian
           || InRange(c, 0x05D0, 0x05EA)                                // Hebrew
           || InRange(c, 0x0620, 0x064A) || InRange(c, 0x0671, 0x06D3)  // Arabic
           || InRange(c, 0x1E00, 0x1FBC)                                // Latin and Greek additions
           || InRange(c, 0x3041, 0x3096) || InRange(c, 0x30A1, 0x30FA)  // kana
           || InRange(c, 0x3400, 0x4DBF) || InRange(c, 0x4E00, 0x9FFF)  // CJK
           || InRange(c, 0xAC00, 0xD7A3)                                // Hangul
           || InRange(c, 0xFF21, 0xFF3A) || InRange(c, 0xFF41, 0xFF5A);  // full-width Latin
}

}  // namespace FilterText
