#pragma once

#include <vector>

#include "engine/ui/Widgets.h"

namespace engine {

class Engine;
class GameObject;

// A rectangle on the screen in pixels; origin top-left, y down.
struct ScreenRect {
    float x = 0, y = 0, width = 0, height = 0;
    bool Contains(float px, float py) const {
        return px >= x && px < x + width && py >= y && py < y + height;
    }
};

// Screen pixels per reference pixel. The whole reference rectangle always
// fits on the screen, so on a wider (21:9) or taller (4:3) screen than the
// reference the canvas grows in that direction and corner-anchored widgets
// move out to the corners instead of off the screen.
float CanvasScale(const Canvas& canvas, float screenWidth, float screenHeight);

// Where a widget sits inside its parent's rectangle. The size is the anchor
// span plus width/height, and the pivot sits at the anchors' point for the
// pivot plus (x, y): a point anchor keeps the size, a stretched one
// (anchors 0 and 1, width 0) fills the parent.
ScreenRect ResolveRect(const RectLayout& layout, const ScreenRect& parent, float scale);

// One laid-out object of a canvas: an active object carrying a widget.
struct UiElement {
    GameObject* object = nullptr;
    ScreenRect rect;
    float scale = 1;         // screen pixels per reference pixel (font sizes)
    float alpha = 1;         // product of the canvas-group alphas on and above it
    bool takesHits = false;  // an image, button, slider, text input or event trigger
    bool blocksRaycasts = true;
};

// Every active canvas laid out for one screen size, in drawing order:
// canvases by sorting order, then each tree parents first, children in
// order (later ones on top).
class UiLayout {
  public:
    void Build(const Engine& engine, int screenWidth, int screenHeight);

    const std::vector<UiElement>& elements() const { return elements_; }
    // The topmost element under the point that takes pointer hits.
    const UiElement* HitTest(float x, float y) const;
    const UiElement* Find(const GameObject& object) const;
    // Drops a destroyed object, so that nothing laid out points at it.
    void Forget(const GameObject& object);
    // The screen size of the last Build, in pixels; 0 before the first.
    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }

  private:
    void Place(GameObject& object, ScreenRect parent, float scale, float alpha, bool blocks);

    std::vector<Canvas*> canvases_;
    std::vector<UiElement> elements_;
    int screenWidth_ = 0, screenHeight_ = 0;
};

}  // namespace engine
