#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "content/EmbeddedFiles.h"

namespace content {

// The words player names must not show, as content/namefilter/ had them at
// build time: the name filter's word list on "GAMEMANAGER".
std::vector<std::string> LoadUnwantedWords();

// The words of a word list text: one per line, surrounding spaces dropped,
// blank lines and lines starting with '#' skipped.
std::vector<std::string> ParseWordList(std::string_view text);

// The embedded word list file ("unwanted_words.txt").
const std::vector<EmbeddedFile>& EmbeddedWordListFiles();

}  // namespace content
