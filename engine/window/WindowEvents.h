#pragma once

#include "engine/Engine.h"
#include "engine/render/UiInput.h"
#include "engine/window/GamepadEvents.h"

struct SDL_Window;
union SDL_Event;
struct SDL_KeyboardEvent;
struct SDL_TouchFingerEvent;
struct SDL_WindowEvent;

namespace engine {

// Turns the window's events into what the game hears: the driving keys
// into the engine's input, the mouse and fingers into UI pointers, typing
// into the focused text input (whose letters then do not drive the cart).
// Game controllers drive as the keys do (GamepadEvents). The arrow keys
// and the d-pad move between buttons, Enter and the controller's X press
// the chosen one. F11 switches full screen. Focus,
// minimising and closing are kept for the host to act on.
class WindowEvents {
  public:
    WindowEvents(Engine& engine, UiInput& ui, SDL_Window* window)
        : engine_(engine),
          ui_(ui),
          window_(window),
          gamepads_(
              engine.input(), [this](NavigationStep step) { navigation_.Step(ui_.layout(), step); },
              [this] { navigation_.Confirm(ui_.layout()); }) {}

    // Handles every waiting event.
    void Poll();

    bool hasFocus() const { return hasFocus_; }
    bool isMinimized() const { return isMinimized_; }
    // The player closed the window.
    bool wantsToQuit() const { return wantsToQuit_; }
    const GamepadEvents& gamepads() const { return gamepads_; }

  private:
    void Handle(const SDL_Event& e);
    void HandleKey(const SDL_KeyboardEvent& k, bool isDown);
    void HandleWindow(const SDL_WindowEvent& w);
    // The arrow keys and Enter over the buttons.
    void Navigate(int key);
    void HandleFinger(const SDL_TouchFingerEvent& f);
    // Window coordinates to drawable pixels (they differ on dense screens).
    void ToPixels(float& x, float& y) const;

    Engine& engine_;
    UiInput& ui_;
    SDL_Window* window_;
    bool hasFocus_ = true, isMinimized_ = false, wantsToQuit_ = false;
    bool isTyping_ = false;
    UiNavigation navigation_;
    GamepadEvents gamepads_;
};

}  // namespace engine
