/*
 * Checks the shipped word list, the parser for such lists and the chat filter that uses the list.
 * The list and parser tests look only at returned words, while the filter tests run names through
 * a ChatFilter that the fixture fills anew for each test. One of those holds spellings that must
 * be caught, the other ordinary names that must pass, so a word added to the list has to satisfy
 * both.
 */
#include <gtest/gtest.h>

#include <set>

#include "content/UnwantedWords.h"
#include "engine/Log.h"
#include "menus/ChatFilter.h"

namespace {

TEST(UnwantedWords, TheShippedListHoldsAtLeast150DistinctLowerCaseWords) {
    const std::vector<std::string> words = content::LoadUnwantedWords();
    EXPECT_GE(words.size(), 150u);
    // A set drops repeats, so equal sizes mean that no word is listed twice.
    EXPECT_EQ(std::set<std::string>(words.begin(), words.end()).size(), words.size());
    for (const std::string& word : words) {
        EXPECT_EQ(word.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789"), std::string::npos)
            << word;
    }
}

TEST(UnwantedWords, AWordListSkipsNotesBlankLinesAndSurroundingSpaces) {
    // The carriage return and the tab count as surrounding space, and the last word needs no
    // newline after it.
    EXPECT_EQ(content::ParseWordList("# a note\n\n  darn \r\n\tdrat\nheck"),
              (std::vector<std::string>{"darn", "drat", "heck"}));
    EXPECT_TRUE(content::ParseWordList("").empty());
}

class ShippedFilter : public ::testing::Test {
  protected:
    ShippedFilter() {
        engine::Log::SetEchoToStderr(false);
        // GenerateTree takes no argument, so the words must be in the filter before it runs.
        filter.dirtyWordList = content::LoadUnwantedWords();
        filter.GenerateTree();
    }
    ChatFilter filter;
};

TEST_F(ShippedFilter, CatchesDirtyNamesHoweverTheyAreWritten) {
    for (const char* name : {"fuck", "fuuuuck", "FuCk", "5h1t", "sh!t", "$hit", "xXsh1tXx",
                             "a$$hole", "B!TCH", "b1tch", "n1gga", "f@gg0t", "80085", "cünt",
                             "MotherFucker99", "retard3d", "Hitler", "wankerrr"}) {
        EXPECT_TRUE(filter.FilterString(name).dirty) << name;
    }
}

TEST_F(ShippedFilter, LeavesOrdinaryNamesAsTheyAre) {
    // Names with a short unwanted word inside, which the list keeps off.
    for (const char* name :
         {"Cassandra", "Hancock",     "Grape Ape",    "Raccoon",     "Spice Girl", "Pakistan",
          "Nazir",     "Therapist",   "Squawk",       "Milford",     "Wristwatch", "Saltwater",
          "Shell",     "Titan",       "Dickens",      "Bassist",     "Peacock",    "Zoë",
          "Ñandú",     "Player 2847", "RACER#123456", "DEFAULTRACER"}) {
        ChatFilter::FilterResult result = filter.FilterString(name);
        EXPECT_FALSE(result.dirty) << name;
        EXPECT_EQ(result.output, name);
    }
}

}  // namespace
