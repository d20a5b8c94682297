#pragma once

#include <epoxy/gl.h>

namespace engine {

// An offscreen colour and depth buffer, multisampled or not, that the scene
// is drawn into and then resolved onto the window's own (single-sampled)
// buffer, so that edges blend and the UI drawn after it costs no extra
// samples. Needs a current OpenGL context for its whole life.
class GlMultisampleTarget {
  public:
    // `samples` per pixel, at most what the driver offers; 0: one.
    explicit GlMultisampleTarget(int samples);
    ~GlMultisampleTarget();
    GlMultisampleTarget(const GlMultisampleTarget&) = delete;
    GlMultisampleTarget& operator=(const GlMultisampleTarget&) = delete;

    int samples() const { return samples_; }
    // Draws from now on go to the target, sized to the window.
    void Bind(int width, int height);
    // Blends the samples onto the window's buffer, which draws go to again.
    void Resolve();

  private:
    void Release();

    int samples_ = 0;
    int width_ = 0, height_ = 0;
    GLuint framebuffer_ = 0, color_ = 0, depth_ = 0;
};

}  // namespace engine
