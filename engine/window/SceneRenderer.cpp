#include "engine/window/SceneRenderer.h"

#include <algorithm>
#include <array>

#include "engine/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

namespace {
constexpr const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uViewProjection;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
out vec3 vNormal;
out vec3 vWorld;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    gl_Position = uViewProjection * world;
}
)";

constexpr const char* kFragmentShader = R"(#version 330 core
in vec3 vNormal;
in vec3 vWorld;
uniform vec4 uColor;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uEye;
uniform float uSmoothness;
uniform float uMetallic;
out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal);
    float diffuse = max(dot(n, uToLight), 0.0);
    // Sky above, ground below: the ambient light is a little brighter from above.
    vec3 ambient = uAmbient * (0.8 + 0.2 * n.y);
    vec3 h = normalize(uToLight + normalize(uEye - vWorld));
    float shine = pow(max(dot(n, h), 0.0), mix(8.0, 128.0, uSmoothness)) * uSmoothness;
    vec3 highlight = diffuse > 0.0 ? mix(vec3(1.0), uColor.rgb, uMetallic) * uLightColor * shine : vec3(0.0);
    vec3 base = uColor.rgb * (1.0 - 0.4 * uMetallic);
    fragColor = vec4(base * (ambient + uLightColor * diffuse) + highlight, uColor.a);
}
)";

// Draws meshes of one material together, then those of one mesh.
bool DrawOrder(const MeshRenderer* a, const MeshRenderer* b) {
    if (a->material != b->material) return a->material < b->material;
    return a->mesh < b->mesh;
}

std::array<float, 9> NormalMatrix(Quaternion rotation, Vector3 scale) {
    // Rotation times inverse scale: normals stay perpendicular under
    // uneven scaling.
    auto inverse = [](float s) { return s != 0 ? 1.0f / s : 0.0f; };
    Vector3 x = rotation * Vector3::Right() * inverse(scale.x);
    Vector3 y = rotation * Vector3::Up() * inverse(scale.y);
    Vector3 z = rotation * Vector3::Forward() * inverse(scale.z);
    return {x.x, x.y, x.z, y.x, y.y, y.z, z.x, z.y, z.z};
}

const Material kDefaultMaterial{.name = "Default", .color = {0.8f, 0.8f, 0.8f, 1}};
}  // namespace

SceneRenderer::SceneRenderer() : program_(kVertexShader, kFragmentShader) {
    const GlProgram& p = program_;
    u_ = {p.Uniform("uViewProjection"), p.Uniform("uModel"),   p.Uniform("uNormalMatrix"),
          p.Uniform("uColor"),          p.Uniform("uToLight"), p.Uniform("uLightColor"),
          p.Uniform("uAmbient"),        p.Uniform("uEye"),     p.Uniform("uSmoothness"),
          p.Uniform("uMetallic")};
}

SceneRenderer::~SceneRenderer() {
    for (auto& [mesh, gpu] : meshes_) Release(gpu);
}

void SceneRenderer::Release(GpuMesh& gpu) {
    glDeleteVertexArrays(1, &gpu.vao);
    glDeleteBuffers(1, &gpu.vbo);
    glDeleteBuffers(1, &gpu.ibo);
}

const SceneRenderer::GpuMesh& SceneRenderer::Upload(const std::shared_ptr<const Mesh>& mesh) {
    GpuMesh& gpu = meshes_[mesh.get()];
    // A live entry is this mesh; an expired one was a freed mesh at the
    // same address and is replaced.
    if (gpu.vao && !gpu.source.expired()) return gpu;
    if (gpu.vao) Release(gpu);
    std::vector<float> vertices;
    vertices.reserve(mesh->positions.size() * 6);
    for (size_t i = 0; i < mesh->positions.size(); ++i) {
        const Vector3& p = mesh->positions[i];
        const Vector3& n = mesh->normals[i];
        vertices.insert(vertices.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
    }
    glGenVertexArrays(1, &gpu.vao);
    glGenBuffers(1, &gpu.vbo);
    glGenBuffers(1, &gpu.ibo);
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)),
                 vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh->indices.size() * sizeof(uint32_t)),
                 mesh->indices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                          reinterpret_cast<const void*>(3 * sizeof(float)));
    gpu.indexCount = static_cast<GLsizei>(mesh->indices.size());
    gpu.source = mesh;
    return gpu;
}

void SceneRenderer::ForgetDeadMeshes() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (it->second.source.expired()) {
            Release(it->second);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
}

void SceneRenderer::SetMaterial(const Material& m) {
    glUniform4f(u_.color, m.color.r, m.color.g, m.color.b, m.color.a);
    glUniform1f(u_.smoothness, m.smoothness);
    glUniform1f(u_.metallic, m.metallic);
}

void SceneRenderer::DrawList(const std::vector<MeshRenderer*>& list) {
    const Material* current = nullptr;
    for (const MeshRenderer* r : list) {
        const Material* material = r->material ? r->material.get() : &kDefaultMaterial;
        if (material != current) {
            SetMaterial(*material);
            current = material;
        }
        const GpuMesh& gpu = Upload(r->mesh);
        const Transform& t = r->transform();
        Quaternion rotation = t.rotation();
        Vector3 scale = t.localScale();
        Matrix4 model = Matrix4::TRS(t.position(), rotation, scale);
        std::array<float, 9> normal = NormalMatrix(rotation, scale);
        glUniformMatrix4fv(u_.model, 1, GL_FALSE, model.m.data());
        glUniformMatrix3fv(u_.normalMatrix, 1, GL_FALSE, normal.data());
        glBindVertexArray(gpu.vao);
        glDrawElements(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr);
    }
}

void SceneRenderer::Draw(const Engine& engine, const RenderWorld& world, int width, int height) {
    glViewport(0, 0, width, height);
    const Camera* camera = world.ActiveCamera();
    Color sky = camera ? camera->backgroundColor : Color{0.08f, 0.08f, 0.1f, 1};
    glClearColor(sky.r, sky.g, sky.b, 1);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (++frames_ % 600 == 0) ForgetDeadMeshes();
    if (!camera || height <= 0) return;

    opaque_.clear();
    seeThrough_.clear();
    for (MeshRenderer* r : world.renderers()) {
        if (!r->mesh || r->mesh->indices.empty()) continue;
        bool isSeeThrough = r->material && r->material->color.a < 1;
        (isSeeThrough ? seeThrough_ : opaque_).push_back(r);
    }
    std::sort(opaque_.begin(), opaque_.end(), DrawOrder);
    std::sort(seeThrough_.begin(), seeThrough_.end(), DrawOrder);

    float aspect = static_cast<float>(width) / static_cast<float>(height);
    Matrix4 viewProjection = camera->ProjectionMatrix(aspect) * camera->ViewMatrix();
    Vector3 eye = camera->transform().position();
    const Light* light = world.ActiveLight();
    // The light shines along its forward axis; shading wants the way back to it.
    Vector3 toLight =
        light ? -light->transform().forward() : Vector3{0.3f, 0.8f, -0.5f}.Normalized();
    Color lightColor = light ? light->color : Color{1, 1, 1, 1};
    float intensity = light ? light->intensity : 1;
    Color ambient = light ? light->ambientColor : Color{0.4f, 0.4f, 0.45f, 1};

    glUseProgram(program_.id());
    glUniformMatrix4fv(u_.viewProjection, 1, GL_FALSE, viewProjection.m.data());
    glUniform3f(u_.toLight, toLight.x, toLight.y, toLight.z);
    glUniform3f(u_.lightColor, lightColor.r * intensity, lightColor.g * intensity,
                lightColor.b * intensity);
    glUniform3f(u_.ambient, ambient.r, ambient.g, ambient.b);
    glUniform3f(u_.eye, eye.x, eye.y, eye.z);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Front faces wind clockwise on the screen (see Mesh).
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);
    DrawList(opaque_);

    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    DrawList(seeThrough_);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
    particles_.Draw(engine, *camera, viewProjection);
}

}  // namespace engine
