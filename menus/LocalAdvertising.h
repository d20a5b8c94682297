#pragma once

#include "engine/Routine.h"
#include "engine/ui/Widgets.h"
#include "menus/AdvertisingService.h"

namespace Controller {

// The desktop's backend: the advert is a full-screen card for the game
// itself (the "Card" of the service's canvas) that counts down and
// offers a skip after a few seconds. Watched to the end it reports
// finished, skipped when the player skips; either way the placement is
// ready again.
class LocalAdvertising : public AdvertisingService {
  public:
    static constexpr const char* kPlacementId = "rewardedVideo";
    float advertSeconds = 15;    // the card's length, s of game time
    float skipAfterSeconds = 5;  // when the skip control shows, s

    using AdvertisingService::AdvertisingService;
    void Awake() override;
    void Show(const std::string& placementId) override;
    bool isShowing() const { return showing_.IsRunning(); }

  protected:
    void OnInitialized() override;

  private:
    engine::Routine ShowCard(std::string placementId);
    void EndCard(const std::string& placementId, ShowResult result);

    engine::GameObject* card_ = nullptr;
    engine::Text* countdown_ = nullptr;
    engine::Button* skip_ = nullptr;
    engine::RoutineHandle showing_;
    std::string showingPlacement_;
};

}  // namespace Controller
