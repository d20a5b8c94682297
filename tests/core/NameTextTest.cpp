/*
 * Checks how a raw name becomes one fit to show: control characters are dropped one by one, while
 * a single invalid UTF-8 sequence empties the whole name. Each table row gives a raw text and its
 * expected result, with the reason printed when it fails.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/NameText.h"

using Controller::CleanName;

namespace {

TEST(CleanName, KeepsUtf8TextDropsControlCharactersAndEmptiesInvalidBytes) {
    using namespace std::string_literals;
    // The texts are std::string because a char pointer would end at the NUL in "Ann\0ie" and the
    // row would test only "Ann".
    struct Row {
        const char* why;
        std::string raw, shown;
    } rows[] = {
        {"plain text as it is", "Frosty Racer", "Frosty Racer"},
        {"letters beyond ASCII", "B\xC3\xB8rge \xE2\x9D\x84 \xF0\x9F\x8F\x8E",
         "B\xC3\xB8rge \xE2\x9D\x84 \xF0\x9F\x8F\x8E"},
        {"empty stays empty", "", ""},
        {"a NUL inside is dropped", "Ann\0ie"s, "Annie"},
        {"tabs, line feeds and bells", "A\tB\nC\a", "ABC"},
        {"a terminal colour code loses its escape", "\x1B[31mRed\x1B[0m", "[31mRed[0m"},
        {"DEL", "Del\x7F", "Del"},
        {"a C1 control (CSI) in UTF-8",
         "x\xC2\x9B"
         "2Jy",
         "x2Jy"},
        {"the first character after C1 stays", "\xC2\xA0nbsp", "\xC2\xA0nbsp"},
        {"a lone continuation byte: not UTF-8", "Bad\x80", ""},
        {"a byte no UTF-8 has", "Bad\xFF", ""},
        {"a sequence cut short", "Cut\xE2\x9D", ""},
        {"an overlong slash", "\xC0\xAF", ""},
        {"an overlong NUL", "\xC0\x80", ""},
        {"a surrogate half", "\xED\xA0\x80", ""},
        {"past the last code point", "\xF4\x90\x80\x80", ""},
        {"the last code point", "\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF"},
    };
    for (const Row& row : rows) EXPECT_EQ(CleanName(row.raw), row.shown) << row.why;
}

}  // namespace
