#pragma once

#include <string>
#include <string_view>

// Text as the name filter walks it: one character per Unicode code point,
// so that a replaced word never cuts a multi-byte character in half.
namespace FilterText {

// The code points of UTF-8 text. A byte that does not begin a valid
// sequence (stray continuation bytes, overlong forms, surrogates, values
// past U+10FFFF, cut-off sequences) becomes a character of its own in
// U+DC80..U+DCFF, which no valid text decodes to, so EncodeUtf8 gives the
// same bytes back.
std::u32string DecodeUtf8(std::string_view text);

// UTF-8 of code points; U+DC80..U+DCFF become the single bytes they hold.
std::string EncodeUtf8(std::u32string_view text);

// The lower-case form of a letter of the Latin, Greek, Cyrillic and
// Armenian alphabets; any other character as it is.
char32_t ToLower(char32_t c);

// Whether the character is a letter of the scripts player names are written
// in: Latin, Greek, Cyrillic, Armenian, Hebrew, Arabic, kana, CJK and
// Hangul. Digits, punctuation, symbols and spaces are not.
bool IsLetter(char32_t c);

}  // namespace FilterText
