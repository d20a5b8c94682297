/*
 * Builds the trie of listed words and walks it over a text. AddFilter hangs a word below the root,
 * sharing the nodes of a common beginning and closing it with a child under 0. TraverseFromIndex
 * then follows edges from one position, using activeNode as its cursor. Both the cursor and the
 * static activeTree are shared state, so walks on one tree, or word additions on any trees, must
 * not overlap.
 */
#include "menus/ChatFilter_Tree.h"

#include <algorithm>
#include <stdexcept>

#include "menus/FilterText.h"

ChatFilter_Tree::Tree* ChatFilter_Tree::activeTree = nullptr;

ChatFilter_Tree::Node* ChatFilter_Tree::Node::FindNode(char32_t c) const {
    const auto at = std::find(paths.begin(), paths.end(), FilterText::ToLower(c));
    // paths and children run in parallel, so the index found in one serves the other.
    return at == paths.end() ? nullptr : children[at - paths.begin()];
}

ChatFilter_Tree::Node& ChatFilter_Tree::Node::AddNode(char32_t c) {
    c = FilterText::ToLower(c);
    if (Node* existing = FindNode(c)) return *existing;
    if (!activeTree) throw std::logic_error("a filter tree node grows only while words are added");
    Node& node = *activeTree->allNodes.emplace_back(std::make_unique<Node>(c));
    AddNodeSpecifiedValues(node, c);
    return node;
}

void ChatFilter_Tree::Node::AddString(std::u32string_view word) {
    Node* node = this;
    for (char32_t c : word) node = &node->AddNode(c);
    node->AddNode(0);
}

void ChatFilter_Tree::Node::AddNodeSpecifiedValues(Node& node, char32_t c) {
    children.push_back(&node);
    paths.push_back(c);
}

ChatFilter_Tree::Tree::Tree() {
    initNode = allNodes.emplace_back(std::make_unique<Node>(0)).get();
    activeNode = initNode;
}

void ChatFilter_Tree::Tree::AddFilter(std::u32string_view word) {
    if (word.empty()) return;
    // The nodes the word adds are kept here, even if adding it fails half-way.
    struct Collecting {
        explicit Collecting(Tree* tree) { activeTree = tree; }
        ~Collecting() { activeTree = nullptr; }
    } collecting(this);
    initNode->AddString(word);
}

int ChatFilter_Tree::Tree::TraverseFromIndex(std::u32string_view input, int index,
                                             bool onlyFindWholeWords, bool filterBrokenApartWords) {
    activeNode = initNode;
    int end = -1;
    const int length = static_cast<int>(input.size());
    const int stop = std::min(length, index + kLongestWalk);
    for (int i = index; i < stop; ++i) {
        if (Node* child = activeNode->FindNode(input[i])) {
            activeNode = child;
            // Noted while walking on, so a longer word can still replace a shorter one.
            if (!onlyFindWholeWords && activeNode->IfNode(0)) end = i;
            continue;
        }
        // With "bad" listed, "badly" breaks at 'l': the answer is 2, or -1 for whole words.
        if (FilterText::IsLetter(input[i])) return onlyFindWholeWords ? -1 : end;
        // The character at i is a non-letter, so a word complete at i - 1 is a whole word.
        const int completed = CheckForWordCompletion(i - 1);
        if (!filterBrokenApartWords)
            return completed == -1 && !onlyFindWholeWords ? end : completed;
        if (completed != -1) end = completed;
    }
    // The walk was cut off before the text ended, so a whole word cannot be confirmed.
    if (stop < length) return onlyFindWholeWords ? -1 : end;
    const int completed = CheckForWordCompletion(length - 1);
    return completed == -1 && !onlyFindWholeWords ? end : completed;
}

int ChatFilter_Tree::Tree::CheckForWordCompletion(int index) const {
    return activeNode->IfNode(0) ? index : -1;
}
