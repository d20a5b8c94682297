#include "engine/DataFolder.h"

#include <cstdlib>

namespace engine {

namespace {
std::filesystem::path& Chosen() {
    static std::filesystem::path chosen;
    return chosen;
}

std::filesystem::path DefaultFolder() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        return std::filesystem::path(xdg) / "gravcart";
    }
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home && *home ? home : ".") / ".local/share/gravcart";
}
}  // namespace

const std::filesystem::path& DataFolder::Path() {
    auto& chosen = Chosen();
    if (chosen.empty()) chosen = DefaultFolder();
    std::filesystem::create_directories(chosen);
    return chosen;
}

void DataFolder::Override(std::filesystem::path folder) { Chosen() = std::move(folder); }

}  // namespace engine
