/*
 * Holds the one data folder path the program shares and creates the folder on disk when it is
 * asked for. Override has to come before the first Path call. Path returns a reference into the
 * shared variable, so a later Override shows through references already handed out.
 */
#include "engine/DataFolder.h"

#include <cstdlib>
#include <stdexcept>

#ifdef __EMSCRIPTEN__
#include "engine/BrowserStorage.h"
#endif

namespace engine {

namespace {
std::filesystem::path& Chosen() {
    static std::filesystem::path chosen;
    return chosen;
}
}  // namespace

std::filesystem::path DataFolder::PlatformFolder(std::string_view applicationName) {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        return std::filesystem::path(xdg) / applicationName;
    }
    const char* home = std::getenv("HOME");
    // Without a usable HOME the path is relative to the working directory.
    return std::filesystem::path(home && *home ? home : ".") / ".local/share" / applicationName;
}

const std::filesystem::path& DataFolder::Path() {
    const auto& chosen = Chosen();
    if (chosen.empty()) throw std::logic_error("no data folder chosen: the host chooses it first");
    std::filesystem::create_directories(chosen);
    return chosen;
}

void DataFolder::Override(std::filesystem::path folder) { Chosen() = std::move(folder); }

void DataFolder::Persist() {
#ifdef __EMSCRIPTEN__
    browser::KeepLastingFolder();
#endif
}

}  // namespace engine
