/*
 * Turns SDL controller events into key presses, menu steps and confirmations. Handle opens and
 * closes controllers and passes button and axis changes to Update, which records them per
 * controller in held_. Apply then merges all controllers into one state per key and tells the
 * input only about keys whose merged state changed. Menu steps and confirmations skip this
 * bookkeeping and go straight to the callbacks.
 */
#include "engine/window/GamepadEvents.h"

#include <SDL2/SDL.h>

#include <optional>

#include "engine/Log.h"

namespace engine {

namespace {
std::optional<Key> ButtonKey(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return Key::Space;
        case SDL_CONTROLLER_BUTTON_B:
            return Key::C;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return Key::Left;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return Key::Right;
        case SDL_CONTROLLER_BUTTON_START:
            return Key::Escape;
        default:
            return std::nullopt;
    }
}

// Separate from ButtonKey because one press can mean both: d-pad left gives a menu step and also
// holds Key::Left, while up and down give only a step.
std::optional<NavigationStep> ButtonStep(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return NavigationStep::Up;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return NavigationStep::Down;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return NavigationStep::Left;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return NavigationStep::Right;
        default:
            return std::nullopt;
    }
}

// Scales by the largest positive value, so full right is 1.0 and full left, -32768, comes out just
// below -1.
float Travel(Sint16 value) { return static_cast<float>(value) / 32767.0f; }
}  // namespace

GamepadEvents::~GamepadEvents() {
    for (auto& [id, controller] : open_) SDL_GameControllerClose(controller);
}

bool GamepadEvents::Handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED: {
            // When a device is added, which is a device index; the other controller events carry
            // the instance id, so that id is looked up here and used as the map key.
            SDL_GameController* controller = SDL_GameControllerOpen(e.cdevice.which);
            if (!controller) {
                Log::Warning(std::string("a game controller could not be opened: ") +
                             SDL_GetError());
                return true;
            }
            const int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
            // SDL counts the opens of a controller. If this one is already in the map, closing
            // drops only the extra count, and the pointer stays valid for the log below.
            if (!open_.emplace(id, controller).second) SDL_GameControllerClose(controller);
            Log::Info(std::string("Game controller connected: ") +
                      (SDL_GameControllerName(controller) ? SDL_GameControllerName(controller)
                                                          : "unnamed"));
            return true;
        }
        case SDL_CONTROLLERDEVICEREMOVED: {
            if (auto it = open_.find(e.cdevice.which); it != open_.end()) {
                SDL_GameControllerClose(it->second);
                open_.erase(it);
            }
            // What it held must be forgotten before Apply runs: the keys that no other controller
            // holds are then released instead of staying down.
            held_.erase(e.cdevice.which);
            Apply();
            return true;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (e.type == SDL_CONTROLLERBUTTONDOWN) {
                // Steps and confirmations fire on the press alone; the release matters only to
                // held keys.
                if (auto step = ButtonStep(e.cbutton.button)) navigate_(*step);
                if (e.cbutton.button == SDL_CONTROLLER_BUTTON_X) confirm_();
            }
            if (auto key = ButtonKey(e.cbutton.button))
                Update(e.cbutton.which, *key, true, e.type == SDL_CONTROLLERBUTTONDOWN);
            return true;
        case SDL_CONTROLLERAXISMOTION: {
            const float travel = Travel(e.caxis.value);
            const int id = e.caxis.which;
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) {
                // With a threshold of 0.35, a raw value of 11469 presses the key and 11468 does
                // not.
                Update(id, Key::X, false, travel > kTriggerPress);
            } else if (e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT) {
                Update(id, Key::Z, false, travel > kTriggerPress);
            } else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
                // Both directions are updated on every motion, so a stick flung from left to right
                // releases one key as it presses the other; near the centre both are up.
                Update(id, Key::Left, false, travel < -kStickPress);
                Update(id, Key::Right, false, travel > kStickPress);
            }
            return true;
        }
        default:
            return false;
    }
}

void GamepadEvents::Update(int instanceId, Key key, bool byButton, bool down) {
    // The first event from a controller creates its entry here with every key up.
    Held& held = held_[instanceId];
    (byButton ? held.byButton : held.byAxis)[static_cast<size_t>(key)] = down;
    Apply();
}

// A key is pressed when the first source takes it and released when the
// last lets go, so a stick and a d-pad on the same key do not fight.
void GamepadEvents::Apply() {
    for (size_t k = 0; k < kKeys; ++k) {
        bool down = false;
        for (const auto& [id, held] : held_) down = down || held.byButton[k] || held.byAxis[k];
        // Axis motion arrives in long runs; without this check each event would repeat the press.
        if (down == pressed_[k]) continue;
        pressed_[k] = down;
        down ? input_.PressKey(static_cast<Key>(k)) : input_.ReleaseKey(static_cast<Key>(k));
    }
}

}  // namespace engine
