#include "core/SaveSystem.h"

#include <ctime>

#include "core/AtomicFile.h"
#include "core/PlayerXml.h"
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
    std::filesystem::rename(path, aside);
    return aside;
}

PlayerRef CreateAndSavePlayer() {
    auto player = std::make_shared<Player>();
    SaveSystem::SavePlayerData(*player);
    return player;
}
}  // namespace

std::filesystem::path SaveSystem::PlayerDataPath() {
    return engine::DataFolder::Path() / "PlayerData.xml";
}

void SaveSystem::SavePlayerData(const Player& player) {
    WriteFileAtomically(PlayerDataPath(), Xml::WritePlayer(player));
    engine::Log::Info("Player data saved");
}

PlayerRef SaveSystem::LoadPlayerData() {
    std::filesystem::path path = PlayerDataPath();
    if (!std::filesystem::exists(path)) {
        engine::Log::Info("No previous save file was found but a new player was created");
        return CreateAndSavePlayer();
    }
    try {
        auto player = std::make_shared<Player>(Xml::ReadPlayer(ReadWholeFile(path)));
        engine::Log::Info("Player Data Loaded");
        return player;
    } catch (const Xml::ReadError& error) {
        std::filesystem::path aside = KeepAside(path);
        engine::Log::Error("Player data could not be read (" + std::string(error.what()) +
                           "); kept it as " + aside.filename().string() +
                           " and created a new player");
        return CreateAndSavePlayer();
    }
}

}  // namespace Controller
