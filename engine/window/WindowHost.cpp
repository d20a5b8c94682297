#include "engine/window/WindowHost.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>
#include <stb_image_write.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <stdexcept>
#include <thread>

#include "engine/Log.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/UiInput.h"
#include "engine/window/AudioOutput.h"
#include "engine/window/GlEdgeFilter.h"
#include "engine/window/GlMultisampleTarget.h"
#include "engine/window/SceneRenderer.h"
#include "engine/window/UiRenderer.h"
#include "engine/window/WindowEvents.h"

#ifdef __EMSCRIPTEN__
#include "engine/window/BrowserPage.h"
#endif

namespace engine {

namespace {
using Clock = std::chrono::steady_clock;

// A frame longer than this (a stall, a debugger) counts as this long, so
// the game never has to catch up with dozens of physics steps at once.
constexpr double kLongestFrame = 0.1;  // seconds

// Samples per pixel where a graphics card draws, which multisamples for free.
constexpr int kHardwareMultisamples = 4;

// Mesa's and others' drawing on the processor, where every sample costs
// about what a pixel does.
bool IsSoftwareRenderer(const std::string& renderer) {
    for (const char* name : {"llvmpipe", "softpipe", "swrast", "SwiftShader"}) {
        if (renderer.find(name) != std::string::npos) return true;
    }
    return false;
}

double Milliseconds(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}
}  // namespace

struct WindowHost::State {
    Engine& engine;
    RenderWorld& world;
    UiInput& ui;
    AudioOutput* audio = nullptr;
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    std::unique_ptr<WindowEvents> events;
    std::unique_ptr<SceneRenderer> scene;
    // The scene is drawn into one of these and then onto the window: one
    // pass with its samples, and under llvmpipe a frame's binned work stays
    // small. Under llvmpipe by default the edge filter smooths the edges
    // instead of samples, at a fraction of their cost.
    std::unique_ptr<GlMultisampleTarget> scene3d;
    std::unique_ptr<GlEdgeFilter> sceneEdges;
    std::unique_ptr<UiRenderer> interface;
    bool isQuitting = false, isPaused = false;
    bool isPaced = true;
    std::optional<Clock::time_point> lastFrame;
    Clock::time_point nextFrame;
    Clock::time_point started = Clock::now();
    FrameTimes times;

    explicit State(Engine& e)
        : engine(e), world(e.GetSubsystem<RenderWorld>()), ui(e.GetSubsystem<UiInput>()) {}

    ~State() {
        // GL objects go while their context is still current.
        interface.reset();
        scene3d.reset();
        sceneEdges.reset();
        events.reset();  // closes the game controllers before their subsystem goes
        scene.reset();
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    void Size(int& w, int& h) const { SDL_GL_GetDrawableSize(window, &w, &h); }

    void HandleEvents() {
        events->Poll();
        if (events->wantsToQuit() && !isQuitting) {
            isQuitting = true;
            engine.NotifyQuit();
        }
        // In the background, as a phone app would be.
        bool shouldPause = events->isMinimized() || !events->hasFocus();
        if (shouldPause != isPaused) {
            isPaused = shouldPause;
            if (audio) audio->SetPaused(isPaused);
            engine.NotifyPause(isPaused);
        }
    }

    void Render() {
        int w = 0, h = 0;
        Size(w, h);
        engine.SetScreenSize(w, h);
        if (sceneEdges) {
            sceneEdges->Bind(w, h);
        } else {
            scene3d->Bind(w, h);
        }
        scene->Draw(engine, world, w, h);
        if (sceneEdges) {
            sceneEdges->Resolve();
        } else {
            scene3d->Resolve();
        }
        const UiLayout& layout = ui.UpdateLayout(w, h);
        interface->Draw(layout, w, h,
                        std::chrono::duration<double>(Clock::now() - started).count());
    }

    // Holds the target frame rate: frames start on a steady beat. A frame
    // late by a whole beat moves the beat instead of rushing the next ones;
    // less (a sleep that woke a little late) is made up by the next frames,
    // or the rate would fall short of the target by every oversleep.
    void Pace() {
        int fps = engine.targetFrameRate();
        if (!isPaced || fps <= 0) return;
        auto period =
            std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
        nextFrame += period;
        const Clock::time_point now = Clock::now();
        if (now - nextFrame > period) nextFrame = now;
        std::this_thread::sleep_until(nextFrame);
    }
};

WindowHost::WindowHost(Engine& engine, WindowSettings settings)
    : state_(std::make_unique<State>(engine)) {
    // Touches reach the UI as fingers, not also as a mouse.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        throw std::runtime_error(std::string("no video: ") + SDL_GetError());
    }
    // Controllers are a bonus: the game plays on without them.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Log::Warning(std::string("no game controllers: ") + SDL_GetError());
    }
#ifdef __EMSCRIPTEN__
    // WebGL 2: OpenGL ES 3.0, which every shader compiles for too.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE;
    if (settings.isFullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    State& s = *state_;
    s.window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                SDL_WINDOWPOS_CENTERED, settings.width, settings.height, flags);
    if (s.window) s.context = SDL_GL_CreateContext(s.window);
    if (!s.window) throw std::runtime_error(std::string("no window: ") + SDL_GetError());
    if (!s.context) {
        throw std::runtime_error(std::string("no OpenGL 3.3 context: ") + SDL_GetError());
    }
    // Which OpenGL does the drawing (llvmpipe is Mesa's software one): frame
    // rates mean little without it.
#ifdef __EMSCRIPTEN__
    const std::string renderer = browser::GraphicsRenderer();
#else
    const std::string renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
#endif
    Log::Info("OpenGL renderer: " + renderer);
    if (settings.multisamples < 0 && IsSoftwareRenderer(renderer)) {
        s.sceneEdges = std::make_unique<GlEdgeFilter>();
        Log::Info("anti-aliasing: edge filter");
    } else {
        const int samples =
            settings.multisamples >= 0 ? settings.multisamples : kHardwareMultisamples;
        s.scene3d = std::make_unique<GlMultisampleTarget>(samples);
        Log::Info("anti-aliasing samples per pixel: " + std::to_string(s.scene3d->samples()));
    }
#ifndef __EMSCRIPTEN__
    // The loop paces itself; some servers (Xvfb) have no vsync to turn off.
    // (In the browser the page's frame loop keeps the beat, and a swap
    // interval would replace it.)
    if (SDL_GL_SetSwapInterval(0) != 0) {
        Log::Info(std::string("vsync stays as it is: ") + SDL_GetError());
    }
#endif
    SDL_StopTextInput();  // until a text input has focus
    // Scenes built from now on see the window's shape.
    int width = 0, height = 0;
    s.Size(width, height);
    engine.SetScreenSize(width, height);
    s.events = std::make_unique<WindowEvents>(engine, s.ui, s.window);
    s.scene = std::make_unique<SceneRenderer>();
    s.interface = std::make_unique<UiRenderer>(std::move(settings.pictures));
    if (settings.hasSound) {
        s.audio = &engine.GetSubsystem<AudioOutput>();
        s.audio->SetClipProvider(std::move(settings.clips));
    }
    s.isPaced = settings.isPaced;
    s.nextFrame = Clock::now();
}

WindowHost::~WindowHost() = default;

bool WindowHost::RunFrame() {
    State& s = *state_;
    if (s.isQuitting) return false;
    s.HandleEvents();
    if (s.isQuitting) return false;

    Clock::time_point start = Clock::now();
    double dt = s.lastFrame ? std::chrono::duration<double>(start - *s.lastFrame).count()
                            : 1.0 / std::max(1, s.engine.targetFrameRate());
    s.lastFrame = start;
    s.engine.RunFrame(static_cast<float>(std::min(dt, kLongestFrame)));
    Clock::time_point updated = Clock::now();
    // A minimised window shows nothing; the game still runs.
    if (!s.events->isMinimized()) {
        s.Render();
        // Offscreen, presenting does not hand the frame to the driver:
        // without this the work piles up unrendered.
        glFlush();
        SDL_GL_SwapWindow(s.window);
    }
    s.times = {Milliseconds(updated - start), Milliseconds(Clock::now() - updated)};
    s.Pace();
    return true;
}

void WindowHost::Run() {
    while (RunFrame()) {
    }
}

int WindowHost::RunFor(int frames) {
    int run = 0;
    while (run < frames && RunFrame()) ++run;
    return run;
}

FrameImage WindowHost::Capture() {
    State& s = *state_;
    s.Render();
    FrameImage image;
    s.Size(image.width, image.height);
    auto row = static_cast<size_t>(image.width) * 4;
    image.rgba.resize(row * static_cast<size_t>(image.height));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    // OpenGL's rows start at the bottom.
    for (int y = 0; y < image.height / 2; ++y) {
        auto top = static_cast<ptrdiff_t>(static_cast<size_t>(y) * row);
        auto bottom = static_cast<ptrdiff_t>(static_cast<size_t>(image.height - 1 - y) * row);
        std::swap_ranges(image.rgba.begin() + top,
                         image.rgba.begin() + top + static_cast<ptrdiff_t>(row),
                         image.rgba.begin() + bottom);
    }
    return image;
}

bool WindowHost::Screenshot(const std::filesystem::path& path) {
    FrameImage image = Capture();
    return stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(),
                          image.width * 4) != 0;
}

int WindowHost::width() const {
    int w = 0, h = 0;
    state_->Size(w, h);
    return w;
}

int WindowHost::height() const {
    int w = 0, h = 0;
    state_->Size(w, h);
    return h;
}

void WindowHost::SetSize(int width, int height) {
    SDL_SetWindowSize(state_->window, width, height);
}

void WindowHost::SetFullScreen(bool isFullScreen) {
    SDL_SetWindowFullscreen(state_->window, isFullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

size_t WindowHost::gameControllerCount() const { return state_->events->gamepads().openCount(); }

bool WindowHost::isFullScreen() const {
    return (SDL_GetWindowFlags(state_->window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

bool WindowHost::isPaused() const { return state_->isPaused; }

const FrameTimes& WindowHost::lastFrameTimes() const { return state_->times; }

}  // namespace engine
