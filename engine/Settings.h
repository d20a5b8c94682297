#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace engine {

// settings.ini in the data folder: "key = value" lines. Missing keys get
// their defaults and are written back; keys already there are kept as they
// are, unknown ones included.
class Settings {
public:
    // The keys the game knows, with their defaults.
    static constexpr std::string_view kChallengeServerUrl = "challenge_server_url";
    static constexpr std::string_view kAdsGameId = "ads_game_id";

    static Settings Load(const std::filesystem::path& file);

    std::string Get(std::string_view key) const;
    const std::filesystem::path& file() const { return file_; }

private:
    std::filesystem::path file_;
    std::map<std::string, std::string, std::less<>> values_;
};

}  // namespace engine
