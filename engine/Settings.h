#pragma once

#include <filesystem>
#include <map>
#include <span>
#include <string>
#include <string_view>

namespace engine {

// A key the game knows and the value a settings file without it gets.
struct SettingDefault {
    std::string_view key, value;
};

// settings.ini in the data folder: "key = value" lines. Keys the host names
// that are missing get their defaults, written back in the host's order;
// keys already there are kept as they are, unknown ones included.
class Settings {
  public:
    static Settings Load(const std::filesystem::path& file,
                         std::span<const SettingDefault> defaults = {});

    std::string Get(std::string_view key) const;
    // Gives `key` this value for this run only; the file keeps its own.
    void Override(std::string_view key, std::string value);
    const std::filesystem::path& file() const { return file_; }

  private:
    std::filesystem::path file_;
    std::map<std::string, std::string, std::less<>> values_;
};

}  // namespace engine
