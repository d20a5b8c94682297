/*
 * Keeps an offscreen framebuffer with colour and depth renderbuffers at the size last given to
 * Bind, and copies its colour to the window in Resolve. Bind comes first each time, since Resolve
 * reads the framebuffer and size it stored. Neither sets the viewport or clears, which is left to
 * the caller.
 */
#include "engine/window/GlMultisampleTarget.h"

#include <algorithm>

namespace engine {

namespace {
// WebGL resolves samples only into a window of the same format, and the
// page's canvas has no alpha channel.
#ifdef __EMSCRIPTEN__
constexpr GLenum kColorFormat = GL_RGB8;
#else
constexpr GLenum kColorFormat = GL_RGBA8;
#endif
}  // namespace

GlMultisampleTarget::GlMultisampleTarget(int samples) {
    GLint most = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &most);
    // Asking for 8 where the driver offers 4 gives 4; a negative request becomes 0, which
    // allocates single-sampled storage.
    samples_ = std::clamp(samples, 0, static_cast<int>(most));
}

GlMultisampleTarget::~GlMultisampleTarget() { Release(); }

void GlMultisampleTarget::Release() {
    glDeleteFramebuffers(1, &framebuffer_);
    glDeleteRenderbuffers(1, &color_);
    glDeleteRenderbuffers(1, &depth_);
    // OpenGL ignores name 0 when deleting, so this also works before the first Bind, and the zeros
    // make the next Bind rebuild.
    framebuffer_ = color_ = depth_ = 0;
}

void GlMultisampleTarget::Bind(int width, int height) {
    if (width != width_ || height != height_ || !framebuffer_) {
        Release();
        width_ = width;
        height_ = height;
        glGenFramebuffers(1, &framebuffer_);
        glGenRenderbuffers(1, &color_);
        glGenRenderbuffers(1, &depth_);
        glBindRenderbuffer(GL_RENDERBUFFER, color_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, kColorFormat, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, depth_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH_COMPONENT24, width,
                                         height);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
}

void GlMultisampleTarget::Resolve() {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Source and destination rectangles match because a multisampled blit cannot scale. Only
    // colour is copied; the depth stays behind.
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace engine
