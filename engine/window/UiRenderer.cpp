/*
 * Turns a laid-out UI into one list of coloured, textured triangles and draws it over whatever is
 * already in the framebuffer. Draw sets the OpenGL state and empties the lists, then DrawElement
 * breaks each visible element into calls to Quad, which appends six vertices and keeps track of
 * texture changes. Nothing reaches the screen until DrawBatches uploads the vertices and draws
 * them in the order they were added, so later quads cover earlier ones. The text cache may free
 * textures only after that, so its EndFrame comes last.
 */
#include "engine/window/UiRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"

namespace engine {

namespace {
// Positions arrive in pixels with y growing downwards, and OpenGL's clip space has y growing
// upwards, hence the flip. On an 800 by 600 screen the pixel (400, 150) becomes (0, 0.5), and (0,
// 0) becomes the top left corner (-1, 1).
constexpr const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// Plain rectangles come with u below 0 and show their colour alone, so they
// join the batch of whatever texture is bound.
constexpr const char* kFragmentShader = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    vec4 texel = texture(uTexture, vUv);
    fragColor = mix(texel, vec4(1.0), step(vUv.x, -0.5)) * vColor;
}
)";

// Both sides of a plain quad get this u, so it stays -1 across the whole quad and the fragment
// shader's step gives 1, replacing the texel with white. Real texture coordinates run from 0 to 1
// and stay clear of the -0.5 threshold.
constexpr float kPlainU = -1;

const Color kButtonColor{0.15f, 0.45f, 0.85f, 1};
const Color kSliderTrack{0.1f, 0.1f, 0.12f, 0.75f};
const Color kInputBox{0.96f, 0.96f, 0.98f, 0.95f};
const Color kInputText{0.08f, 0.08f, 0.1f, 1};
const Color kPlaceholder{0.45f, 0.45f, 0.5f, 1};

// Brightness stops at 1 per channel, while alpha is just multiplied, so fades from the element and
// the colour combine.
Color Scaled(Color c, float brightness, float alpha) {
    return {std::min(1.0f, c.r * brightness), std::min(1.0f, c.g * brightness),
            std::min(1.0f, c.b * brightness), c.a * alpha};
}

// Held buttons glow in this colour, dark see-through ones as bright ones.
const Color kHeldGlow{1.0f, 0.8f, 0.25f, 1};

Color Held(Color c, float alpha) {
    constexpr float kGlow = 0.6f;  // share of the glow in the held colour
    auto mix = [](float from, float to) { return from + (to - from) * kGlow; };
    return {mix(c.r, kHeldGlow.r), mix(c.g, kHeldGlow.g), mix(c.b, kHeldGlow.b),
            std::max(c.a, 0.9f) * alpha};
}

// A button's look: brighter under the pointer, glowing while held, faded
// when it cannot be pressed.
Color ButtonTint(Color c, const Button& b, float alpha) {
    // The order decides which look wins: a button that cannot be pressed looks faded even under
    // the pointer, and a held one glows rather than showing its hover tint.
    if (!b.interactable) return Scaled(c, 0.6f, alpha * 0.5f);
    if (b.isPressed || b.isHeldByKey) return Held(c, alpha);
    if (b.isHovered) return Scaled(c, 1.15f, alpha);
    return Scaled(c, 1, alpha);
}

// Takes the result of GetComponent directly, so a missing component counts as off.
bool IsOn(const Component* c) { return c && c->enabled(); }
}  // namespace

// The stream's {2, 2, 4} is the float layout of Vertex and of the shader's three inputs; the three
// must change together.
UiRenderer::UiRenderer(PictureProvider pictures)
    : program_(kVertexShader, kFragmentShader), stream_({2, 2, 4}), pictures_(std::move(pictures)) {
    screenUniform_ = program_.Uniform("uScreen");
    const unsigned char white[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

UiRenderer::~UiRenderer() {
    for (const auto& [name, texture] : pictureTextures_) {
        // Names without a usable picture are stored with white_ itself, which is deleted once,
        // below.
        if (texture != white_) glDeleteTextures(1, &texture);
    }
    glDeleteTextures(1, &white_);
}

GLuint UiRenderer::PictureTexture(const std::string& name) {
    if (name.empty() || !pictures_) return white_;
    // Failures are remembered too, so the provider is asked once per name and a name that failed
    // stays white for the renderer's lifetime.
    if (auto known = pictureTextures_.find(name); known != pictureTextures_.end()) {
        return known->second;
    }
    GLuint texture = white_;
    std::optional<Picture> picture = pictures_(name);
    // OpenGL reads width * height * 4 bytes from the buffer without knowing its size, so a short
    // one would be read past its end. A 2 by 3 picture must bring exactly 24 bytes.
    if (picture && picture->width > 0 && picture->height > 0 &&
        picture->rgba.size() == static_cast<size_t>(picture->width) * picture->height * 4) {
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, picture->width, picture->height, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, picture->rgba.data());
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    pictureTextures_.emplace(name, texture);
    return texture;
}

void UiRenderer::Quad(const ScreenRect& r, Color c, GLuint texture, float u1) {
    if (c.a <= 0 || r.width <= 0 || r.height <= 0) return;
    // Each change of texture is a draw of its own, and under llvmpipe a
    // draw costs the main thread more than the HUD's pixels do.
    const bool isPlain = texture == white_;
    if (!isPlain) {
        // The first textured quad takes over the opening white batch instead of starting another.
        // Plain, A, plain, B gives two batches: A from vertex 0 with 18 vertices, then B from
        // vertex 18.
        if (texture != batches_.back().texture && batchIsTextured_) {
            batches_.push_back({texture, vertices_.size()});
        }
        batches_.back().texture = texture;
        batchIsTextured_ = true;
    }
    const float u0 = isPlain ? kPlainU : 0;
    if (isPlain) u1 = kPlainU;
    float x0 = r.x, y0 = r.y, x1 = r.x + r.width, y1 = r.y + r.height;
    Vertex v[4] = {{x0, y0, u0, 0, c.r, c.g, c.b, c.a},
                   {x1, y0, u1, 0, c.r, c.g, c.b, c.a},
                   {x1, y1, u1, 1, c.r, c.g, c.b, c.a},
                   {x0, y1, u0, 1, c.r, c.g, c.b, c.a}};
    vertices_.insert(vertices_.end(), {v[0], v[1], v[2], v[0], v[2], v[3]});
}

void UiRenderer::DrawBatches() {
    if (vertices_.empty()) return;
    stream_.Upload(vertices_);
    for (size_t i = 0; i < batches_.size(); ++i) {
        // A batch ends where the next begins, and the last one at the end of the list.
        const size_t end = i + 1 < batches_.size() ? batches_[i + 1].first : vertices_.size();
        glBindTexture(GL_TEXTURE_2D, batches_[i].texture);
        GlVertexStream::DrawTriangles(batches_[i].first, end - batches_[i].first);
    }
}

void UiRenderer::DrawText(std::string_view text, const ScreenRect& rect, float pixelSize,
                          Color color, Text::Align align) {
    int size = static_cast<int>(std::lround(pixelSize));
    // The wrap width is kept at 1 or more because 0 would ask the cache for a single unwrapped
    // line.
    const TextCache::Texture* t =
        texts_.Get(text, size, static_cast<int>(std::max(1.0f, rect.width)), align);
    if (!t) return;
    auto w = static_cast<float>(t->width), h = static_cast<float>(t->height);
    // Centred unless the alignment says otherwise: a 60 pixel text in a 200 pixel rectangle starts
    // 70 pixels in. Vertically it is centred in every case, so a text taller than its rectangle
    // sticks out equally above and below.
    float x = rect.x + (rect.width - w) * 0.5f;
    if (align == Text::Align::Left) x = rect.x;
    if (align == Text::Align::Right) x = rect.x + rect.width - w;
    float y = rect.y + (rect.height - h) * 0.5f;
    // Whole pixels keep the glyphs sharp.
    Quad({std::round(x), std::round(y), w, h}, color, t->id);
}

void UiRenderer::DrawElement(const UiElement& e, double seconds) {
    const GameObject& o = *e.object;
    const Button* button = o.GetComponent<Button>();
    // The parts are added in painting order: image or button background, slider, text input, then
    // text on top.
    if (const Image* image = o.GetComponent<Image>(); IsOn(image)) {
        ScreenRect r = e.rect;
        // The width and the texture's u are cut by the same fraction, so a picture is cropped
        // rather than squeezed: at 0.25, a 200 pixel image shows its left quarter in 50 pixels.
        float fill = std::clamp(image->fillAmount, 0.0f, 1.0f);
        r.width *= fill;
        Quad(r,
             button ? ButtonTint(image->color, *button, e.alpha) : Scaled(image->color, 1, e.alpha),
             PictureTexture(image->sprite), fill);
    } else if (IsOn(button)) {
        Quad(e.rect, ButtonTint(kButtonColor, *button, e.alpha), white_);
    }
    if (const Slider* slider = o.GetComponent<Slider>(); IsOn(slider)) {
        Quad(e.rect, Scaled(kSliderTrack, 1, e.alpha), white_);
        float span = slider->maxValue - slider->minValue;
        // An empty or reversed range shows an empty bar and avoids dividing by zero. From 0 to 10,
        // a value of 4 fills 0.4 of the track.
        float fraction = span > 0 ? (slider->value() - slider->minValue) / span : 0;
        ScreenRect fill = e.rect;
        fill.width *= std::clamp(fraction, 0.0f, 1.0f);
        Quad(fill, Scaled(slider->fillColor, 1, e.alpha), white_);
    }
    if (const TextInput* input = o.GetComponent<TextInput>(); IsOn(input)) {
        Quad(e.rect, Scaled(kInputBox, 1, e.alpha), white_);
        float pad = 12 * e.scale, size = e.rect.height * 0.5f;
        ScreenRect inner{e.rect.x + pad, e.rect.y, e.rect.width - 2 * pad, e.rect.height};
        bool empty = input->text.empty();
        DrawText(empty ? input->placeholder : input->text, inner, size,
                 Scaled(empty ? kPlaceholder : kInputText, 1, e.alpha), Text::Align::Left);
        // The caret blinks about twice a second.
        if (input->isFocused && std::fmod(seconds, 1.0) < 0.55) {
            // Measured at the same rounded size DrawText uses, so the caret lines up with the end
            // of the drawn text. It shows for the first 0.55 of each second.
            float caretX = inner.x + static_cast<float>(texts_.LineWidth(
                                         input->text, static_cast<int>(std::lround(size))));
            Quad({std::round(caretX), e.rect.y + e.rect.height * 0.2f, std::max(2.0f, 2 * e.scale),
                  e.rect.height * 0.6f},
                 Scaled(kInputText, 1, e.alpha), white_);
        }
    }
    if (const Text* text = o.GetComponent<Text>(); IsOn(text)) {
        DrawText(text->text, e.rect, text->fontSize * e.scale, Scaled(text->color, 1, e.alpha),
                 text->align);
    }
}

void UiRenderer::Draw(const UiLayout& layout, int width, int height, double seconds) {
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    // Quad's corners run clockwise on screen, which OpenGL treats as back faces by default, so
    // culling could drop them all.
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program_.id());
    glUniform2f(screenUniform_, static_cast<float>(width), static_cast<float>(height));
    glActiveTexture(GL_TEXTURE0);
    stream_.Bind();
    vertices_.clear();
    // Quad reads batches_.back(), so one batch must exist before the first element is drawn.
    batches_.assign(1, {white_, 0});
    batchIsTextured_ = false;
    for (const UiElement& e : layout.elements()) {
        if (e.alpha > 0) DrawElement(e, seconds);
    }
    DrawBatches();
    GlVertexStream::Unbind();
    // The batches hold the cache's texture ids, so textures may be freed only once they are drawn.
    texts_.EndFrame();
}

}  // namespace engine
