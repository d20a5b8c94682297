/*
 * Keeps the player's profile in one XML file. Loading runs in stages: find the file, read its
 * text, parse it, then repair values out of range. Xml::ReadError is the one signal for an
 * unreadable profile, so problems with the file itself are turned into it; the loader then moves
 * the file aside and starts a new profile. Loading saves through the form that logs failures, so a
 * failed write still leaves the caller with a player.
 */
#include "core/SaveSystem.h"

#include <ctime>

#include "core/AtomicFile.h"
#include "core/PlayerXml.h"
#include "core/ProfileRepair.h"
#include "engine/DataFolder.h"
#include "engine/Log.h"

namespace Controller {

namespace {
std::string LocalTimestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// "PlayerData.corrupt-20261223-101500.xml"; a second one within the same
// second gets "-2", "-3"... so no kept file is ever overwritten.
std::filesystem::path KeepAside(const std::filesystem::path& path) {
    std::string stem = path.stem().string() + ".corrupt-" + LocalTimestamp();
    std::filesystem::path aside = path.parent_path() / (stem + path.extension().string());
    for (int n = 2; std::filesystem::exists(aside); ++n) {
        aside = path.parent_path() / (stem + "-" + std::to_string(n) + path.extension().string());
    }
    // Has to succeed before a new profile is saved under the old path. A failed rename throws, so
    // the unreadable file is not overwritten.
    std::filesystem::rename(path, aside);
    return aside;
}

// The save's result is ignored on purpose: a failure is already logged, and the new player is
// usable in memory.
PlayerRef CreateAndSavePlayer() {
    auto player = std::make_shared<Player>();
    SaveSystem::TrySavePlayerData(*player);
    return player;
}

// The profile's bytes. A path that is no regular file (a folder, a device, a
// link to one) or is far too large holds no profile.
std::string ReadProfileText(const std::filesystem::path& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        throw Xml::ReadError("it is not a regular file");
    }
    // When the size cannot be read, file_size returns the largest possible value, which also
    // exceeds the limit of 4 << 20 = 4194304 bytes.
    if (std::filesystem::file_size(path, error) > SaveSystem::kMaxProfileBytes) {
        throw Xml::ReadError("it is larger than " + std::to_string(SaveSystem::kMaxProfileBytes) +
                             " bytes");
    }
    try {
        return ReadWholeFile(path);
    } catch (const std::system_error& readFailure) {
        throw Xml::ReadError(readFailure.what());
    }
}
}  // namespace

std::filesystem::path SaveSystem::PlayerDataPath() {
    return engine::DataFolder::Path() / "PlayerData.xml";
}

void SaveSystem::SavePlayerData(const Player& player) {
    // The whole text is built before the write begins, so an error while building it leaves the
    // file untouched.
    WriteFileAtomically(PlayerDataPath(), Xml::WritePlayer(player));
    engine::Log::Info("Player data saved");
}

bool SaveSystem::TrySavePlayerData(const Player& player) {
    try {
        SavePlayerData(player);
        return true;
    } catch (const std::exception& error) {
        engine::Log::Error(std::string("Player data could not be saved: ") + error.what());
        return false;
    }
}

PlayerRef SaveSystem::LoadPlayerData() {
    std::filesystem::path path = PlayerDataPath();
    std::error_code error;
    if (!std::filesystem::exists(path, error)) {
        engine::Log::Info("No previous save file was found but a new player was created");
        return CreateAndSavePlayer();
    }
    PlayerRef player;
    try {
        player = std::make_shared<Player>(Xml::ReadPlayer(ReadProfileText(path)));
    } catch (const Xml::ReadError& error) {
        std::filesystem::path aside = KeepAside(path);
        engine::Log::Error("Player data could not be read (" + std::string(error.what()) +
                           "); kept it as " + aside.filename().string() +
                           " and created a new player");
        return CreateAndSavePlayer();
    }
    engine::Log::Info("Player Data Loaded");
    std::vector<std::string> repairs = RepairProfileValues(*player);
    for (const std::string& repair : repairs) engine::Log::Warning("Player data: " + repair);
    // Saving the repaired values keeps the same warnings from coming back at the next start; a
    // sound profile is not rewritten.
    if (!repairs.empty()) TrySavePlayerData(*player);
    return player;
}

}  // namespace Controller
