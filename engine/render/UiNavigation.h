#pragma once

#include "engine/ObjectHandle.h"
#include "engine/render/UiLayout.h"

namespace engine {

enum class NavigationStep { Up, Down, Left, Right };

// Moving between buttons without a pointer (a controller's d-pad, the
// arrow keys) and pressing the chosen one. Only a button the player could
// press is chosen: active, interactable and not covered by another
// widget. The chosen button looks hovered.
class UiNavigation {
  public:
    // Chooses the nearest button in that direction from the chosen one;
    // with none chosen (or it is gone), the topmost-left one on the screen.
    void Step(const UiLayout& layout, NavigationStep step);
    // Presses the chosen button; answers whether one was pressed.
    bool Confirm(const UiLayout& layout);
    Button* chosen() const { return chosen_.get(); }

  private:
    void Choose(Button* button);
    Handle<Button> chosen_;
};

}  // namespace engine
