/*
 * Checks the chat filter from the outside: a filter is made from a word list and settings, given a
 * text, and its output and dirty flag are compared with what is expected. MakeFilter copies the
 * settings over and then generates the tree, without which no text is filtered. The rules that fit
 * one input and one output are rows of kCases, run by a single loop. Tests of their own cover long
 * runs, the look-alike table, the bleep symbols and the lines written to the log.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "menus/ChatFilter.h"
#include "menus/FilterText.h"
#include "tests/support/LogSince.h"

namespace {

using Mode = ChatFilter::FilterMode;

// A row names only the settings it changes, and {} takes them all as they stand here. Designated
// initializers must follow the order of declaration, so moving a field can stop rows from
// compiling.
struct Settings {
    Mode filterMode = Mode::Asterisk;
    bool keepFirstLetter = false;
    bool keepLastLetter = false;
    bool onlyFilterWholeWords = false;
    bool filterBrokenApartWords = false;
    bool stretchedLanguage = true;
    bool leetSpeak = true;
    // Has an effect in SingleChar mode; the Asterisk mode ignores it.
    char32_t replacementChar = U'*';
    // The letter before the '*' is the one repeated to reach the length of the word found. For the
    // eight characters of "daaaaarn" the result is "bleeeeep", while the four of "darn" still give
    // the five of "bleep", as the word is not cut short.
    std::string stretchWord = "blee*p";
};

// A filter outside any scene, its tree built from `words`.
std::unique_ptr<ChatFilter> MakeFilter(std::vector<std::string> words, const Settings& s = {}) {
    // Many of these tests provoke warnings on purpose, which would otherwise clutter the test
    // output. The log checks still find the lines.
    engine::Log::SetEchoToStderr(false);
    auto filter = std::make_unique<ChatFilter>();
    filter->dirtyWordList = std::move(words);
    filter->filterMode = s.filterMode;
    filter->keepFirstLetter = s.keepFirstLetter;
    filter->keepLastLetter = s.keepLastLetter;
    filter->onlyFilterWholeWords = s.onlyFilterWholeWords;
    filter->filterBrokenApartWords = s.filterBrokenApartWords;
    filter->stretchedLanguage = s.stretchedLanguage;
    filter->leetSpeak = s.leetSpeak;
    filter->replacementChar = s.replacementChar;
    filter->stretchWord = s.stretchWord;
    // Comes after the word list is set, as the tree is built from it. Words changed later would
    // need another call.
    filter->GenerateTree();
    return filter;
}

// One row of the table: the reason is printed when the row fails, the rest is what goes in and
// what must come out.
struct Case {
    const char* why;
    std::vector<std::string> words;
    Settings settings;
    std::string input;
    std::string output;
    // True when the text was changed, not merely when a word was found: "ab" with both letters
    // kept is found, yet expects false.
    bool dirty;
};

// Must stay above kCases, which copies it. Objects in one file are initialized in the order they
// are written.
const std::vector<std::string> kDarn = {"darn"};

// Lengths count characters, not bytes: "d🏎a★rn" is six characters and gives six asterisks.
// Separators inside a broken-apart word are replaced with it, so "d.a.r.n" gives seven. Replaced
// text is not searched again: with "e" listed, "see me" becomes "sbleep mbleep", where the double
// e is one stretched match and the new e's are left alone. Because 1 stands for l, "5h1t" is
// caught only if the list itself spells the word with a 1.
const Case kCases[] = {
    // Matching
    {"a listed word", kDarn, {}, "darn", "****", true},
    {"letters match in any case", kDarn, {}, "DaRn", "****", true},
    {"stretched letters", kDarn, {}, "daaarn", "******", true},
    {"stretched letters off", kDarn, {.stretchedLanguage = false}, "daaarn", "daaarn", false},
    {"a look-alike for a letter", kDarn, {}, "d4rn", "****", true},
    {"stretched look-alikes", kDarn, {}, "d@@rn", "*****", true},
    {"an upper-case accented look-alike", kDarn, {}, "DÄRN", "****", true},
    {"look-alikes off", kDarn, {.leetSpeak = false}, "d4rn", "d4rn", false},
    {"leet spelling listed with 1 for i", {"sh1t"}, {}, "5h1t", "****", true},
    {"1 stands for l, not for i", {"shit"}, {}, "5h1t", "5h1t", false},
    {"inside a longer name", kDarn, {}, "xXdarnXx", "xX****Xx", true},
    {"followed by letters", kDarn, {}, "darnit", "****it", true},
    {"the longest listed word wins", {"darn", "darnit"}, {}, "darnit", "******", true},
    {"every occurrence", kDarn, {}, "darn and darn", "**** and ****", true},
    {"underscore stands for a space", {"bad word"}, {}, "bad_word", "********", true},
    {"a space for an underscore without look-alikes",
     {"bad_word"},
     {.leetSpeak = false},
     "bad word",
     "********",
     true},
    // Whole words and broken-apart words
    {"whole words: followed by letters",
     kDarn,
     {.onlyFilterWholeWords = true},
     "darnit",
     "darnit",
     false},
    {"whole words: followed by punctuation",
     kDarn,
     {.onlyFilterWholeWords = true},
     "darn!",
     "****!",
     true},
    {"whole words: at the end", kDarn, {.onlyFilterWholeWords = true}, "oh darn", "oh ****", true},
    {"broken apart stays without the option", kDarn, {}, "d.a.r.n", "d.a.r.n", false},
    {"broken apart", kDarn, {.filterBrokenApartWords = true}, "d.a.r.n", "*******", true},
    {"broken apart by multi-byte symbols",
     kDarn,
     {.filterBrokenApartWords = true},
     "d🏎a★rn",
     "******",
     true},
    // Replacement modes and kept letters
    {"keep first and last letter",
     kDarn,
     {.keepFirstLetter = true, .keepLastLetter = true},
     "darn",
     "d**n",
     true},
    {"keep first letter", kDarn, {.keepFirstLetter = true}, "darn", "d***", true},
    {"keep last letter", kDarn, {.keepLastLetter = true}, "darn", "***n", true},
    {"kept letters leave a two-letter word",
     {"ab"},
     {.keepFirstLetter = true, .keepLastLetter = true},
     "ab",
     "ab",
     false},
    {"single character",
     kDarn,
     {.filterMode = Mode::SingleChar, .replacementChar = U'#'},
     "darn",
     "####",
     true},
    {"single non-ASCII character",
     kDarn,
     {.filterMode = Mode::SingleChar, .replacementChar = U'●'},
     "darn!",
     "●●●●!",
     true},
    {"asterisk mode ignores the replacement character",
     kDarn,
     {.replacementChar = U'#'},
     "darn",
     "****",
     true},
    {"stretch word for a short word",
     kDarn,
     {.filterMode = Mode::StretchWord},
     "darn",
     "bleep",
     true},
    {"stretch word stretched to the word's length",
     kDarn,
     {.filterMode = Mode::StretchWord},
     "daaaaarn",
     "bleeeeep",
     true},
    {"stretch word of its own",
     kDarn,
     {.filterMode = Mode::StretchWord, .stretchWord = "zo*nk"},
     "daaaaarn",
     "zooooonk",
     true},
    {"a listed letter in the stretch word does not grow the text forever",
     {"e"},
     {.filterMode = Mode::StretchWord},
     "see me",
     "sbleep mbleep",
     true},
    // Clean text and text the filter must not break
    {"clean text", kDarn, {}, "Speedy Racer 42", "Speedy Racer 42", false},
    {"accented names", kDarn, {}, "Zoë Ñandú", "Zoë Ñandú", false},
    {"other scripts and emoji",
     kDarn,
     {},
     "Дмитрий 東京 🏎️",
     "Дмитрий 東京 🏎️",
     false},
    {"multi-byte text around a word", kDarn, {}, "Zoë darn Ñandú", "Zoë **** Ñandú", true},
    {"invalid UTF-8 kept byte for byte",
     kDarn,
     {},
     "\xff\xfe"
     "d@rn\xc3",
     "\xff\xfe****\xc3",
     true},
    {"an empty text", kDarn, {}, "", "", false},
    {"an empty word matches nothing", {"", "darn"}, {}, "dawn", "dawn", false},
};

TEST(ChatFilter, FindsAndReplacesListedWordsAsEachSettingSays) {
    // Each row gets a new filter, so nothing that one row sets can reach the next.
    for (const Case& c : kCases) {
        auto filter = MakeFilter(c.words, c.settings);
        ChatFilter::FilterResult result = filter->FilterString(c.input);
        EXPECT_EQ(result.output, c.output) << c.why;
        EXPECT_EQ(result.dirty, c.dirty) << c.why;
    }
}

TEST(ChatFilter, AHundredThousandRepeatsOfAWordsFirstLetterAreFilteredInOneGo) {
    // Every start in the run walks the run's repeated letter; without an end
    // to each walk this takes minutes.
    auto filter = MakeFilter(kDarn);
    // The space added after the run matters: without it the run would be a stretched first letter
    // and belong to the match.
    const std::string run(100000, 'd');
    ChatFilter::FilterResult result = filter->FilterString(run + " darn");
    // The run stays and " darn" becomes a space and four asterisks, so the length is still 100005.
    // The test stops if it is not, since substr throws when the output is shorter than the run.
    ASSERT_EQ(result.output.size(), run.size() + 5);
    EXPECT_EQ(result.output.substr(run.size()), " ****");
    EXPECT_TRUE(result.dirty);
}

TEST(ChatFilter, ResultReadsAsItsTextAndAsItsFlag) {
    auto filter = MakeFilter(kDarn);
    // Here the result turns into its text and on the next line into its flag. Both forms need an
    // implicit conversion, so making either one explicit would stop this test from compiling.
    const std::string text = filter->FilterString("darn");
    const bool dirty = filter->FilterString("darn");
    EXPECT_EQ(text, "****");
    EXPECT_TRUE(dirty);
    EXPECT_FALSE(filter->FilterString("dawn"));
}

// Each pair of the look-alike table: the look-alike character, then the
// letter it stands for.
constexpr std::u32string_view kLookAlikes =
    U"@a0o1l2z3e4a5s6b7t8b9g!i#h$s%x&g(c)d*x?d[c]j^a{c|l¡i¿j¢c£l¥y€e+t<c§s©c®r°oµu¶p†tëeƒfßb○o"
    U"àaáaâaãaäaçcèeéeêeëeìiíiîiïiòoóoôoõoöošsùuúuûuüuýyžz_ ";

TEST(ChatFilter, EveryLookAlikeOfTheTableStandsForItsLetter) {
    // Guards the table against a slip in editing: one character too many or too few would shift
    // every later pair. Each element is a whole code point, so pairs can be read by index.
    ASSERT_EQ(kLookAlikes.size(), 71u * 2);
    for (size_t i = 0; i < kLookAlikes.size(); i += 2) {
        // 'q' has no look-alike, so only the middle character can match.
        const std::u32string word = {U'q', kLookAlikes[i + 1], U'q'};
        // For the first pair the listed word is "qaq" and the text is "q@q".
        const std::u32string input = {U'q', kLookAlikes[i], U'q'};
        auto filter = MakeFilter({FilterText::EncodeUtf8(word)});
        ChatFilter::FilterResult result = filter->FilterString(FilterText::EncodeUtf8(input));
        EXPECT_EQ(result.output, "***") << FilterText::EncodeUtf8(input);
        EXPECT_TRUE(result.dirty) << FilterText::EncodeUtf8(input);
    }
}

TEST(ChatFilter, BleepSymbolsReplaceAWordWithAsManyOfTheSixSymbols) {
    auto filter = MakeFilter(kDarn, {.filterMode = Mode::BleepSymbols});
    // 1 + 17 + 2 characters. With the exclamation mark added below, the output must have 21.
    const std::string word = "d" + std::string(17, 'a') + "rn";  // 20 characters
    // The test does not say which symbols come out, only which may, so it looks at many results
    // instead of one.
    for (int i = 0; i < 50; ++i) {
        ChatFilter::FilterResult result = filter->FilterString(word + "!");
        ASSERT_EQ(result.output.size(), 21u);
        // The exclamation mark after the word is itself one of the six symbols, so the whole
        // output can be checked in one go.
        EXPECT_EQ(result.output.find_first_not_of("!@#$%*"), std::string::npos) << result.output;
        EXPECT_TRUE(result.dirty);
    }
}

TEST(ChatFilter, AStretchWordWithoutAUsableCaretFallsBackToBleepWithAWarning) {
    const struct {
        const char* stretchWord;
        const char* warning;
    } cases[] = {
        {"bleep",
         "ChatFilter using FilterMode.StretchWord found no carat '*'. Reverting to using "
         "'blee*p'."},
        {"*bleep",
         "ChatFilter using badly formatted FilterMode.StretchWord. A char must precede "
         "the carat '*'. Reverting to using 'blee*p'."},
    };
    for (const auto& c : cases) {
        // Has to exist before the filter does, so that the warning is caught whether it comes
        // while building or while filtering.
        test_support::LogSince log;
        auto filter =
            MakeFilter(kDarn, {.filterMode = Mode::StretchWord, .stretchWord = c.stretchWord});
        EXPECT_EQ(filter->FilterString("darn").output, "bleep") << c.stretchWord;
        // The fallback is written into the filter's own field, not just used for the one result.
        EXPECT_EQ(filter->stretchWord, "blee*p");
        EXPECT_TRUE(log.HasLine(engine::LogLevel::Warning, c.warning)) << c.stretchWord;
    }
}

TEST(ChatFilter, AWordKeptWholeByTheKeptLettersIsLoggedAsAWarning) {
    test_support::LogSince log;
    // Both letters of "ab" are kept, which leaves nothing to replace. The text comes out
    // unchanged, so the flag is false and the warning is the one sign that a word was found.
    auto filter = MakeFilter({"ab"}, {.keepFirstLetter = true, .keepLastLetter = true});
    EXPECT_FALSE(filter->FilterString("ab"));
    EXPECT_TRUE(log.HasLine(engine::LogLevel::Warning,
                            "Whole dirty word kept likely because of keepFirstLetter, "
                            "keepLastLetter, and a really short dirty word?"));
}

TEST(ChatFilter, WithoutATreeTheTextIsKeptAndAnErrorLogged) {
    engine::Log::SetEchoToStderr(false);
    test_support::LogSince log;
    // Made by hand because MakeFilter would generate the tree. That is also why the echo is
    // switched off separately above.
    ChatFilter filter;
    filter.dirtyWordList = kDarn;
    ChatFilter::FilterResult result = filter.FilterString("darn");
    EXPECT_EQ(result.output, "darn");
    EXPECT_FALSE(result.dirty);
    EXPECT_TRUE(
        log.HasLine(engine::LogLevel::Error, "The ChatFilter tree has not been generated yet."));
}

TEST(ChatFilter, ExtendCharRepeatsACharacterOrGivesNothing) {
    EXPECT_EQ(ChatFilter::ExtendChar(U'e', 3), U"eee");
    EXPECT_EQ(ChatFilter::ExtendChar(U'e', 0), U"");
    // A negative count has to be caught before it is used as a length, where it would turn into a
    // huge unsigned number.
    EXPECT_EQ(ChatFilter::ExtendChar(U'e', -2), U"");
}

}  // namespace
