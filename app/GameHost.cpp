#include "app/GameHost.h"

#include "content/CatalogueData.h"
#include "content/scenes/GameScenes.h"
#include "engine/DataFolder.h"
#include "engine/Log.h"

namespace app {

GameHost::GameHost(const GameHostSettings& settings) {
    if (!settings.dataFolder.empty()) engine::DataFolder::Override(settings.dataFolder);
    const auto& folder = engine::DataFolder::Path();
    engine::Log::SetEchoToStderr(settings.echoLogToStderr);
    // One session per log file, and the one before kept beside it, so the
    // log never grows without end.
    std::error_code ignored;
    std::filesystem::rename(folder / "gravcart.log", folder / "gravcart.previous.log", ignored);
    engine::Log::OpenFile(folder / "gravcart.log");
    catalogue_ = content::LoadCatalogue();
    engine_ = std::make_unique<engine::Engine>();
    engine_->SetSettings(engine::Settings::Load(folder / "settings.ini"));
    content::RegisterGameScenes(*engine_, catalogue_);
}

GameHost::~GameHost() {
    engine_.reset();
    engine::Log::CloseFile();
}

void GameHost::Start() { engine_->LoadSceneNow("Loading"); }

}  // namespace app
