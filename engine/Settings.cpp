#include "engine/Settings.h"

#include <fstream>
#include <sstream>

#include "engine/Log.h"

namespace engine {

namespace {
std::string Trim(std::string_view s) {
    size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string_view::npos) return {};
    size_t e = s.find_last_not_of(" \t\r");
    return std::string(s.substr(b, e - b + 1));
}
}  // namespace

Settings Settings::Load(const std::filesystem::path& file,
                        std::span<const SettingDefault> defaults) {
    Settings settings;
    settings.file_ = file;
    std::string text;
    if (std::ifstream in(file, std::ios::binary); in) {
        std::stringstream whole;
        whole << in.rdbuf();
        text = whole.str();
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);) {
            std::string trimmed = Trim(line);
            if (trimmed.empty() || trimmed[0] == '#' || trimmed[0] == ';') continue;
            size_t eq = trimmed.find('=');
            if (eq == std::string::npos) {
                Log::Warning("settings.ini: ignoring line without '=': " + trimmed);
                continue;
            }
            settings.values_.emplace(Trim(trimmed.substr(0, eq)), Trim(trimmed.substr(eq + 1)));
        }
    }
    std::ostringstream added;
    for (auto [key, value] : defaults) {
        if (settings.values_.contains(key)) continue;
        settings.values_.emplace(std::string(key), std::string(value));
        added << key << " = " << value << '\n';
    }
    if (!added.str().empty()) {
        std::ofstream out(file, std::ios::app);
        if (!text.empty() && text.back() != '\n') out << '\n';
        out << added.str();
        if (!out) Log::Error("cannot write " + file.string());
    }
    return settings;
}

std::string Settings::Get(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? std::string{} : it->second;
}

}  // namespace engine
