/*
 * Opens and closes the two funds notices in the "QuickStore" overlay scene. Awake finds the boxes,
 * wires their cancel buttons and hides both; it must have run before a notice opens, since the
 * open methods use the pointers it fills. Opening goes through OpenOverlay, which shows one box
 * and hides the other, so the notices replace each other. Close undoes this for its own box and
 * switches the overlay scene off.
 */
#include "garage/QuickStoreController.h"

#include "audio/SFXController.h"
#include "core/GameManager.h"
#include "core/SceneLoader.h"
#include "core/SceneObjectNames.h"

namespace Controller {

namespace {
constexpr const char* kSellTip =
    "Tip: sell an upgrade you can spare, or start a fresh career from the settings.";
constexpr const char* kRaceTip =
    "Tip: sell an upgrade you can spare, or win a few races to fill your wallet.";
}  // namespace

void QuickStoreController::Awake() {
    GAMEMANAGER = &RequireComponent<GameManager>(
        engine().RequirePath(Controller::SceneObjects::kGameManager));
    QuickStoreCanvas = &engine().RequirePath("QuickStoreCanvas");
    QuickStoreNotificationBoxes = &QuickStoreCanvas->RequireChild("NotificationBoxes");
    NotEnoughCoinsBox = &QuickStoreNotificationBoxes->RequireChild("NotEnoughCoinsBox");
    NotEnoughRibbonsBox = &QuickStoreNotificationBoxes->RequireChild("NotEnoughRibbonsBox");
    NotEnoughCoinsTipText =
        &RequireComponent<engine::Text>(NotEnoughCoinsBox->RequireChild("Background/TipText"));
    // The listener copies the pointer `box`, because the loop variable is gone by the time a
    // button is clicked.
    for (engine::GameObject* box : {NotEnoughCoinsBox, NotEnoughRibbonsBox}) {
        RequireComponent<engine::Button>(box->RequireChild("Background/CancelButton"))
            .onClick.AddListener([this, box] { Close(*box); });
    }
    InitializeGarage();
}

void QuickStoreController::InitializeGarage() {
    NotEnoughCoinsBox->SetActive(false);
    NotEnoughRibbonsBox->SetActive(false);
}

void QuickStoreController::OpenNotEnoughCoinsBox() {
    OpenOverlay(*NotEnoughCoinsBox, *NotEnoughRibbonsBox);
    // The test is strict: 99999 coins give the sell tip, exactly 100000 give the race tip.
    NotEnoughCoinsTipText->text = GAMEMANAGER->player->coins < kStartingCoins ? kSellTip : kRaceTip;
}

void QuickStoreController::OpenNotEnoughRibbonsBox() {
    OpenOverlay(*NotEnoughRibbonsBox, *NotEnoughCoinsBox);
}

void QuickStoreController::OpenOverlay(engine::GameObject& shown, engine::GameObject& hidden) {
    SceneLoader::Instance(engine()).SetSceneActive("QuickStore");
    SFXController::Instance(engine()).PlayNotificationAlertEffect();
    shown.SetActive(true);
    hidden.SetActive(false);
}

void QuickStoreController::Close(engine::GameObject& box) {
    box.SetActive(false);
    SceneLoader::Instance(engine()).SetSceneInactive("QuickStore");
    SFXController::Instance(engine()).PlayCancelEffect();
}

}  // namespace Controller
