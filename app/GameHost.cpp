#include "app/GameHost.h"

#include <string>

#include "challenge/Networking.h"
#include "content/CatalogueData.h"
#include "content/scenes/GameScenes.h"
#include "engine/DataFolder.h"
#include "engine/Log.h"
#include "engine/net/HttpClient.h"
#include "menus/LocalAdvertising.h"

namespace app {

namespace {
// The advertising game id this build serves; adverts for any other fail.
constexpr const char* kAdsGameId = "gravcart-test";

// settings.ini's keys, with the values a new file gets: the challenge
// server of a developer's machine and the adverts' test game.
constexpr engine::SettingDefault kSettingDefaults[] = {
    {Controller::Networking::kServerUrlSetting, "http://127.0.0.1:8088"},
    {"ads_game_id", kAdsGameId},
};
}  // namespace

GameHost::GameHost(const GameHostSettings& settings) : localAdverts_(settings.localAdverts) {
    engine::DataFolder::Override(settings.dataFolder.empty()
                                     ? engine::DataFolder::PlatformFolder(kGameName)
                                     : settings.dataFolder);
    const auto& folder = engine::DataFolder::Path();
    engine::Log::SetEchoToStderr(settings.echoLogToStderr);
    // One session per log file, and the one before kept beside it, so the
    // log never grows without end.
    std::error_code ignored;
    std::filesystem::rename(folder / "gravcart.log", folder / "gravcart.previous.log", ignored);
    engine::Log::OpenFile(folder / "gravcart.log");
    catalogue_ = content::LoadCatalogue();
    engine_ = std::make_unique<engine::Engine>();
    engine::Settings gameSettings =
        engine::Settings::Load(folder / "settings.ini", kSettingDefaults);
    if (!settings.serverUrl.empty()) {
        gameSettings.Override(Controller::Networking::kServerUrlSetting, settings.serverUrl);
    }
    engine_->SetSettings(std::move(gameSettings));
    engine_->GetSubsystem<engine::HttpClient>().SetUserAgent(std::string(kGameName));
    content::RegisterGameScenes(*engine_, catalogue_);
}

GameHost::~GameHost() {
    engine_.reset();
    engine::Log::CloseFile();
}

void GameHost::Start() {
    engine_->LoadSceneNow("Loading");
    engine::GameObject& adverts = engine_->RequirePath(Controller::AdvertisingService::kObjectName);
    if (localAdverts_) {
        adverts.AddComponent<Controller::LocalAdvertising>(kAdsGameId);
    } else {
        adverts.AddComponent<Controller::ScriptedAdvertising>(kAdsGameId);
    }
}

}  // namespace app
