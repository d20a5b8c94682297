/*
 * Empties SDL's event queue and passes each event on to the engine's input, the UI's pointers and
 * text, or the button navigation. Poll hands every event to Handle, which offers it to the game
 * controllers first and then sorts it by type. What a key does depends on isTyping_, which follows
 * the UI's focused input and is brought up to date only after the queue is empty. Focus,
 * minimising and closing are merely recorded as flags for the host to read after Poll.
 */
#include "engine/window/WindowEvents.h"

#include <SDL2/SDL.h>

#include <optional>

namespace engine {

namespace {
// Keys without a game meaning give nullopt, which HandleKey drops after typing and navigation have
// had their turn.
std::optional<Key> GameKey(SDL_Keycode key) {
    switch (key) {
        case SDLK_z:
            return Key::Z;
        case SDLK_x:
            return Key::X;
        case SDLK_c:
            return Key::C;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_ESCAPE:
            return Key::Escape;
        default:
            return std::nullopt;
    }
}
}  // namespace

void WindowEvents::Poll() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) Handle(e);
    // Compared with the last state so that SDL's text input is switched only on a change. A key
    // queued right behind the click that focuses an input is still handled in the old mode.
    bool wantsText = ui_.focusedInput() != nullptr;
    if (wantsText != isTyping_) {
        isTyping_ = wantsText;
        isTyping_ ? SDL_StartTextInput() : SDL_StopTextInput();
    }
}

// With an 800 wide window and 1600 drawable pixels, x = 100 becomes 200. A window size of zero
// leaves the coordinate alone instead of dividing by it.
void WindowEvents::ToPixels(float& x, float& y) const {
    int ww = 0, wh = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GL_GetDrawableSize(window_, &pw, &ph);
    if (ww > 0) x *= static_cast<float>(pw) / static_cast<float>(ww);
    if (wh > 0) y *= static_cast<float>(ph) / static_cast<float>(wh);
}

void WindowEvents::HandleKey(const SDL_KeyboardEvent& k, bool isDown) {
    // Repeats from a held key are dropped for all uses below: holding Backspace erases one
    // character, and holding an arrow moves one button.
    if (k.repeat) return;
    if (isDown && k.keysym.sym == SDLK_F11) {
        bool isFull = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
        SDL_SetWindowFullscreen(window_, isFull ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        return;
    }
    if (isTyping_ && isDown) {
        // Backspace and Enter come as key events rather than as SDL_TEXTINPUT, so they are handled
        // here.
        if (k.keysym.sym == SDLK_BACKSPACE) ui_.EraseCharacter();
        if (k.keysym.sym == SDLK_RETURN || k.keysym.sym == SDLK_KP_ENTER) ui_.SubmitText();
    }
    // Left and Right do double duty: they step between buttons here and are also pressed as game
    // keys below.
    if (!isTyping_ && isDown) Navigate(k.keysym.sym);
    std::optional<Key> key = GameKey(k.keysym.sym);
    // While typing, presses other than Escape are kept from the game but releases still pass. If Z
    // is held when an input takes focus, letting go must reach the engine, or Z would stay
    // pressed.
    if (!key || (isTyping_ && isDown && *key != Key::Escape)) return;
    isDown ? engine_.input().PressKey(*key) : engine_.input().ReleaseKey(*key);
}

void WindowEvents::Navigate(int key) {
    const UiLayout& layout = ui_.layout();
    switch (key) {
        case SDLK_UP:
            navigation_.Step(layout, NavigationStep::Up);
            break;
        case SDLK_DOWN:
            navigation_.Step(layout, NavigationStep::Down);
            break;
        case SDLK_LEFT:
            navigation_.Step(layout, NavigationStep::Left);
            break;
        case SDLK_RIGHT:
            navigation_.Step(layout, NavigationStep::Right);
            break;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            navigation_.Confirm(layout);
            break;
        default:
            break;
    }
}

void WindowEvents::HandleWindow(const SDL_WindowEvent& w) {
    switch (w.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
            hasFocus_ = false;
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            hasFocus_ = true;
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            isMinimized_ = true;
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            isMinimized_ = false;
            break;
        case SDL_WINDOWEVENT_LEAVE:
            // Outside the window the mouse points at nothing, so its pointer is withdrawn.
            ui_.PointerGone(UiInput::kMouse);
            break;
        case SDL_WINDOWEVENT_CLOSE:
            wantsToQuit_ = true;
            break;
        default:
            break;
    }
}

void WindowEvents::HandleFinger(const SDL_TouchFingerEvent& f) {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    // SDL gives finger positions as fractions of the window, so they are scaled by the drawable
    // size directly, without ToPixels: 0.5 on 1600 pixels is 800.
    float x = f.x * static_cast<float>(w), y = f.y * static_cast<float>(h);
    // SDL's finger ids are 64 bits wide; the low 31 bits fit an int and are not negative.
    int id = static_cast<int>(f.fingerId & 0x7fffffff);
    if (f.type == SDL_FINGERDOWN) ui_.PointerDown(id, x, y);
    if (f.type == SDL_FINGERMOTION) ui_.PointerMove(id, x, y);
    if (f.type == SDL_FINGERUP) {
        // The release is reported at its position first, and then the pointer goes, since a lifted
        // finger does not hover as a mouse does.
        ui_.PointerUp(id, x, y);
        ui_.PointerGone(id);
    }
}

void WindowEvents::Handle(const SDL_Event& e) {
    // An event the controllers claim goes no further.
    if (gamepads_.Handle(e)) return;
    switch (e.type) {
        case SDL_QUIT:
            wantsToQuit_ = true;
            break;
        case SDL_WINDOWEVENT:
            HandleWindow(e.window);
            break;
        case SDL_KEYDOWN:
            HandleKey(e.key, true);
            break;
        case SDL_KEYUP:
            HandleKey(e.key, false);
            break;
        case SDL_TEXTINPUT:
            // Text that arrives before Poll has noticed the focus is dropped.
            if (isTyping_) ui_.TypeText(e.text.text);
            break;
        case SDL_MOUSEMOTION: {
            auto x = static_cast<float>(e.motion.x), y = static_cast<float>(e.motion.y);
            ToPixels(x, y);
            ui_.PointerMove(UiInput::kMouse, x, y);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // Other mouse buttons do nothing in the UI.
            if (e.button.button != SDL_BUTTON_LEFT) break;
            auto x = static_cast<float>(e.button.x), y = static_cast<float>(e.button.y);
            ToPixels(x, y);
            e.type == SDL_MOUSEBUTTONDOWN ? ui_.PointerDown(UiInput::kMouse, x, y)
                                          : ui_.PointerUp(UiInput::kMouse, x, y);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            HandleFinger(e.tfinger);
            break;
        default:
            break;
    }
}

}  // namespace engine
