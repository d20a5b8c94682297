/*
 * Lets a driver save a new player's profile and quit, then applies the edits in order, each to the
 * result of the one before, and writes the file back.
 */
#include "tests/app/EditedProfile.h"

#include <fstream>
#include <regex>
#include <sstream>

#include "tests/app/DriverProcess.h"

EditedProfile::EditedProfile(const std::vector<Edit>& edits) {
    {
        DriverProcess writer(path());
        writer.Ok("advance 1");
        writer.Ok("quit");
    }
    const std::filesystem::path file = path() / "PlayerData.xml";
    std::stringstream text;
    text << std::ifstream(file).rdbuf();
    std::string profile = text.str();
    for (const auto& [pattern, replacement] : edits)
        profile = std::regex_replace(profile, std::regex(pattern), replacement);
    std::ofstream(file) << profile;
}
