/*
 * Draws the race read-outs anew each frame from the state that RaceController and the carts hold.
 * Awake must run first, since it finds the widgets once and keeps pointers to them. Update then
 * looks up both carts and hands them to three helpers, each of which copes with a missing cart.
 * The shares and anchors they work out stay in public fields beside the widgets they drive.
 */
#include "race/RaceHud.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "cart/CartController.h"
#include "engine/Engine.h"
#include "engine/render/Camera.h"
#include "race/RaceController.h"

namespace Controller {

namespace {
// The name floats this far above the challenger cart's root, metres.
constexpr float kNameLift = 2.4f;
// The name's anchor keeps this share of the screen's width from either side.
constexpr float kNameMargin = 0.08f;
// The two ends of the durability bar's colour, which Mix blends by the share that is left.
const engine::Color kDurabilityFull{0.25f, 0.85f, 0.35f, 1};
const engine::Color kDurabilityLow{0.95f, 0.2f, 0.15f, 1};

// A finish at or before z = 0, which is also what a missing finish line gives, reads as no
// progress and avoids a division by zero. With the finish at 1000, a cart at 250 gives 0.25 and
// one at -5 gives 0.
float Progress(const engine::GameObject& cart, float finishZ) {
    if (finishZ <= 0) return 0;
    return std::clamp(cart.transform().position().z / finishZ, 0.0f, 1.0f);
}

// Does not clamp t, so the caller must pass a share within 0..1.
engine::Color Mix(engine::Color from, engine::Color to, float t) {
    auto m = [t](float a, float b) { return a + (b - a) * t; };
    return {m(from.r, to.r), m(from.g, to.g), m(from.b, to.b), m(from.a, to.a)};
}
}  // namespace

void RaceHud::Awake() {
    engine::Engine& e = engine();
    race_ = &RequireComponent<RaceController>(gameObject());
    camera_ = &RequireComponent<engine::Camera>(e.RequirePath("RacingMainCamera"));
    engine::GameObject& canvas = e.RequirePath("RacingCanvas");
    canvas_ = &RequireComponent<engine::Canvas>(canvas);
    hud_ = &canvas.RequireChild("UnpausedUI/RaceHud");
    engine::GameObject& progress = hud_->RequireChild("Progress");
    playerMarker_ = &RequireComponent<engine::Image>(progress.RequireChild("PlayerMarker"));
    challengerMarker_ = &RequireComponent<engine::Image>(progress.RequireChild("ChallengerMarker"));
    progressFill_ = &RequireComponent<engine::Image>(progress.RequireChild("Fill"));
    // Read once, so a bar resized later would need this read again for the markers to fit.
    barWidth_ = RequireComponent<engine::Image>(progress.RequireChild("Track")).layout.width;
    speedValue_ = &RequireComponent<engine::Text>(hud_->RequireChild("Speed/Value"));
    durabilityBar_ = &RequireComponent<engine::Slider>(hud_->RequireChild("Durability/Bar"));
    challengerName_ = &RequireComponent<engine::Text>(hud_->RequireChild("ChallengerName"));
}

void RaceHud::Update() {
    // Looked up each frame and not kept, because the carts can be missing or replaced while the
    // HUD lives on.
    engine::GameObject* player = RaceController::CartUnder(*race_->racing_cart_root, "cart_root");
    engine::GameObject* challenger =
        RaceController::CartUnder(*race_->racing_challenger_cart_root, "challenger_cart_root");
    UpdateProgress(player, challenger);
    UpdateCartReadouts(player ? player->GetComponent<CartController>() : nullptr);
    UpdateChallengerName(challenger);
}

void RaceHud::UpdateProgress(engine::GameObject* player, engine::GameObject* challenger) {
    const float finishZ = race_->FinishLine ? race_->FinishLine->transform().position().z : 0;
    playerProgress = player ? Progress(*player, finishZ) : 0;
    // An inactive challenger cart counts as no rival, so its marker is hidden and its progress
    // falls to 0.
    const bool racesSomeone = race_->raceChallenge && challenger && challenger->activeSelf();
    challengerProgress = racesSomeone ? Progress(*challenger, finishZ) : 0;
    auto place = [this](engine::Image& marker, float share) {
        // Offsets run from the bar's middle: on a bar 400 wide, a share of 0 gives -200, 0.25
        // gives -100 and 1 gives 200.
        marker.layout.x = (share - 0.5f) * barWidth_;
    };
    place(*playerMarker_, playerProgress);
    place(*challengerMarker_, challengerProgress);
    challengerMarker_->gameObject().SetActive(racesSomeone);
    progressFill_->fillAmount = playerProgress;
}

void RaceHud::UpdateCartReadouts(const CartController* cart) {
    // Without a cart the speed and durability keep their last readings.
    if (!cart) return;
    // Rounds to the nearest whole number, so 41.5 reads 42, and rolling backwards reads 0.
    speedValue_->text = std::to_string(std::lround(std::max(0.0f, cart->GetCurrentSpeed())));
    const float full = cart->settings().maxDurability;
    // A body without durability reads as empty, which also avoids dividing by zero; 30 left of 120
    // gives 0.25.
    durabilityShare = full > 0 ? std::clamp(cart->currentDurability / full, 0.0f, 1.0f) : 0;
    durabilityBar_->SetValue(durabilityShare);
    durabilityBar_->fillColor = Mix(kDurabilityLow, kDurabilityFull, durabilityShare);
}

void RaceHud::UpdateChallengerName(engine::GameObject* challenger) {
    engine::GameObject& label = challengerName_->gameObject();
    const auto& challenge = race_->raceChallenge;
    if (!challenge || !challenger || !challenger->activeSelf()) {
        label.SetActive(false);
        return;
    }
    const engine::Vector3 above =
        challenger->transform().position() + engine::Vector3{0, kNameLift, 0};
    const engine::Vector3 onScreen = camera_->WorldToViewportPoint(above, canvas_->screenAspect);
    // The depth test is needed as well as the other two, since a point behind the camera can also
    // land within 0..1.
    const bool inView =
        onScreen.z > 0 && onScreen.x >= 0 && onScreen.x <= 1 && onScreen.y >= 0 && onScreen.y <= 1;
    label.SetActive(inView);
    if (!inView) return;
    challengerName_->text = challenge->playerUsername;
    // Near a side the label stays whole on the screen, over the cart's side.
    nameAnchorX = std::clamp(onScreen.x, kNameMargin, 1 - kNameMargin);
    // Only x is held off the edges: 0.03 becomes 0.08, while the height is used as projected.
    nameAnchorY = onScreen.y;
    engine::RectLayout& layout = challengerName_->layout;
    // Equal minimum and maximum anchors pin the label to a point, so it does not stretch with the
    // canvas.
    layout.anchorMinX = layout.anchorMaxX = nameAnchorX;
    layout.anchorMinY = layout.anchorMaxY = nameAnchorY;
}

}  // namespace Controller
