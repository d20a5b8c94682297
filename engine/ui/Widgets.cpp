/*
 * Changes widget state and tells the listeners, staying silent when nothing changed or the widget
 * cannot respond.
 */
#include "engine/ui/Widgets.h"

#include <algorithm>

#include "engine/GameObject.h"

namespace engine {

void Slider::SetValue(float v) {
    float clamped = std::clamp(v, minValue, maxValue);
    // Compared after clamping: with a range of 0 to 1, setting 3 when already at 1 raises no
    // event.
    if (clamped == value_) return;
    value_ = clamped;
    onValueChanged.Invoke(value_);
}

void TextInput::SetText(std::string value) {
    if (characterLimit > 0 && static_cast<int>(value.size()) > characterLimit) {
        value.resize(static_cast<size_t>(characterLimit));
    }
    if (value == text) return;
    // Stored before the event, so listeners reading the field see the new text.
    text = std::move(value);
    onValueChanged.Invoke(text);
}

bool Button::Click() {
    if (!interactable || !isActiveAndEnabled()) return false;
    onClick.Invoke();
    return true;
}

bool EventTrigger::Dispatch(PointerEvent type) {
    Event<>& event = On(type);
    if (event.listenerCount() == 0) return false;
    event.Invoke();
    return true;
}

}  // namespace engine
