#pragma once

#include <array>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "menus/ChatFilter_Tree.h"

namespace engine {
class Engine;
}

// The filter of player names, on "GAMEMANAGER": finds listed words in a text,
// also stretched ("fuuuck"), in look-alike characters ("$h!t") or, when
// asked, broken apart ("f.u.c.k"), and replaces them. The race lobby shows a
// generated name instead of a challenger's name that it changes.
//
// Texts are UTF-8; lengths, positions and replacements count characters
// (code points), so a replacement never splits a multi-byte character.
class ChatFilter : public engine::Component {
  public:
    enum class FilterMode { Asterisk = 0, BleepSymbols = 1, SingleChar = 2, StretchWord = 3 };

    // What filtering made of a text; reads as its text or as its flag.
    struct FilterResult {
        std::string output;  // the text with every found word replaced
        bool dirty = false;  // a word was replaced

        operator const std::string&() const { return output; }
        operator bool() const { return dirty; }
    };

    ChatFilter();

    // Scene: the game's one filter, kept across scene changes; a later one
    // removes itself.
    bool StaticAndPersistentFilter = true;
    FilterMode filterMode = FilterMode::Asterisk;  // how a found word is replaced
    bool keepFirstLetter = false;                  // a found word keeps its first character
    bool keepLastLetter = false;                   // a found word keeps its last character
    char32_t replacementChar = U'*';               // the character of SingleChar mode
    // StretchWord mode's replacement: the character before the last '*' is
    // repeated to the found word's length, and no replacement is shorter
    // than the word without its '*'.
    std::string stretchWord = "blee*p";
    bool onlyFilterWholeWords = false;       // a found word must not be followed by a letter
    bool stretchedLanguage = true;           // repeated letters match (read by GenerateTree)
    bool leetSpeak = true;                   // look-alike characters match (read by GenerateTree)
    bool filterBrokenApartWords = false;     // non-letters inside a word are stepped over
    std::vector<std::string> dirtyWordList;  // scene: the unwanted words, any case

    // Becomes the game's filter, or removes its object when there is one
    // already, and builds the tree from the word list.
    void Awake() override;
    void OnDestroy() override;

    // Filters with the game's filter; without one, logs an error and
    // answers an empty, clean result.
    static FilterResult Filter(engine::Engine& engine, std::string_view input);
    // The text with every listed word found in it replaced, and whether
    // there was one. Clean text comes back byte for byte.
    FilterResult FilterString(std::string_view input);

    // Builds the tree from the word list and the two matching switches.
    void GenerateTree();
    // The 100 bleep symbols that BleepSymbols mode cuts its pieces from.
    void InitializeBleepString();
    // Reads the head, stretch character and tail from stretchWord.
    void FindStretchVars();
    // The text with the characters from start to end (both included; end -1
    // for the last) replaced, less the kept first and last letters.
    std::u32string ApplyFilterDirtySubstring(std::u32string input, int start, int end);
    // The replacement of one found word in the current mode.
    std::u32string ApplyFilterDirtyString(std::u32string_view input);
    // `c` repeated `length` times; empty for a length of 0 or less.
    static std::u32string ExtendChar(char32_t c, int length);

  private:
    // Pairs of a look-alike character and the letter it stands for; "_"
    // stands for a space. "ëe" is listed twice.
    static const std::array<std::u32string_view, 71> leetSpeakDictionary;

    std::u32string bleepString;
    bool bleepStringInit = false;
    std::u32string recordedStretchWord;  // the stretchWord that was parsed
    std::u32string stretchHead, stretchTail, stretchConcat;
    char32_t stretchChar = 0;
    std::optional<ChatFilter_Tree::Tree> myFilterTree;
    bool dirtyWordFound = false;
    std::mt19937 random;
};
