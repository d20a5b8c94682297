#include "engine/window/BrowserPage.h"

#include <emscripten/emscripten.h>

#include <string>

// clang-format off
// Copies the text into `out` (at most size - 1 bytes and a zero); answers
// its whole length in bytes, so a caller whose room was short asks again.
EM_JS(int, PageText, (int which, const char* key, char* out, int size), {
    var value;
    if (which == 0) {
        value = new URLSearchParams(location.search).get(UTF8ToString(key));
    } else if (which == 1) {
        value = location.origin;
    } else {
        var names = GLctx.getExtension("WEBGL_debug_renderer_info");
        value = GLctx.getParameter(names ? names.UNMASKED_RENDERER_WEBGL : GLctx.RENDERER);
    }
    value = value || "";
    stringToUTF8(value, out, size);
    return lengthBytesUTF8(value);
});

EM_JS(int, ViewWidth, (), { return window.innerWidth; });
EM_JS(int, ViewHeight, (), { return window.innerHeight; });

// Emscripten resumes its contexts on the first mousedown, keydown or
// touchstart only, and Chrome does not count a touchstart as a gesture: a
// phone's first tap would leave the game silent for good.
EM_JS(void, ListenForSoundGestures, (), {
    var resume = function() {
        for (var id in AL.contexts) {
            var context = AL.contexts[id];
            if (context && context.audioCtx && context.audioCtx.state === "suspended") {
                context.audioCtx.resume();
            }
        }
    };
    ["pointerup", "touchend", "click", "keydown"].forEach(function(type) {
        document.addEventListener(type, resume, true);
    });
});
// clang-format on

namespace engine::browser {

namespace {
enum class Text { Query, Origin, Renderer };

std::string ReadPageText(Text which, const std::string& key = {}) {
    std::string value(256, '\0');
    for (;;) {
        int length = PageText(static_cast<int>(which), key.c_str(), value.data(),
                              static_cast<int>(value.size()));
        if (length < static_cast<int>(value.size())) {
            value.resize(static_cast<size_t>(length));
            return value;
        }
        value.resize(static_cast<size_t>(length) + 1);
    }
}

std::function<void()>& Frame() {
    static std::function<void()> frame;
    return frame;
}

void RunFrame() { Frame()(); }

// One frame of 1/60 s.
constexpr int kTimeoutFrameMs = 16;
}  // namespace

std::string PageQueryValue(std::string_view key) {
    return ReadPageText(Text::Query, std::string(key));
}

std::string PageOrigin() { return ReadPageText(Text::Origin); }

std::string GraphicsRenderer() { return ReadPageText(Text::Renderer); }

int PageWidth() { return ViewWidth(); }

int PageHeight() { return ViewHeight(); }

void StartFrameLoop(std::function<void()> frame, FrameBeat beat) {
    Frame() = std::move(frame);
    // Returns at once: main ends and the page lives on.
    emscripten_set_main_loop(RunFrame, 0, false);
    if (beat == FrameBeat::Timeout)
        emscripten_set_main_loop_timing(EM_TIMING_SETTIMEOUT, kTimeoutFrameMs);
}

void ResumeSoundOnGestures() { ListenForSoundGestures(); }

}  // namespace engine::browser
