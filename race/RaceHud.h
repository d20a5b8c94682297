#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/ui/Widgets.h"

namespace engine {
class Camera;
}

namespace Controller {

class CartController;
class RaceController;

// The racer's read-outs beside the clock, fuel and gap display, on
// "RacingEventSystem": both carts on a bar from the start line to the finish
// line, the speed, what is left of the cart's durability, and the
// challenger's name over their cart. Its objects are "UnpausedUI/RaceHud/..."
// of "RacingCanvas"; it only shows, and changes nothing of the race.
class RaceHud : public engine::Component {
  public:
    // Share of the way from the start line (z = 0) to the finish line, 0..1.
    float playerProgress = 0, challengerProgress = 0;
    // The cart's durability left as a share of the body's, 0..1.
    float durabilityShare = 1;
    // Where the challenger's name sits: its anchor on the screen, 0..1 from
    // the bottom left; meaningful while the label shows.
    float nameAnchorX = 0.5f, nameAnchorY = 0.5f;

    void Awake() override;
    // Each frame while the race scene is on.
    void Update() override;

  private:
    void UpdateProgress(engine::GameObject* player, engine::GameObject* challenger);
    void UpdateCartReadouts(const CartController* cart);
    void UpdateChallengerName(engine::GameObject* challenger);

    RaceController* race_ = nullptr;
    engine::Camera* camera_ = nullptr;
    engine::Canvas* canvas_ = nullptr;
    engine::GameObject* hud_ = nullptr;
    engine::Image* playerMarker_ = nullptr;
    engine::Image* challengerMarker_ = nullptr;
    engine::Image* progressFill_ = nullptr;
    float barWidth_ = 0;  // reference pixels, the marker's travel
    engine::Text* speedValue_ = nullptr;
    engine::Slider* durabilityBar_ = nullptr;
    engine::Text* challengerName_ = nullptr;
};

}  // namespace Controller
