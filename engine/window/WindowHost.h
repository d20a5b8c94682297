#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/audio/ClipProvider.h"
#include "engine/ui/PictureProvider.h"

namespace engine {

struct WindowSettings {
    std::string title{};             // the game's name, in the title bar
    int width = 1280, height = 720;  // pixels
    bool isFullScreen = false;
    // Plays sound (falling back to silence when no device opens).
    bool hasSound = true;
    // The sounds of the clips that audio sources hold; none: silent clips.
    ClipProvider clips{};
    // The pictures that image widgets name; none: plain rectangles.
    PictureProvider pictures{};
    // Holds the engine's target frame rate. Off, frames run back to back:
    // for measuring how fast they can go.
    bool isPaced = true;
    // Anti-aliasing samples per pixel for the scene's edges (the UI is
    // drawn without); 0 or 1: none; at most what the driver offers. Below 0:
    // 4 on a graphics card; on a software renderer (llvmpipe), where 4
    // samples cost almost three times the frame, an edge filter instead.
    int multisamples = -1;
};

// How long the last frame took, milliseconds.
struct FrameTimes {
    double update = 0;  // the engine's frame: input, physics steps, game code
    double render = 0;  // drawing the scene and the UI, and presenting it
};

// One captured frame: RGBA, rows top first.
struct FrameImage {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
};

// The game in a real window: owns SDL, the OpenGL 3.3 context, the
// renderers and the audio output, and runs the real-time loop. Each frame:
// window events (keys to engine.input(), mouse and touch to the UI, focus
// to pause and resume, close to quit), then engine.RunFrame with the wall
// clock's frame time, then the scene and the UI drawn and shown, then a
// wait that holds the engine's target frame rate (vsync off; no wait
// without WindowSettings::isPaced).
//
// In the browser the window is the page's canvas with a WebGL 2 context, and
// the page's frame loop calls RunFrame (unpaced: the browser keeps the beat).
// Works with SDL_VIDEODRIVER=offscreen (no X server; screenshots, tests).
// Throws std::runtime_error when no window or OpenGL 3.3 context can be made.
class WindowHost {
  public:
    WindowHost(Engine& engine, WindowSettings settings = {});
    ~WindowHost();
    WindowHost(const WindowHost&) = delete;
    WindowHost& operator=(const WindowHost&) = delete;

    // One frame; false once the player has closed the window (the engine has
    // been told with NotifyQuit, and the game should end).
    bool RunFrame();
    // Runs until the window is closed.
    void Run();
    // Runs `frames` frames or until the window is closed; the frames run.
    int RunFor(int frames);

    // Draws the current state again and captures it.
    FrameImage Capture();
    // Capture() written as a PNG; false when the file cannot be written.
    bool Screenshot(const std::filesystem::path& path);

    // Drawable size in pixels.
    int width() const;
    int height() const;
    // Resizes the window (in the browser, the page's canvas), pixels.
    void SetSize(int width, int height);
    void SetFullScreen(bool isFullScreen);
    bool isFullScreen() const;
    // Game controllers plugged in and open.
    size_t gameControllerCount() const;
    bool isPaused() const;
    const FrameTimes& lastFrameTimes() const;

  private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace engine
