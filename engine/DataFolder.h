#pragma once

#include <filesystem>
#include <string_view>

namespace engine {

// The persistent data folder, chosen by the host before anything is saved:
// the platform's folder for the game (PlatformFolder), or another (the
// driver's --data-dir, a test's temporary folder). Created on first use.
class DataFolder {
  public:
    // Where an application of that name keeps its data here:
    // $XDG_DATA_HOME/<name>, else ~/.local/share/<name>.
    static std::filesystem::path PlatformFolder(std::string_view applicationName);
    // The chosen folder; throws std::logic_error when none was chosen.
    static const std::filesystem::path& Path();
    // Chooses the folder.
    static void Override(std::filesystem::path folder);
    // Makes what was just written in the folder last: on a disk it already
    // does; in the browser the folder's copy in IndexedDB is brought up to date.
    static void Persist();
};

}  // namespace engine
