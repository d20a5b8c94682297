#pragma once

#include <string_view>
#include <vector>

namespace content {

// A data file compiled into the binary.
struct EmbeddedFile {
    std::string_view name;  // file name, e.g. "levels.json"
    std::string_view text;
};

// The files of content/catalogue/, as they were at build time.
const std::vector<EmbeddedFile>& EmbeddedCatalogueFiles();

}  // namespace content
