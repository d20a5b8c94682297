#pragma once

#include <epoxy/gl.h>

#include "engine/window/GlProgram.h"

namespace engine {

// Anti-aliasing for renderers where every multisample costs what a pixel
// does (llvmpipe): the scene is drawn single-sampled into a texture, then
// copied onto the window's buffer through one pass that finds edges by their
// contrast in brightness and blends across them. Needs a current OpenGL
// context for its whole life.
class GlEdgeFilter {
  public:
    GlEdgeFilter();
    ~GlEdgeFilter();
    GlEdgeFilter(const GlEdgeFilter&) = delete;
    GlEdgeFilter& operator=(const GlEdgeFilter&) = delete;

    // Draws from now on go to the filter's texture, sized to the window.
    void Bind(int width, int height);
    // Draws the texture onto the window's buffer with its edges blended;
    // draws go to the window's buffer again.
    void Resolve();

  private:
    void Release();

    GlProgram program_;
    GLint texel_ = -1;  // one texel's size in texture coordinates
    GLuint emptyVertices_ = 0;
    int width_ = 0, height_ = 0;
    GLuint framebuffer_ = 0, color_ = 0, depth_ = 0;
};

}  // namespace engine
