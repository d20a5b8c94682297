#pragma once

#include <array>
#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace engine {

// Where a widget sits on its canvas: anchors are fractions of the parent
// rectangle (0,0 bottom-left), the offsets are in reference pixels.
struct RectLayout {
    float anchorMinX = 0.5f, anchorMinY = 0.5f, anchorMaxX = 0.5f, anchorMaxY = 0.5f;
    float x = 0, y = 0;  // offset of the pivot from the anchors
    float width = 100, height = 30;
    float pivotX = 0.5f, pivotY = 0.5f;
};

// Base of every widget: its layout on the canvas.
class Widget : public Component {
  public:
    RectLayout layout;
};

// A screen-space root of widgets, laid out against a reference size.
class Canvas final : public Component {
  public:
    float referenceWidth = 1920, referenceHeight = 1080;
    int sortingOrder = 0;
    // Width over height of the screen it was last laid out on (the headless
    // screen until then), for widgets placed over points of the 3D scene.
    float screenAspect = 16.0f / 9;
};

// Fades a widget tree; alpha multiplies down the tree.
class CanvasGroup final : public Component {
  public:
    float alpha = 1;
    bool blocksRaycasts = true;
};

class Text final : public Widget {
  public:
    std::string text;
    Color color;
    float fontSize = 32;  // reference pixels
    enum class Align { Left, Center, Right } align = Align::Center;
};

class Image final : public Widget {
  public:
    std::string sprite;  // name of a picture of the content, or empty for a plain rectangle
    Color color;
    float fillAmount = 1;
};

class Slider final : public Widget {
  public:
    float minValue = 0, maxValue = 1;
    float value() const { return value_; }
    void SetValue(float v);
    Event<float> onValueChanged;
    Color fillColor{0.2f, 0.8f, 0.3f, 1};

  private:
    float value_ = 0;
};

// Single-line text entry; the window feeds typed characters to the one
// with focus.
class TextInput final : public Widget {
  public:
    std::string text;
    std::string placeholder;
    int characterLimit = 0;  // 0: no limit
    bool isFocused = false;
    Event<const std::string&> onValueChanged;
    Event<const std::string&> onEndEdit;
    void SetText(std::string value);
};

class Button final : public Widget {
  public:
    bool interactable = true;
    Event<> onClick;
    // Presses the button as a player would; nothing happens unless it is
    // active in the hierarchy and interactable.
    bool Click();
    bool isHovered = false;  // the pointer is over it (for its look)
    bool isPressed = false;
    // Held by the game rather than a pointer (a key that works the same
    // control): it looks held, and pointers leave the flag alone.
    bool isHeldByKey = false;
};

// Pointer events of an object (the on-screen drive controls listen here).
enum class PointerEvent { Enter, Exit, Drop, Down, Up };

class EventTrigger final : public Component {
  public:
    // The event of one pointer event type, to connect a listener to.
    Event<>& On(PointerEvent type) { return events_[static_cast<size_t>(type)]; }
    // Wires a handler for as long as this trigger lives.
    void AddListener(PointerEvent type, std::function<void()> handler) {
        On(type).AddListener(std::move(handler));
    }
    void RemoveAllListeners() {
        for (auto& e : events_) e.RemoveAllListeners();
    }
    // Delivers an event; false when nothing listens to that type.
    bool Dispatch(PointerEvent type);

  private:
    std::array<Event<>, 5> events_;  // indexed by PointerEvent
};

}  // namespace engine
