/*
 * Checks the text helpers of the chat filter: UTF-8 to code points and back, lower case, and
 * telling letters from other characters. Broken bytes have to survive the round trip, so that text
 * in any state can pass through unchanged.
 */
#include <gtest/gtest.h>

#include "menus/FilterText.h"

namespace {

TEST(FilterText, AnyBytesComeBackAsTheyWereAfterDecoding) {
    // A valid sequence counts as one character, and each byte that belongs to none counts as one
    // too: "ok" with two bytes of an unfinished sequence gives 4. The NUL case states its length,
    // as a plain literal would end at the NUL.
    const struct {
        const char* why;
        std::string bytes;
        size_t characters;
    } cases[] = {
        {"ASCII", "Racer 42", 8},
        {"two-byte letters", "Zoë Ñandú", 9},
        {"three- and four-byte characters", "東京🏎", 3},
        {"a stray continuation byte", "a\x80z", 3},
        {"an overlong slash", "\xc0\xaf", 2},
        {"an encoded surrogate", "\xed\xa0\x80", 3},
        {"past U+10FFFF", "\xf4\x90\x80\x80", 4},
        {"a sequence cut off at the end", "ok\xe2\x82", 4},
        {"a lead byte before ASCII",
         "\xc3"
         "A",
         2},
        {"a NUL inside", std::string("a\0b", 3), 3},
    };
    for (const auto& c : cases) {
        const std::u32string decoded = FilterText::DecodeUtf8(c.bytes);
        EXPECT_EQ(decoded.size(), c.characters) << c.why;
        EXPECT_EQ(FilterText::EncodeUtf8(decoded), c.bytes) << c.why;
    }
}

TEST(FilterText, CodePointsThatAreNotCharactersEncodeAsTheReplacementCharacter) {
    // A lone surrogate here and a number past U+10FFFF below; both become U+FFFD, the bytes EF BF
    // BD.
    EXPECT_EQ(FilterText::EncodeUtf8(U"a\xD800z"), "a\xEF\xBF\xBDz");
    EXPECT_EQ(FilterText::EncodeUtf8(std::u32string(1, char32_t{0x110000})), "\xEF\xBF\xBD");
}

TEST(FilterText, LowerCaseAndLettersFollowTheScriptsOfPlayerNames) {
    // Characters without a lower case map to themselves. × sits among the accented capitals yet is
    // no letter, so a plain range check would fail.
    const struct {
        char32_t c;
        char32_t lower;
        bool isLetter;
    } cases[] = {
        {U'D', U'd', true},        {U'4', U'4', false},  {U'@', U'@', false}, {U'Ä', U'ä', true},
        {U'×', U'×', false},       {U'ß', U'ß', true},   {U'Ł', U'ł', true},  {U'ł', U'ł', true},
        {U'Ÿ', U'ÿ', true},        {U'Š', U'š', true},   {U'Ω', U'ω', true},  {U'Я', U'я', true},
        {U'Ё', U'ё', true},        {U'東', U'東', true}, {U'€', U'€', false}, {U'○', U'○', false},
        {U'🏎', U'🏎', false}, {U'_', U'_', false},  {U' ', U' ', false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FilterText::ToLower(c.c), c.lower) << static_cast<uint32_t>(c.c);
        EXPECT_EQ(FilterText::IsLetter(c.c), c.isLetter) << static_cast<uint32_t>(c.c);
    }
}

}  // namespace
