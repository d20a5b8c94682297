#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The character tree (a trie) the name filter matches on: one node per
// character of a listed word, a child under character 0 where a word ends,
// and extra edges that let repeated letters and look-alike characters walk
// the same nodes. Characters are Unicode code points.
class ChatFilter_Tree {
  public:
    class Tree;

    class Node {
      public:
        explicit Node(char32_t c) : myChar(c) {}

        char32_t myChar;              // lower case; 0 for the root and for word ends
        std::vector<Node*> children;  // kept alive by the tree's allNodes
        std::vector<char32_t> paths;  // paths[i] is the edge character to children[i]

        // The first child under this character, in any case; none if absent.
        Node* FindNode(char32_t c) const;
        // Whether a child lies under this character, in any case.
        bool IfNode(char32_t c) const { return FindNode(c) != nullptr; }
        // The child under the lower-cased character, made when missing; only
        // while a tree collects new nodes (Tree::AddFilter).
        Node& AddNode(char32_t c);
        // The word's characters below this node, then its end mark.
        void AddString(std::u32string_view word);
        // One more edge from this node to an existing one, under exactly this
        // character (not lower-cased, duplicates allowed).
        void AddNodeSpecifiedValues(Node& node, char32_t c);
        // The edge characters in order, for looking at a node.
        std::u32string GetString() const { return {paths.begin(), paths.end()}; }
    };

    class Tree {
      public:
        // Characters one walk reads at most: as long as the longest name the
        // challenge server keeps (128 bytes), so every name it serves is
        // searched whole; a listed word stretched longer is not found.
        static constexpr int kLongestWalk = 128;

        Tree();

        Node* initNode;                               // the root
        Node* activeNode;                             // where the running traversal stands
        std::vector<std::unique_ptr<Node>> allNodes;  // every node of the words, root first

        // Adds a word to the tree (empty words add nothing).
        void AddFilter(std::u32string_view word);
        // The position of the last character of a listed word that starts at
        // `index`, or -1. Without whole words the longest word found before
        // the path breaks counts, even with letters after it; with whole
        // words only one followed by a non-letter or the end of the text.
        // With broken-apart words non-letters inside a word are stepped over.
        // A walk ends after kLongestWalk characters, as if a letter came next,
        // so that a long run of one letter costs time in proportion to the
        // text's length, not its square.
        int TraverseFromIndex(std::u32string_view input, int index, bool onlyFindWholeWords,
                              bool filterBrokenApartWords);
        // `index` when the active node ends a word, else -1.
        int CheckForWordCompletion(int index) const;
    };

  private:
    static Tree* activeTree;  // the tree that keeps the nodes AddNode makes
};
