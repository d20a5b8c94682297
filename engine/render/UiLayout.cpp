/*
 * Flattens the canvas trees into one list of pixel rectangles, which drawing and pointer lookups
 * share. Build empties the list, gathers and sorts the root canvases, then has Place walk each
 * tree, handing rectangle, scale, alpha and blocking down from parent to child. The order of the
 * list carries meaning: HitTest reads it backwards to find what is on top. Elements hold plain
 * object pointers, so a destroyed object has to be dropped through Forget before the next lookup.
 */
#include "engine/render/UiLayout.h"

#include <algorithm>

#include "engine/Engine.h"

namespace engine {

namespace {
// A nested canvas is reached through its outer one; taking it as a root too would list its widgets
// twice.
bool HasCanvasAbove(const GameObject& object) {
    for (const GameObject* p = object.parent(); p; p = p->parent()) {
        if (p->GetComponent<Canvas>()) return true;
    }
    return false;
}

bool TakesHits(const GameObject& o) {
    auto on = [](const Component* c) { return c && c->enabled(); };
    return on(o.GetComponent<Image>()) || on(o.GetComponent<Button>()) ||
           on(o.GetComponent<Slider>()) || on(o.GetComponent<TextInput>()) ||
           on(o.GetComponent<EventTrigger>());
}
}  // namespace

float CanvasScale(const Canvas& canvas, float screenWidth, float screenHeight) {
    // A 2560x1080 screen with a 1920x1080 reference gives min(1.33, 1) = 1.
    return std::min(screenWidth / canvas.referenceWidth, screenHeight / canvas.referenceHeight);
}

// For example, anchors and pivot at 1, offsets of -20, size 100x30 and scale 1 in a 1920x1080
// parent put the pivot at (1900, 20) and the top-left corner at (1800, 20).
ScreenRect ResolveRect(const RectLayout& l, const ScreenRect& parent, float scale) {
    float left = parent.x + parent.width * l.anchorMinX;
    float spanX = parent.width * (l.anchorMaxX - l.anchorMinX);
    // Screen y grows downward, anchors upward from the parent's bottom edge.
    float bottom = parent.y + parent.height * (1 - l.anchorMinY);
    float spanY = parent.height * (l.anchorMaxY - l.anchorMinY);

    ScreenRect r;
    r.width = spanX + l.width * scale;
    r.height = spanY + l.height * scale;
    float pivotX = left + spanX * l.pivotX + l.x * scale;
    float pivotY = bottom - spanY * l.pivotY - l.y * scale;
    r.x = pivotX - r.width * l.pivotX;
    r.y = pivotY - r.height * (1 - l.pivotY);
    return r;
}

void UiLayout::Build(const Engine& engine, int screenWidth, int screenHeight) {
    canvases_.clear();
    elements_.clear();
    screenWidth_ = screenWidth;
    screenHeight_ = screenHeight;
    engine.ForEachActiveObject([&](GameObject& o) {
        Canvas* canvas = o.GetComponent<Canvas>();
        if (canvas && canvas->enabled() && o.activeInHierarchy() && !HasCanvasAbove(o)) {
            canvases_.push_back(canvas);
        }
    });
    // Stable, so canvases with equal sorting order keep the order in which the engine visited
    // them.
    std::stable_sort(canvases_.begin(), canvases_.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder < b->sortingOrder;
    });
    auto w = static_cast<float>(screenWidth), h = static_cast<float>(screenHeight);
    for (Canvas* canvas : canvases_) {
        if (h > 0) canvas->screenAspect = w / h;
        Place(canvas->gameObject(), {0, 0, w, h}, CanvasScale(*canvas, w, h), 1, true);
    }
}

void UiLayout::Place(GameObject& object, ScreenRect parent, float scale, float alpha, bool blocks) {
    // Returning here skips the whole subtree, not just this object.
    if (!object.activeSelf() || object.isDestroyed()) return;
    if (const CanvasGroup* group = object.GetComponent<CanvasGroup>()) {
        alpha *= group->alpha;
        // Once a group above has stopped blocking, no group further down can turn it back on.
        blocks = blocks && group->blocksRaycasts;
    }
    ScreenRect rect = parent;
    // An object without a widget (a plain grouping object) spans its parent.
    if (const Widget* widget = object.GetComponent<Widget>()) {
        rect = ResolveRect(widget->layout, parent, scale);
        // Added before the children, so that they come later in the list and lie on top.
        elements_.push_back({&object, rect, scale, alpha, TakesHits(object), blocks});
    }
    for (const auto& child : object.children()) Place(*child, rect, scale, alpha, blocks);
}

// The result points into the list and is good only until the next Build or Forget.
const UiElement* UiLayout::HitTest(float x, float y) const {
    for (auto it = elements_.rbegin(); it != elements_.rend(); ++it) {
        if (it->takesHits && it->blocksRaycasts && it->rect.Contains(x, y)) return &*it;
    }
    return nullptr;
}

const UiElement* UiLayout::Find(const GameObject& object) const {
    for (const UiElement& e : elements_) {
        if (e.object == &object) return &e;
    }
    return nullptr;
}

void UiLayout::Forget(const GameObject& object) {
    std::erase_if(elements_, [&](const UiElement& e) { return e.object == &object; });
}

}  // namespace engine
