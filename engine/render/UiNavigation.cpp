/*
 * Keeps one chosen button and moves that choice by comparing button centres in screen pixels. Step
 * and Confirm both gather the usable buttons afresh from the layout they are given, so a choice
 * that has since been covered or switched off is not acted on. Choose is the one place that
 * changes the choice, which keeps the hover look in step with it.
 */
#include "engine/render/UiNavigation.h"

#include <cmath>
#include <limits>
#include <vector>

#include "engine/GameObject.h"

namespace engine {

namespace {
struct Candidate {
    Button* button;
    float x, y;  // the centre, screen pixels
};

// A button the player could press where it stands: the topmost hit at its
// centre is the button or a child of it.
std::vector<Candidate> Usable(const UiLayout& layout) {
    std::vector<Candidate> found;
    for (const UiElement& e : layout.elements()) {
        auto* button = e.object->GetComponent<Button>();
        if (!button || !button->interactable || !e.object->activeInHierarchy()) continue;
        const float x = e.rect.x + e.rect.width / 2, y = e.rect.y + e.rect.height / 2;
        const UiElement* hit = layout.HitTest(x, y);
        // The hit may be a picture inside the button, so climb from it until the button or the
        // root is passed.
        const GameObject* over = hit ? hit->object : nullptr;
        while (over && over != e.object) over = over->parent();
        if (over) found.push_back({button, x, y});
    }
    return found;
}
}  // namespace

void UiNavigation::Choose(Button* button) {
    // Cleared before the new flag is set, so choosing the same button again leaves it hovered.
    if (Button* old = chosen_.get()) old->isHovered = false;
    chosen_ = Handle<Button>(button);
    if (button) button->isHovered = true;
}

void UiNavigation::Step(const UiLayout& layout, NavigationStep step) {
    const std::vector<Candidate> usable = Usable(layout);
    const Candidate* from = nullptr;
    for (const Candidate& c : usable) {
        if (c.button == chosen_.get()) from = &c;
    }
    if (!from) {
        const Candidate* first = nullptr;
        for (const Candidate& c : usable) {
            // Centres within one pixel in height count as one row, where the leftmost wins: (50,
            // 100.5) beats (300, 100).
            if (!first || c.y < first->y - 1 || (std::abs(c.y - first->y) <= 1 && c.x < first->x))
                first = &c;
        }
        Choose(first ? first->button : nullptr);
        return;
    }
    // Nearest ahead in that direction, sideways distance counting double.
    const Candidate* best = nullptr;
    float bestCost = std::numeric_limits<float>::max();
    for (const Candidate& c : usable) {
        const float dx = c.x - from->x, dy = c.y - from->y;
        float ahead = 0, aside = 0;
        switch (step) {
            case NavigationStep::Up:
                ahead = -dy, aside = dx;
                break;
            case NavigationStep::Down:
                ahead = dy, aside = dx;
                break;
            case NavigationStep::Left:
                ahead = -dx, aside = dy;
                break;
            case NavigationStep::Right:
                ahead = dx, aside = dy;
                break;
        }
        // Drops the starting button itself, which is 0 ahead, and whatever is level with it or
        // behind.
        if (ahead <= 1) continue;
        // Going right, a button 100 ahead and 60 aside costs 220 and loses to one 200 straight
        // ahead.
        const float cost = ahead + 2 * std::abs(aside);
        if (cost < bestCost) bestCost = cost, best = &c;
    }
    // With nothing in that direction the choice stays where it is.
    if (best) Choose(best->button);
}

bool UiNavigation::Confirm(const UiLayout& layout) {
    Button* button = chosen_.get();
    if (!button) return false;
    for (const Candidate& c : Usable(layout)) {
        if (c.button == button) return button->Click();
    }
    // The chosen button can no longer be pressed, so the choice is dropped and the next Step
    // starts over.
    Choose(nullptr);
    return false;
}

}  // namespace engine
