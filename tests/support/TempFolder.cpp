#include "tests/support/TempFolder.h"

#include <cstdlib>
#include <stdexcept>

namespace test_support {

TempFolder::TempFolder(const std::string& purpose) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / ("gravcart-" + purpose + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a folder like " + pattern);
    path_ = pattern;
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

}  // namespace test_support
