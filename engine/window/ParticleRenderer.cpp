/*
 * Builds one list of coloured triangles per frame from the world's particle systems and trails and
 * draws it with a single shader and a single draw call. Draw empties the list and takes the
 * camera's axes and position, AddSystem and AddTrail append corners already in world space, and
 * the list is uploaded after the last effect. The fragment shader fades by distance from the
 * middle of the uv square, so the uv values chosen here decide whether a shape looks like a disc
 * or a band. Triangles keep the order of the effects and are not sorted by depth.
 */
#include "engine/window/ParticleRenderer.h"

#include <algorithm>

#include "engine/effects/EffectsWorld.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/effects/ParticleTrail.h"
#include "engine/render/Camera.h"

namespace engine {

namespace {
constexpr const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Soft at the edge: a disc for sprites, a band for ribbons (u = 0.5).
constexpr const char* kFragmentShader = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
    float d = length(vUv * 2.0 - 1.0);
    float alpha = vColor.a * (1.0 - smoothstep(0.55, 1.0, d));
    if (alpha <= 0.003) discard;
    fragColor = vec4(vColor.rgb, alpha);
}
)";
}  // namespace

// The stream's layout of 3, 2 and 4 floats must match both the nine floats of Vertex and the
// shader's locations 0 to 2.
ParticleRenderer::ParticleRenderer()
    : program_(kVertexShader, kFragmentShader), stream_({3, 2, 4}) {
    viewProjection_ = program_.Uniform("uViewProjection");
}

void ParticleRenderer::AddSystem(const ParticleSystem& system, Vector3 right, Vector3 up) {
    auto positions = system.positions();
    auto sizes = system.sizes();
    auto colors = system.colors();
    auto ages = system.ages();
    auto lifetimes = system.lifetimes();
    for (size_t i = 0; i < positions.size(); ++i) {
        Color c = colors[i];
        // Alpha falls linearly with age: at 1.5 of a lifetime of 2, a quarter of it is left. The
        // clamp keeps a particle past its lifetime at zero instead of a negative alpha.
        c.a *= 1 - std::clamp(ages[i] / lifetimes[i], 0.0f, 1.0f);
        Vector3 r = right * (sizes[i] * 0.5f), u = up * (sizes[i] * 0.5f), p = positions[i];
        auto corner = [&](Vector3 at, float cu, float cv) {
            return Vertex{at.x, at.y, at.z, cu, cv, c.r, c.g, c.b, c.a};
        };
        Vertex v0 = corner(p - r - u, 0, 0), v1 = corner(p + r - u, 1, 0);
        Vertex v2 = corner(p + r + u, 1, 1), v3 = corner(p - r + u, 0, 1);
        vertices_.insert(vertices_.end(), {v0, v1, v2, v0, v2, v3});
    }
}

void ParticleRenderer::AddTrail(const ParticleTrail& trail, Vector3 eye) {
    const auto& points = trail.points();
    if (points.size() < 2 || trail.time <= 0) return;
    const Color c = trail.color;
    // Gives the two corners of the ribbon at point i. With widths from 0.5 at the start to 0.1 at
    // the end, a point at half its life gets half = 0.5 * (0.1 + 0.4 * 0.5) = 0.15 to either side.
    auto edge = [&](size_t i, Vector3 along) {
        float life = 1 - std::clamp(points[i].age / trail.time, 0.0f, 1.0f);
        float half = 0.5f * (trail.endWidth + (trail.startWidth - trail.endWidth) * life);
        // Across the ribbon and across the line of sight: it faces the camera.
        Vector3 across = Vector3::Cross(along, points[i].position - eye).Normalized() * half;
        Vector3 a = points[i].position - across, b = points[i].position + across;
        float alpha = c.a * life;
        return std::pair{Vertex{a.x, a.y, a.z, 0.5f, 0, c.r, c.g, c.b, alpha},
                         Vertex{b.x, b.y, b.z, 0.5f, 1, c.r, c.g, c.b, alpha}};
    };
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        Vector3 along = points[i + 1].position - points[i].position;
        // Both ends use this segment's own direction, so at a bend two neighbouring segments have
        // slightly different corners at the point they share.
        auto [a0, b0] = edge(i, along);
        auto [a1, b1] = edge(i + 1, along);
        vertices_.insert(vertices_.end(), {a0, b0, b1, a0, b1, a1});
    }
}

void ParticleRenderer::Draw(const EffectsWorld& world, const Camera& camera,
                            const Matrix4& viewProjection) {
    vertices_.clear();
    Quaternion turn = camera.transform().rotation();
    Vector3 right = turn * Vector3::Right(), up = turn * Vector3::Up();
    Vector3 eye = camera.transform().position();
    for (const Component* effect : world.effects()) {
        if (const auto* system = dynamic_cast<const ParticleSystem*>(effect)) {
            if (system->particleCount() > 0) AddSystem(*system, right, up);
        } else if (const auto* trail = dynamic_cast<const ParticleTrail*>(effect)) {
            AddTrail(*trail, eye);
        }
    }
    if (vertices_.empty()) return;
    glUseProgram(program_.id());
    glUniformMatrix4fv(viewProjection_, 1, GL_FALSE, viewProjection.m.data());
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    // Sprites and ribbons have no back: both sides show.
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Blending stays on and culling off after this call; SceneRenderer::Draw sets both again
    // before its own surfaces.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    stream_.Bind();
    stream_.Upload(vertices_);
    GlVertexStream::DrawTriangles(0, vertices_.size());
    GlVertexStream::Unbind();
    glDepthMask(GL_TRUE);
}

}  // namespace engine
