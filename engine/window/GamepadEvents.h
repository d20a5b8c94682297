#pragma once

#include <array>
#include <functional>
#include <map>

#include "engine/Input.h"
#include "engine/render/UiNavigation.h"

struct _SDL_GameController;
union SDL_Event;

namespace engine {

// Game controllers through SDL's game controller API, turned into the
// driving keys: the right trigger drives (X) and the left one brakes (Z),
// the left stick or the d-pad tilts (Left, Right), A jumps (Space), B
// boosts (C), Start is Escape. In the menus the d-pad moves between buttons
// and X presses the chosen one. Controllers plugged in while the game runs
// are opened, and a controller pulled out lets go of what it held; without
// one nothing changes.
class GamepadEvents {
  public:
    static constexpr float kTriggerPress = 0.35f;  // of the trigger's travel, 0..1
    static constexpr float kStickPress = 0.5f;     // of the stick's travel, 0..1

    GamepadEvents(Input& input, std::function<void(NavigationStep)> navigate,
                  std::function<void()> confirm)
        : input_(input), navigate_(std::move(navigate)), confirm_(std::move(confirm)) {}
    ~GamepadEvents();
    GamepadEvents(const GamepadEvents&) = delete;
    GamepadEvents& operator=(const GamepadEvents&) = delete;

    // Takes a controller event; answers whether it was one.
    bool Handle(const SDL_Event& e);
    // Controllers open now.
    size_t openCount() const { return open_.size(); }

  private:
    static constexpr size_t kKeys = static_cast<size_t>(Key::Count);
    // What one controller holds, by source: a key may be held by several.
    struct Held {
        std::array<bool, kKeys> byButton{}, byAxis{};
    };
    void Update(int instanceId, Key key, bool byButton, bool down);
    void Apply();

    Input& input_;
    std::function<void(NavigationStep)> navigate_;
    std::function<void()> confirm_;
    std::map<int, _SDL_GameController*> open_;  // by joystick instance id
    std::map<int, Held> held_;
    std::array<bool, kKeys> pressed_{};  // what the controllers hold together
};

}  // namespace engine
