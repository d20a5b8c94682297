/*
 * Turns pointer and text input into hovering, presses, clicks, trigger events and text focus. Hit
 * tests read the layout of the last UpdateLayout, so that has to run first. Each pointer remembers
 * the listener it is over, the one it touches and the one it went down on; button states are
 * worked out afresh from all pointers whenever these change. Down and up events first run as a
 * move, so they act on what lies under their own position.
 */
#include "engine/render/UiInput.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace engine {

namespace {
// A press that moves further than this has become a drag (pixels).
constexpr float kDragThreshold = 10;

// Asks only whether the component is there: a disabled one still catches the hit and keeps it from
// its parents.
bool Listens(const GameObject& o) {
    return o.GetComponent<Button>() || o.GetComponent<EventTrigger>() ||
           o.GetComponent<TextInput>();
}

void EraseLastCodePoint(std::string& text) {
    while (!text.empty()) {
        // UTF-8 bytes after the first have the form 10xxxxxx. For the two bytes C3 A9, A9 is
        // removed and the loop goes on; C3 is removed and ends it.
        bool continuation = (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80;
        text.pop_back();
        if (!continuation) break;
    }
}
}  // namespace

const UiLayout& UiInput::UpdateLayout(int screenWidth, int screenHeight) {
    layout_.Build(engine_, screenWidth, screenHeight);
    return layout_;
}

UiInput::Pointer& UiInput::PointerById(int id) {
    for (Pointer& p : pointers_) {
        if (p.id == id) return p;
    }
    pointers_.push_back({.id = id});
    return pointers_.back();
}

GameObject* UiInput::ListenerAt(float x, float y) const {
    const UiElement* hit = layout_.HitTest(x, y);
    // Climbs from the element hit, so a label inside a button counts as the button; the nearest
    // listener wins.
    for (GameObject* o = hit ? hit->object : nullptr; o; o = o->parent()) {
        if (Listens(*o)) return o;
    }
    return nullptr;
}

void UiInput::Send(GameObject* target, PointerEvent type) const {
    // Callers pass whatever the pointer left or entered, which may be nothing.
    if (!target || !target->activeInHierarchy()) return;
    if (auto* trigger = target->GetComponent<EventTrigger>(); trigger && trigger->enabled()) {
        trigger->Dispatch(type);
    }
}

// A button is held by a pointer touching it that went down on it, or by
// any pointer touching it when entering it is what presses it (the drive
// controls).
void UiInput::RefreshButton(GameObject* object) const {
    Button* button = object ? object->GetComponent<Button>() : nullptr;
    if (!button) return;
    auto* trigger = object->GetComponent<EventTrigger>();
    const bool pressedByEntering = trigger && trigger->On(PointerEvent::Enter).listenerCount() > 0;
    button->isHovered = std::any_of(pointers_.begin(), pointers_.end(),
                                    [&](const Pointer& p) { return p.over == object; });
    button->isPressed = std::any_of(pointers_.begin(), pointers_.end(), [&](const Pointer& p) {
        // A finger that slides from one such control to another presses the second, although
        // `pressed` still names the first.
        return p.touching == object && (p.pressed == object || pressedByEntering);
    });
}

void UiInput::SetOver(Pointer& p, GameObject* listener) {
    if (p.over != listener) {
        GameObject* left = p.over;
        // Changed before the refresh, which would otherwise still count this pointer as hovering
        // over the old button.
        p.over = listener;
        RefreshButton(left);
    }
    UpdateTouching(p);
    // Reads p.over again, since an Exit or Enter handler may have destroyed the object and cleared
    // it.
    RefreshButton(p.over);
}

void UiInput::UpdateTouching(Pointer& p) {
    // A mouse touches only while its button is down, other pointers for as long as they exist.
    const bool touchesScreen = p.id != kMouse || p.isDown;
    GameObject* touching = touchesScreen ? p.over : nullptr;
    if (p.touching == touching) return;
    GameObject* left = p.touching;
    // Stored before the events go out, so both refreshes see the new state; Exit goes out before
    // Enter.
    p.touching = touching;
    Send(left, PointerEvent::Exit);
    RefreshButton(left);
    Send(touching, PointerEvent::Enter);
    RefreshButton(touching);
}

void UiInput::PointerMove(int pointer, float x, float y) {
    Pointer& p = PointerById(pointer);
    // The larger of the two distances counts: 8 across and 8 down is still a press, 11 across is a
    // drag. Moving back does not undo it; the next press does.
    if (p.isDown && std::max(std::abs(x - p.downX), std::abs(y - p.downY)) > kDragThreshold) {
        p.isDragging = true;
    }
    SetOver(p, ListenerAt(x, y));
}

void UiInput::PointerDown(int pointer, float x, float y) {
    PointerMove(pointer, x, y);
    Pointer& p = PointerById(pointer);
    p.isDown = true;
    p.isDragging = false;
    p.downX = x;
    p.downY = y;
    // Set, like isDown, before UpdateTouching, which needs isDown for a mouse to touch and
    // refreshes the button from `pressed`.
    p.pressed = p.over;
    UpdateTouching(p);
    // Runs before Down is sent, so an edit elsewhere has ended by then. A press on nothing ends it
    // too.
    Focus(p.over);
    Send(p.over, PointerEvent::Down);
    RefreshButton(p.over);
}

void UiInput::PointerUp(int pointer, float x, float y) {
    PointerMove(pointer, x, y);
    Pointer& p = PointerById(pointer);
    if (!p.isDown) return;
    GameObject* pressed = p.pressed;
    p.isDown = false;
    // Cleared ahead of the events, with a local copy kept for them, so the refresh below finds the
    // button released.
    p.pressed = nullptr;
    Send(pressed, PointerEvent::Up);
    // Goes to what lies under the pointer now, while Up went to where the press began.
    if (p.isDragging) Send(p.over, PointerEvent::Drop);
    RefreshButton(pressed);
    // Handlers above may have switched things off or destroyed them; a
    // destroyed object has already cleared itself from the pointer.
    if (p.over && p.over == pressed && p.over->activeInHierarchy()) {
        // A drag that ends on the button it began on still clicks.
        if (Button* button = p.over->GetComponent<Button>()) button->Click();
    }
    // A mouse stops touching as its button comes up; a finger when it goes.
    UpdateTouching(p);
}

// Ends a press without Up, Drop or a click. SetOver comes before the erase, so that the touched
// object gets its Exit and its button is released.
void UiInput::PointerGone(int pointer) {
    Pointer& p = PointerById(pointer);
    p.isDown = false;
    p.pressed = nullptr;
    SetOver(p, nullptr);
    // A lifted finger is gone for good; the next touch gets a new id.
    if (pointer != kMouse)
        std::erase_if(pointers_, [&](const Pointer& q) { return q.id == pointer; });
}

void UiInput::Focus(GameObject* listener) {
    TextInput* target = listener ? listener->GetComponent<TextInput>() : nullptr;
    for (const UiElement& e : layout_.elements()) {
        TextInput* input = e.object->GetComponent<TextInput>();
        if (!input || input == target || !input->isFocused) continue;
        // Cleared before the handlers run, so they already find the input unfocused. The target,
        // if focused before, goes on without an end of edit.
        input->isFocused = false;
        input->onEndEdit.Invoke(input->text);
    }
    // A disabled input takes no focus, though the others have lost theirs by now.
    if (target && target->enabled()) target->isFocused = true;
}

TextInput* UiInput::focusedInput() const {
    for (const UiElement& e : layout_.elements()) {
        TextInput* input = e.object->GetComponent<TextInput>();
        if (input && input->enabled() && input->isFocused) return input;
    }
    return nullptr;
}

void UiInput::TypeText(std::string_view utf8) {
    if (TextInput* input = focusedInput()) input->SetText(input->text + std::string(utf8));
}

void UiInput::EraseCharacter() {
    TextInput* input = focusedInput();
    if (!input || input->text.empty()) return;
    // Edited as a copy, so that the input's text changes only through SetText.
    std::string text = input->text;
    EraseLastCodePoint(text);
    input->SetText(std::move(text));
}

void UiInput::SubmitText() {
    if (TextInput* input = focusedInput()) {
        input->isFocused = false;
        input->onEndEdit.Invoke(input->text);
    }
}

// Clears the object from the layout and from every pointer without sending events, so later events
// and the rest of a running handler chain find nullptr instead.
void UiInput::OnObjectDestroyed(GameObject& object) {
    layout_.Forget(object);
    for (Pointer& p : pointers_) {
        if (p.over == &object) p.over = nullptr;
        if (p.touching == &object) p.touching = nullptr;
        if (p.pressed == &object) p.pressed = nullptr;
    }
}

}  // namespace engine
