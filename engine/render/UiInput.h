#pragma once

#include <string_view>
#include <vector>

#include "engine/Engine.h"
#include "engine/render/UiLayout.h"

namespace engine {

// Routes pointers and typing to the widgets under them, like a player's
// fingers and mouse would: pointer enter and leave as a pointer touching
// the screen crosses a widget's edge, down and up, a drop where a drag
// ends, a click when a button is pressed and released over it, and typed
// text to the focused text input. The window feeds it; tests and the
// driver can too.
//
// A finger touches the screen for as long as it exists; the mouse only
// while its button is down. So a finger enters what it touches down on and
// leaves when it lifts, while a mouse merely moving over a widget only
// hovers it (for its look) and enters it as its button goes down.
//
// A pointer reaches the topmost widget under it that takes hits (images,
// buttons, sliders, text inputs, event triggers; a canvas group that does
// not block raycasts hides its tree) and from there the nearest object,
// itself or above, that listens: a button, an event trigger or a text input.
// Objects switched off hear nothing.
class UiInput : public Subsystem {
  public:
    static constexpr int kMouse = -1;  // the mouse; fingers use their own ids

    explicit UiInput(Engine& engine) : engine_(engine) {}

    // Lays the canvases out for the screen. The window calls it once a
    // frame, before drawing; the pointer calls that follow use this layout.
    const UiLayout& UpdateLayout(int screenWidth, int screenHeight);
    const UiLayout& layout() const { return layout_; }

    // Positions are screen pixels, origin top-left.
    void PointerMove(int pointer, float x, float y);
    // Moves the pointer there first, so a finger touching down enters too.
    void PointerDown(int pointer, float x, float y);
    void PointerUp(int pointer, float x, float y);
    // The pointer is no longer anywhere (a finger lifted, the mouse left
    // the window): whatever it was over hears it leave.
    void PointerGone(int pointer);

    // The text input with focus, or nullptr.
    TextInput* focusedInput() const;
    void TypeText(std::string_view utf8);
    void EraseCharacter();  // the last character, as backspace
    void SubmitText();      // ends the edit, as return

    void OnObjectDestroyed(GameObject& object) override;

  private:
    struct Pointer {
        int id = kMouse;
        GameObject* over = nullptr;      // the listener under it
        GameObject* touching = nullptr;  // `over` while it touches the screen: what it entered
        GameObject* pressed = nullptr;   // the listener it went down on
        float downX = 0, downY = 0;
        bool isDown = false;
        bool isDragging = false;
    };

    Pointer& PointerById(int id);
    GameObject* ListenerAt(float x, float y) const;
    void SetOver(Pointer& p, GameObject* listener);
    // Enters what the pointer is over if it touches the screen, leaving
    // what it touched before.
    void UpdateTouching(Pointer& p);
    void Send(GameObject* target, PointerEvent type) const;
    void RefreshButton(GameObject* object) const;
    void Focus(GameObject* listener);

    Engine& engine_;
    UiLayout layout_;
    std::vector<Pointer> pointers_;
};

}  // namespace engine
