#pragma once

#include <filesystem>

namespace engine {

// The persistent data folder: $XDG_DATA_HOME/gravcart, else
// ~/.local/share/gravcart, unless the host chose another (the driver's
// --data-dir). Created on first use.
class DataFolder {
public:
    static const std::filesystem::path& Path();
    static void Override(std::filesystem::path folder);
};

}  // namespace engine
