#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/ui/Widgets.h"

namespace Controller {

class GameManager;

// The funds notices, on "QuickStoreController" in the overlay scene
// "QuickStore": opened over the garage or the lobby when the player tries to
// spend more coins or ribbons than the profile holds. The caller has left
// its own state unchanged; closing a notice returns to it as it was.
class QuickStoreController : public engine::Component {
  public:
    // Below this many coins the tip offers a fresh start, since a new
    // profile begins with this much.
    static constexpr double kStartingCoins = 100000;

    GameManager* GAMEMANAGER = nullptr;
    engine::GameObject* QuickStoreCanvas = nullptr;             // "QuickStoreCanvas"
    engine::GameObject* QuickStoreNotificationBoxes = nullptr;  // its "NotificationBoxes"
    engine::GameObject* NotEnoughCoinsBox = nullptr;
    engine::GameObject* NotEnoughRibbonsBox = nullptr;
    engine::Text* NotEnoughCoinsTipText = nullptr;  // the coins box's "Background/TipText"

    // Finds the boxes, hides them and wires their cancel buttons.
    void Awake() override;
    // The garage has loaded over the overlay: both notices start closed.
    void InitializeGarage();
    // Opens the overlay with the not-enough-coins notice and a tip that fits
    // the player's wallet.
    void OpenNotEnoughCoinsBox();
    // Opens the overlay with the not-enough-ribbons notice.
    void OpenNotEnoughRibbonsBox();

  private:
    void OpenOverlay(engine::GameObject& shown, engine::GameObject& hidden);
    void Close(engine::GameObject& box);
};

}  // namespace Controller
