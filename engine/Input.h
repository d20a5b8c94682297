#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace engine {

// The keys the game listens to.
enum class Key { Z, X, C, Left, Right, Space, Escape, Count };

std::optional<Key> KeyFromName(std::string_view name);

// Keyboard state as the game reads it: held keys, and the edges of this
// frame. The host (window or driver) feeds it before the frame runs.
class Input {
  public:
    bool GetKey(Key k) const { return held_[Index(k)]; }
    bool GetKeyDown(Key k) const { return pressed_[Index(k)]; }
    bool GetKeyUp(Key k) const { return released_[Index(k)]; }

    void PressKey(Key k);
    void ReleaseKey(Key k);
    // Clears this frame's edges; the loop calls it at the end of a frame.
    void EndFrame();

  private:
    static constexpr size_t kCount = static_cast<size_t>(Key::Count);
    static size_t Index(Key k) { return static_cast<size_t>(k); }

    std::array<bool, kCount> held_{};
    std::array<bool, kCount> pressed_{};
    std::array<bool, kCount> released_{};
};

}  // namespace engine
