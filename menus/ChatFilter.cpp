/*
 * Replaces listed words in a text. FilterString decodes the text to code points, asks the tree at
 * each position where a listed word starting there ends, replaces that span in the current mode
 * and encodes the result. Awake has to run first: it claims the registry slot that the static
 * Filter looks up, then builds the tree. The word list, stretchedLanguage and leetSpeak are baked
 * into the tree, so a change to them needs another GenerateTree, while the remaining switches are
 * read on each call.
 */
#include "menus/ChatFilter.h"

#include <algorithm>
#include <chrono>

#include "core/Singleton.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "menus/FilterText.h"

namespace {

constexpr std::u32string_view kBleepSymbols = U"!@#$%*";
constexpr int kBleepStringLength = 100;
constexpr int kLongestBleepPiece = 15;
constexpr std::string_view kDefaultStretchWord = "blee*p";

}  // namespace

// In each pair the first character is the one met in a text and the second the one in the word
// list: "3e" lets '3' walk wherever an 'e' edge exists. The repeated "ëe" only adds a second,
// equal edge.
const std::array<std::u32string_view, 71> ChatFilter::leetSpeakDictionary = {
    U"@a", U"0o", U"1l", U"2z", U"3e", U"4a", U"5s", U"6b", U"7t", U"8b", U"9g", U"!i",
    U"#h", U"$s", U"%x", U"&g", U"(c", U")d", U"*x", U"?d", U"[c", U"]j", U"^a", U"{c",
    U"|l", U"¡i", U"¿j", U"¢c", U"£l", U"¥y", U"€e", U"+t", U"<c", U"§s", U"©c", U"®r",
    U"°o", U"µu", U"¶p", U"†t", U"ëe", U"ƒf", U"ßb", U"○o", U"àa", U"áa", U"âa", U"ãa",
    U"äa", U"çc", U"èe", U"ée", U"êe", U"ëe", U"ìi", U"íi", U"îi", U"ïi", U"òo", U"óo",
    U"ôo", U"õo", U"öo", U"šs", U"ùu", U"úu", U"ûu", U"üu", U"ýy", U"žz", U"_ ",
};

ChatFilter::ChatFilter()
    : random(static_cast<std::mt19937::result_type>(
          std::chrono::steady_clock::now().time_since_epoch().count())) {}

void ChatFilter::Awake() {
    InitializeBleepString();
    if (StaticAndPersistentFilter) {
        auto& registry = engine().GetSubsystem<Controller::SingletonRegistry>();
        if (registry.Get(typeid(ChatFilter))) {
            // A duplicate leaves here without a tree, so its own FilterString would hand texts
            // back unchanged.
            engine().Destroy(gameObject());
            engine::Log::Info("Static ChatFilter already exists, destroying new one.");
            return;
        }
        registry.Set(typeid(ChatFilter), this);
        gameObject().DontDestroyOnLoad();
    }
    GenerateTree();
}

void ChatFilter::OnDestroy() {
    engine().GetSubsystem<Controller::SingletonRegistry>().Clear(typeid(ChatFilter), this);
}

ChatFilter::FilterResult ChatFilter::Filter(engine::Engine& engine, std::string_view input) {
    auto* global = engine.GetSubsystem<Controller::SingletonRegistry>().Get(typeid(ChatFilter));
    if (!global) {
        engine::Log::Error("No ChatFilter has been created.");
        return {};
    }
    return static_cast<ChatFilter*>(global)->FilterString(input);
}

ChatFilter::FilterResult ChatFilter::FilterString(std::string_view input) {
    if (!myFilterTree) {
        engine::Log::Error("The ChatFilter tree has not been generated yet.");
        return {std::string(input), false};
    }
    // Belongs to one call: the replacing methods below raise it, and it becomes the result's flag.
    dirtyWordFound = false;
    std::u32string text = FilterText::DecodeUtf8(input);
    for (int start = 0; start < static_cast<int>(text.size()); ++start) {
        const int end = myFilterTree->TraverseFromIndex(text, start, onlyFilterWholeWords,
                                                        filterBrokenApartWords);
        if (end < 0) continue;
        const size_t lengthBefore = text.size();
        text = ApplyFilterDirtySubstring(std::move(text), start, end);
        // A replacement longer than its word ("bleep" for a three-letter
        // word) is stepped over: scanning it could find a listed word in it
        // again and grow the text without end.
        if (text.size() > lengthBefore) start = end + static_cast<int>(text.size() - lengthBefore);
    }
    return {FilterText::EncodeUtf8(text), dirtyWordFound};
}

void ChatFilter::GenerateTree() {
    myFilterTree.emplace();
    for (const std::string& word : dirtyWordList) {
        myFilterTree->AddFilter(FilterText::DecodeUtf8(word));
    }
    auto& nodes = myFilterTree->allNodes;
    // A self-edge lets a letter repeat: with "duck" listed, the 'u' node leads back to itself and
    // "duuuck" matches. The edge is appended after the word's own, and FindNode takes the first,
    // so in "book" the second 'o' still moves on to its own node.
    if (stretchedLanguage) {
        for (auto& node : nodes) {
            // The root and the end marks carry 0 and get no self-edge.
            if (node->myChar != 0) node->AddNodeSpecifiedValues(*node, node->myChar);
        }
    }
    // Has to follow the stretching pass: the self-edges are then copied to look-alikes too, so a
    // stretched letter may mix both forms, as in "duüück". Only edges are added, never nodes, so
    // the list being iterated does not change.
    for (auto& node : nodes) {
        if (leetSpeak) {
            for (std::u32string_view entry : leetSpeakDictionary) {
                if (auto* child = node->FindNode(entry[1])) {
                    node->AddNodeSpecifiedValues(*child, entry[0]);
                }
            }
        } else if (auto* child = node->FindNode(U'_')) {
            node->AddNodeSpecifiedValues(*child, U' ');
        }
    }
}

void ChatFilter::InitializeBleepString() {
    std::uniform_int_distribution<size_t> draw(0, kBleepSymbols.size() - 1);
    bleepString.assign(1, kBleepSymbols[draw(random)]);
    // Neighbouring symbols always differ, which needs at least two different entries in
    // kBleepSymbols, or the redraw would never end.
    while (bleepString.size() < kBleepStringLength) {
        char32_t symbol = kBleepSymbols[draw(random)];
        while (symbol == bleepString.back()) symbol = kBleepSymbols[draw(random)];
        bleepString.push_back(symbol);
    }
    bleepStringInit = true;
}

void ChatFilter::FindStretchVars() {
    const std::u32string word = FilterText::DecodeUtf8(stretchWord);
    // The last '*' counts, so an earlier one stays in the head as an ordinary character.
    const size_t caret = word.rfind(U'*');
    if (caret == std::u32string::npos || caret == 0) {
        engine::Log::Warning(
            caret == 0 ? "ChatFilter using badly formatted FilterMode.StretchWord. A char must "
                         "precede the carat '*'. Reverting to using 'blee*p'."
                       : "ChatFilter using FilterMode.StretchWord found no carat '*'. Reverting "
                         "to using 'blee*p'.");
        stretchWord = kDefaultStretchWord;
        // Recurses once at most, because the default has a '*' with a character before it.
        FindStretchVars();
        return;
    }
    // For "blee*p" the caret is at 4, which gives 'e', head "blee", tail "p" and concat "bleep".
    stretchChar = word[caret - 1];
    stretchHead = word.substr(0, caret);
    stretchTail = word.substr(caret + 1);
    stretchConcat = stretchHead + stretchTail;
    recordedStretchWord = word;
}

std::u32string ChatFilter::ApplyFilterDirtySubstring(std::u32string input, int start, int end) {
    // Resolved before the kept letters are taken off, so that -1 can also lose its last letter.
    if (end == -1) end = static_cast<int>(input.size()) - 1;
    if (keepLastLetter) end -= 1;
    if (keepFirstLetter) start += 1;
    // With both letters kept, a word at 2 to 3 becomes 3 to 2: nothing is left to replace, and the
    // dirty flag is not raised here.
    if (end < start) {
        engine::Log::Warning(
            "Whole dirty word kept likely because of keepFirstLetter, keepLastLetter, and a "
            "really short dirty word?");
        return input;
    }
    dirtyWordFound = true;
    const std::u32string_view text = input;
    return std::u32string(text.substr(0, start)) +
           ApplyFilterDirtyString(text.substr(start, end - start + 1)) +
           std::u32string(text.substr(end + 1));
}

std::u32string ChatFilter::ApplyFilterDirtyString(std::u32string_view input) {
    dirtyWordFound = true;
    const int length = static_cast<int>(input.size());
    switch (filterMode) {
        case FilterMode::Asterisk:
            replacementChar = U'*';
            return ExtendChar(replacementChar, length);
        case FilterMode::SingleChar:
            return ExtendChar(replacementChar, length);
        case FilterMode::BleepSymbols: {
            if (!bleepStringInit) InitializeBleepString();
            std::u32string bleeps;
            while (static_cast<int>(bleeps.size()) < length) {
                const int piece =
                    std::min(length - static_cast<int>(bleeps.size()), kLongestBleepPiece);
                // Both bounds are inclusive. A piece of 15 starts at 0 to 84 and so ends inside
                // the 100 symbols; a word of 20 characters takes a piece of 15 and one of 5.
                std::uniform_int_distribution<int> from(0, kBleepStringLength - piece - 1);
                bleeps += std::u32string_view(bleepString).substr(from(random), piece);
            }
            return bleeps;
        }
        case FilterMode::StretchWord:
            // Parsed again when stretchWord has changed since the last replacement, and on first
            // use.
            if (recordedStretchWord != FilterText::DecodeUtf8(stretchWord)) FindStretchVars();
            // With "blee*p", up to 5 characters give "bleep", while 8 give "blee" + "eee" + "p",
            // exactly 8 long.
            if (length < static_cast<int>(recordedStretchWord.size())) return stretchConcat;
            return stretchHead +
                   ExtendChar(stretchChar, length - static_cast<int>(stretchConcat.size())) +
                   stretchTail;
    }
    // Reached only with a mode value outside the enum.
    return std::u32string(input);
}

std::u32string ChatFilter::ExtendChar(char32_t c, int length) {
    return length <= 0 ? std::u32string() : std::u32string(static_cast<size_t>(length), c);
}
