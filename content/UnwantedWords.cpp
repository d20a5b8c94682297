/*
 * Gathers the words of the embedded list files into one vector, in file order, with duplicates
 * kept.
 */
#include "content/UnwantedWords.h"

namespace content {

std::vector<std::string> LoadUnwantedWords() {
    std::vector<std::string> words;
    for (const EmbeddedFile& file : EmbeddedWordListFiles()) {
        std::vector<std::string> more = ParseWordList(file.text);
        words.insert(words.end(), more.begin(), more.end());
    }
    return words;
}

std::vector<std::string> ParseWordList(std::string_view text) {
    constexpr std::string_view kSpace = " \t\r";
    std::vector<std::string> words;
    while (!text.empty()) {
        const size_t lineEnd = text.find('\n');
        std::string_view line = text.substr(0, lineEnd);
        // npos + 1 wraps to 0, so without this check a last line lacking a newline would be read
        // forever.
        text = lineEnd == std::string_view::npos ? std::string_view() : text.substr(lineEnd + 1);
        const size_t first = line.find_first_not_of(kSpace);
        if (first == std::string_view::npos || line[first] == '#') continue;
        // For "  ab \r" first is 2 and the last kept index is 3, giving 2 characters.
        line = line.substr(first, line.find_last_not_of(kSpace) - first + 1);
        words.emplace_back(line);
    }
    return words;
}

}  // namespace content
