#pragma once

#include <functional>
#include <string>
#include <string_view>

// The web page the browser game runs in: its address, its frame beat and
// the browser's rule that sound starts only after the player has touched
// the page. Only the browser build has these.
namespace engine::browser {

// What drives the page's frames.
enum class FrameBeat {
    // The browser's display refresh (requestAnimationFrame): a player's page.
    Display,
    // setTimeout, 60 times a second: the only beat a headless Chromium's
    // virtual time (--virtual-time-budget) moves on.
    Timeout,
};

// The value of `key` in the page address's query ("?loop=timeout"),
// decoded; empty when absent.
std::string PageQueryValue(std::string_view key);
// The page's origin, "http://127.0.0.1:8088": where its server answers.
std::string PageOrigin();
// What draws the page's WebGL (its GL_RENDERER only says "WebKit WebGL"):
// "ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device ...))"; needs a current
// context.
std::string GraphicsRenderer();
// The size of the browser's view of the page, CSS pixels: what the canvas
// fills.
int PageWidth();
int PageHeight();
// Calls `frame` once a frame from now on, on the page's only thread,
// returning at once (the browser calls back between its own tasks).
void StartFrameLoop(std::function<void()> frame, FrameBeat beat);
// Browsers hold a page's sound until the player presses, taps or types:
// resumes every OpenAL context at each such gesture until it plays.
void ResumeSoundOnGestures();

}  // namespace engine::browser
