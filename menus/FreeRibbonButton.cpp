/*
 * Turns a press into a rewarded video and a finished video into one ribbon. Start subscribes to
 * the service's signals and then initializes it; from there the service drives the flow: the ready
 * signal makes the button pressable, a press asks for the video, and the finished signal carries
 * the result that decides the payout. Without a service a press does nothing.
 */
#include "menus/FreeRibbonButton.h"

#include "core/GameManager.h"
#include "core/SceneObjectNames.h"
#include "engine/Engine.h"
#include "engine/Log.h"

namespace Controller {

void FreeRibbonButton::Start() {
    GAMEMANGER = &RequireComponent<GameManager>(engine().RequirePath(SceneObjects::kGameManager));
    myButton = gameObject().GetComponent<engine::Button>();
    if (myButton) myButton->onClick.AddListener([this] { ShowRewardedVideo(); });
    service_ = AdvertisingService::Find(engine());
    if (!service_) {
        engine::Log::Error("No advertising service runs: the free ribbon button stays off");
        return;
    }
    // The listeners are in place before Initialize, so a ready signal raised during initialization
    // is not missed.
    Listen(service_->onReady, [this](const std::string& p) { OnAdsReady(p); });
    Listen(service_->onStarted, [this](const std::string& p) { OnAdsDidStart(p); });
    Listen(service_->onFinished,
           [this](const std::string& p, ShowResult r) { OnAdsDidFinish(p, r); });
    Listen(service_->onError, [this](const std::string& m) { OnAdsDidError(m); });
    gameId = engine().settings().Get("ads_game_id");
    service_->Initialize(gameId, true);
}

void FreeRibbonButton::ShowRewardedVideo() {
    if (service_) service_->Show(myPlacementId);
}

void FreeRibbonButton::OnAdsReady(const std::string& placementId) {
    // Another placement's ready signal leaves the button as it is.
    if (placementId == myPlacementId && myButton) myButton->interactable = true;
}

// Any placement's finished video that reaches the button counts.
void FreeRibbonButton::OnAdsDidFinish(const std::string&, ShowResult showResult) {
    if (!gameObject().activeInHierarchy()) return;
    if (showResult == ShowResult::Failed) {
        engine::Log::Warning("The ad did not finish due to an error.");
        return;
    }
    // A skipped video matches neither test, so it gives no ribbon and logs nothing.
    if (showResult == ShowResult::Finished) {
        GAMEMANGER->player->ribbons += 1;
        GAMEMANGER->UpdatePlayerFile();
    }
}

void FreeRibbonButton::OnAdsDidError(const std::string&) {
    engine::Log::Error("Attempting to play the add resulted in an error.");
}

void FreeRibbonButton::OnAdsDidStart(const std::string&) {}

}  // namespace Controller
