#pragma once

#include <epoxy/gl.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/UiLayout.h"
#include "engine/ui/PictureProvider.h"
#include "engine/window/GlProgram.h"
#include "engine/window/GlVertexStream.h"
#include "engine/window/TextCache.h"

namespace engine {

// Draws laid-out canvases over the scene: images as their pictures tinted by
// their colour, or as coloured rectangles (filled from the left by
// fillAmount), buttons tinted by their state,
// sliders as fill bars, text inputs with a caret, and texts. A canvas
// group's alpha fades everything below it. Needs a current OpenGL context.
class UiRenderer {
  public:
    explicit UiRenderer(PictureProvider pictures = {});
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // `seconds` is the wall clock, for the caret's blink.
    void Draw(const UiLayout& layout, int width, int height, double seconds);

    TextCache& texts() { return texts_; }

  private:
    struct Vertex {  // as the stream's attributes: position, uv, colour
        float x, y, u, v, r, g, b, a;
    };

    void DrawElement(const UiElement& e, double seconds);
    void DrawText(std::string_view text, const ScreenRect& rect, float pixelSize, Color color,
                  Text::Align align);
    // `u1` is how much of the texture's width the quad shows.
    void Quad(const ScreenRect& r, Color c, GLuint texture, float u1 = 1);
    // The texture of the picture an image names, made on first use; the
    // white texture for no name or an unknown one.
    GLuint PictureTexture(const std::string& name);
    // Uploads the frame's vertices once and draws each batch with its texture.
    void DrawBatches();

    GlProgram program_;
    GLint screenUniform_ = -1;
    GlVertexStream stream_;
    GLuint white_ = 0;
    PictureProvider pictures_;
    std::map<std::string, GLuint, std::less<>> pictureTextures_;
    // Quads in a row that share a texture, from vertex `first` to the next
    // batch's; plain rectangles join whichever batch they fall in.
    struct Batch {
        GLuint texture;
        size_t first;
    };
    std::vector<Batch> batches_;    // reused every frame
    bool batchIsTextured_ = false;  // plain rectangles alone need no texture
    std::vector<Vertex> vertices_;  // reused every frame
    TextCache texts_;
};

}  // namespace engine
