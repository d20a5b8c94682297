// The quick store overlay: the funds notices shown over the garage and the
// lobby when the player cannot pay.
#include "content/scenes/GameScenes.h"
#include "content/scenes/SceneKit.h"
#include "garage/QuickStoreController.h"

namespace content {

namespace {
// A notice over a shade that keeps the screen underneath from being pressed.
engine::GameObject& MakeNotice(engine::GameObject& boxes, std::string name, std::string title,
                               std::string message, engine::Color accent) {
    engine::GameObject& card =
        MakeDialog(boxes, std::move(name), "Background", {.width = 1000, .height = 520}, accent);
    MakeText(card, "Title", std::move(title), {.anchorY = 1, .y = -80, .width = 900, .height = 80},
             56);
    MakeText(card, "MessageText", std::move(message),
             {.anchorY = 0.5f, .y = 40, .width = 900, .height = 120}, 36);
    MakeButton(card, "CancelButton", "OK", {.anchorY = 0, .y = 80, .width = 300, .height = 96},
               {0.28f, 0.3f, 0.36f, 1});
    return card;
}
}  // namespace

void BuildQuickStoreScene(engine::Scene& scene) {
    engine::GameObject& canvas = MakeCanvas(scene, "QuickStoreCanvas", 50);
    engine::GameObject& boxes = canvas.AddChild("NotificationBoxes");
    engine::GameObject& coins =
        MakeNotice(boxes, "NotEnoughCoinsBox", "NOT ENOUGH CRYPTOCOINS",
                   "Your wallet is a little light for that.", {0.98f, 0.78f, 0.2f, 1});
    MakeText(coins, "TipText", "", {.anchorY = 0.5f, .y = -60, .width = 900, .height = 80}, 30);
    MakeNotice(boxes, "NotEnoughRibbonsBox", "NOT ENOUGH RIBBONS",
               "Those paints cost more ribbons than you hold.\nWin races to earn more.",
               {0.85f, 0.2f, 0.45f, 1});
    ShadeButtons(canvas);
    scene.CreateRoot("QuickStoreController").AddComponent<Controller::QuickStoreController>();
}

}  // namespace content
