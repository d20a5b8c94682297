/*
 * Turns key events into a held state and one-frame edges, which EndFrame clears while held keys
 * stay held.
 */
#include "engine/Input.h"

#include <string>

namespace engine {

std::optional<Key> KeyFromName(std::string_view name) {
    static constexpr std::pair<std::string_view, Key> kNames[] = {
        {"Z", Key::Z},         {"X", Key::X},         {"C", Key::C},          {"Left", Key::Left},
        {"Right", Key::Right}, {"Space", Key::Space}, {"Escape", Key::Escape}};
    for (auto [n, k] : kNames) {
        if (n == name) return k;
    }
    return std::nullopt;
}

void Input::PressKey(Key k) {
    // A repeated press of a held key makes no new edge. Press and release within one frame leave
    // both edges set.
    if (!held_[Index(k)]) pressed_[Index(k)] = true;
    held_[Index(k)] = true;
}

void Input::ReleaseKey(Key k) {
    if (held_[Index(k)]) released_[Index(k)] = true;
    held_[Index(k)] = false;
}

void Input::EndFrame() {
    pressed_.fill(false);
    released_.fill(false);
}

}  // namespace engine
