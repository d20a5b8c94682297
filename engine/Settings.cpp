/*
 * Reads key and value lines into a map, then adds each default whose key the map lacks, both to
 * the map and to the end of the file. Get and Override work on the map alone, so an override does
 * not reach the file.
 */
#include "engine/Settings.h"

#include <fstream>
#include <sstream>

#include "engine/DataFolder.h"
#include "engine/Log.h"
#include "engine/TextParsing.h"

namespace engine {

Settings Settings::Load(const std::filesystem::path& file,
                        std::span<const SettingDefault> defaults) {
    Settings settings;
    settings.file_ = file;
    std::string text;
    // A file that cannot be opened leaves the text and the map empty, so the defaults count as
    // missing.
    if (std::ifstream in(file, std::ios::binary); in) {
        std::stringstream whole;
        whole << in.rdbuf();
        text = whole.str();
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);) {
            std::string_view trimmed = Trim(line);
            if (trimmed.empty() || trimmed[0] == '#' || trimmed[0] == ';') continue;
            size_t eq = trimmed.find('=');
            if (eq == std::string_view::npos) {
                Log::Warning("settings.ini: ignoring line without '=': " + std::string(trimmed));
                continue;
            }
            // Splits at the first '=', so "a = b=c" gives a the value "b=c"; emplace keeps the
            // first of duplicate keys.
            settings.values_.emplace(std::string(Trim(trimmed.substr(0, eq))),
                                     std::string(Trim(trimmed.substr(eq + 1))));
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
        // Without this break the first default would join an unfinished last line.
        if (!text.empty() && text.back() != '\n') out << '\n';
        out << added.str();
        // Closing flushes, so the check below also sees a late write failure.
        out.close();
        if (!out) Log::Error("cannot write " + file.string());
        DataFolder::Persist();
    }
    return settings;
}

std::string Settings::Get(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? std::string{} : it->second;
}

void Settings::Override(std::string_view key, std::string value) {
    values_.insert_or_assign(std::string(key), std::move(value));
}

}  // namespace engine
