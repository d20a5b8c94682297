#include "engine/window/GlEdgeFilter.h"

namespace engine {

namespace {
// One triangle that covers the window, its corners from the vertex index.
constexpr const char* kVertexShader = R"(#version 330 core
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The pixel and its right and upper neighbours, read exactly: where either
// differs from it in brightness by more than a step the eye sees, the pixel
// takes a quarter of each, so a stair-stepped edge blends on the side below
// and left of it while flat areas and gentle shading stay sharp. Every read
// is paid at every pixel of the window: under llvmpipe a nearest-filtered
// read with a fixed offset costs a fifth less than texelFetch (and half a
// linear one), and its clamp to the edge keeps the last row and column inside.
constexpr const char* kFragmentShader = R"(#version 330 core
uniform sampler2D uScene;
uniform vec2 uTexel;
out vec4 fragColor;

float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }

void main() {
    vec2 at = gl_FragCoord.xy * uTexel;
    vec3 middle = texture(uScene, at).rgb;
    vec3 right = textureOffset(uScene, at, ivec2(1, 0)).rgb;
    vec3 up = textureOffset(uScene, at, ivec2(0, 1)).rgb;
    float m = Luma(middle);
    float contrast = max(abs(Luma(right) - m), abs(Luma(up) - m));
    fragColor = vec4(contrast < 0.1 ? middle : 0.5 * middle + 0.25 * (right + up), 1.0);
}
)";
}  // namespace

GlEdgeFilter::GlEdgeFilter()
    : program_(kVertexShader, kFragmentShader), texel_(program_.Uniform("uTexel")) {
    glGenVertexArrays(1, &emptyVertices_);
}

GlEdgeFilter::~GlEdgeFilter() {
    Release();
    glDeleteVertexArrays(1, &emptyVertices_);
}

void GlEdgeFilter::Release() {
    glDeleteFramebuffers(1, &framebuffer_);
    glDeleteTextures(1, &color_);
    glDeleteRenderbuffers(1, &depth_);
    framebuffer_ = color_ = depth_ = 0;
}

void GlEdgeFilter::Bind(int width, int height) {
    if (width != width_ || height != height_ || !framebuffer_) {
        Release();
        width_ = width;
        height_ = height;
        glGenTextures(1, &color_);
        glBindTexture(GL_TEXTURE_2D, color_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBindTexture(GL_TEXTURE_2D, 0);
        glGenRenderbuffers(1, &depth_);
        glBindRenderbuffer(GL_RENDERBUFFER, depth_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        glGenFramebuffers(1, &framebuffer_);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
}

void GlEdgeFilter::Resolve() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width_, height_);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glUseProgram(program_.id());
    glUniform2f(texel_, 1.0f / static_cast<float>(width_), 1.0f / static_cast<float>(height_));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, color_);
    glBindVertexArray(emptyVertices_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glUseProgram(0);
}

}  // namespace engine
