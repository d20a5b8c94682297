#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/ui/Widgets.h"
#include "menus/AdvertisingService.h"

namespace Controller {

class GameManager;

// A button that plays a rewarded video advert and gives the player one
// ribbon for every video watched to the end. It answers only once the
// advertising service reports its placement ready.
class FreeRibbonButton : public engine::Component {
  public:
    std::string gameId;  // the advertising service's name for this game: `ads_game_id`
    GameManager* GAMEMANGER = nullptr;
    engine::Button* myButton = nullptr;  // on the same object, if any
    std::string myPlacementId = "rewardedVideo";

    // Finds the game manager and the button and starts the advertising
    // service for the game, in test mode.
    void Start() override;
    // Asks the service for the placement's advert.
    void ShowRewardedVideo();
    void OnAdsReady(const std::string& placementId);
    // A finished video gives one ribbon and saves at once; a failed one is
    // logged; nothing happens while the button is not in the scene.
    void OnAdsDidFinish(const std::string& placementId, ShowResult showResult);
    void OnAdsDidError(const std::string& message);
    void OnAdsDidStart(const std::string& placementId);

  private:
    AdvertisingService* service_ = nullptr;
};

}  // namespace Controller
