/*
 * Draws one frame of the scene with OpenGL: it uploads meshes on first use, culls them against the
 * view, sorts what is left and draws it with one of four shader variants. Draw gathers the visible
 * renderers into an opaque and a see-through list, gives the frame's light and camera values to
 * all the programs, and then runs DrawList over each list before handing over to the particles.
 * The lists point into the mesh map, so entries may be dropped only before the lists are filled.
 * Culling happens twice, first for a whole mesh and then for the chunks of a long one.
 */
#include "engine/window/SceneRenderer.h"

#include <algorithm>
#include <array>
#include <random>
#include <tuple>
#include <utility>

#include "engine/GameObject.h"
#include "engine/effects/EffectsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/window/SceneShaders.h"

namespace engine {

namespace {
const Material kDefaultMaterial{.name = "Default", .color = {0.8f, 0.8f, 0.8f, 1}};

// Position, normal and colour.
constexpr int kFloatsPerVertex = 10;

// Which shader draws the material, point lights aside: glowing surfaces
// show no grain.
int ShaderKindOf(const Material& m) {
    return m.grain > 0 && m.emission < 1 ? SceneRenderer::kGrain : 0;
}

// In queue order; within it, by shader, then meshes of one material
// together, then those of one mesh.
bool DrawOrder(const SceneRenderer::Seen& seenA, const SceneRenderer::Seen& seenB) {
    const MeshRenderer* a = seenA.renderer;
    const MeshRenderer* b = seenB.renderer;
    const Material& ma = a->material ? *a->material : kDefaultMaterial;
    const Material& mb = b->material ? *b->material : kDefaultMaterial;
    if (ma.queue != mb.queue) return ma.queue < mb.queue;
    if (ShaderKindOf(ma) != ShaderKindOf(mb)) return ShaderKindOf(ma) < ShaderKindOf(mb);
    // Comparing addresses gives an arbitrary order, but it puts equal materials next to each
    // other, which is all DrawList needs to set each one once in a row.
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
    // The nine floats are three columns in a row, as glUniformMatrix3fv reads them without
    // transposing. With a scale of 2 along x, the first column is half as long as the rotated
    // axis.
    return {x.x, x.y, x.z, y.x, y.y, y.z, z.x, z.y, z.z};
}

// Tiling value noise in two octaves, 8 blotches across, for the grain. It
// is stored grey in all four channels: llvmpipe filters four 8-bit channels
// together far faster than it does one alone, and the ground's pixels read
// it at every frame.
GLuint MakeNoiseTexture() {
    constexpr int kSize = 128;
    // The fixed seed gives the same texture on each run.
    std::mt19937 random(7);
    // Makes a grid of random values and returns a function that samples it smoothly. The function
    // holds its own copy of the values, since the local vector is gone by the time it is called.
    // Indices wrap at the grid's edge, which makes the texture tile: with 8 cells, x = 7.5 blends
    // column 7 with column 0.
    auto lattice = [&](int cells) {
        std::vector<float> values(static_cast<size_t>(cells * cells));
        for (float& v : values) v = std::uniform_real_distribution<float>(0, 1)(random);
        return [values, cells](float x, float y) {
            auto at = [&](int i, int j) {
                return values[static_cast<size_t>((j % cells) * cells + i % cells)];
            };
            int i = static_cast<int>(x), j = static_cast<int>(y);
            float fx = x - static_cast<float>(i), fy = y - static_cast<float>(j);
            // This curve is flat at 0 and 1, so the blend has no crease where two cells meet.
            fx = fx * fx * (3 - 2 * fx);
            fy = fy * fy * (3 - 2 * fy);
            float bottom = at(i, j) + (at(i + 1, j) - at(i, j)) * fx;
            float top = at(i, j + 1) + (at(i + 1, j + 1) - at(i, j + 1)) * fx;
            return bottom + (top - bottom) * fy;
        };
    };
    auto coarse = lattice(8), fine = lattice(32);
    std::vector<uint8_t> texels;
    texels.reserve(kSize * kSize * 4);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            float u = static_cast<float>(x) / kSize, v = static_cast<float>(y) / kSize;
            // The weights add up to 1, so n stays between 0 and 1 and n * 255 fits a byte. At 128
            // texels, a coarse cell is 16 texels wide and a fine one 4.
            float n = 0.65f * coarse(u * 8, v * 8) + 0.35f * fine(u * 32, v * 32);
            const auto grey = static_cast<uint8_t>(n * 255);
            texels.insert(texels.end(), {grey, grey, grey, 255});
        }
    }
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kSize, kSize, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 texels.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    // Reads from a single mip level rather than blending two, and needs the levels generated above
    // to be complete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glBindTexture(GL_TEXTURE_2D, 0);
    return texture;
}
// The object's scale with its parents', as the mesh is drawn: a part of a
// scaled cart is scaled with it. Turned parents are taken as if unturned.
Vector3 WorldScale(const Transform& t) {
    // Multiplies axis by axis up the chain of parents: a part scaled 2 along x under a parent
    // scaled 3 comes out at 6.
    Vector3 scale = t.localScale();
    for (const GameObject* p = t.gameObject().parent(); p; p = p->parent())
        scale = Vector3::Scale(scale, p->transform().localScale());
    return scale;
}

// The six planes that bound what `viewProjection` sees, each (a, b, c, d)
// with a·x + b·y + c·z + d >= 0 inside and (a, b, c) of unit length.
SceneRenderer::Frustum FrustumPlanes(const Matrix4& vp) {
    SceneRenderer::Frustum planes{};
    for (int axis = 0; axis < 3; ++axis) {
        for (int side = 0; side < 2; ++side) {
            const float sign = side == 0 ? 1.0f : -1.0f;
            auto& p = planes[axis * 2 + side];
            // A point is in view when -w <= x <= w in clip space, and likewise for y and z. So w +
            // x >= 0 and w - x >= 0 are two planes, whose coefficients are the matrix's last row
            // plus or minus the row of that axis. For x they land in planes 0 and 1.
            for (int c = 0; c < 4; ++c) p[c] = vp.At(3, c) + sign * vp.At(axis, c);
            // With a unit normal the plane's value at a point is a true distance, which SeesSphere
            // compares with a radius. A degenerate plane is left undivided.
            const float length = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
            if (length > 0) {
                for (float& value : p) value /= length;
            }
        }
    }
    return planes;
}

// The sphere around the given vertices.
std::pair<Vector3, float> Bounds(const Mesh& mesh, const uint32_t* indices, size_t count) {
    if (count == 0) return {{}, 0};
    // Centres the sphere on the box around the vertices, with half the box's diagonal as radius.
    // It holds all the vertices but need not be the tightest fit: a flat box of 6 by 8 gives a
    // radius of 5.
    Vector3 low = mesh.positions[indices[0]], high = low;
    for (size_t i = 0; i < count; ++i) {
        const Vector3& p = mesh.positions[indices[i]];
        low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
    }
    return {(low + high) * 0.5f, (high - low).Magnitude() * 0.5f};
}

// Triangles per chunk of a long mesh: small enough that a track stretch or
// a backdrop mostly off the screen sends few triangles through llvmpipe's
// vertex work, which the main thread does alone.
constexpr size_t kChunkTriangles = 32;
}  // namespace

// Growth is worked out from the scale member, which must therefore stay declared before it. It
// takes the largest axis regardless of sign, so a mirrored scale of (1, -3, 2) gives 3 and the
// grown sphere still covers the mesh.
SceneRenderer::Placement::Placement(const Transform& t)
    : position(t.position()),
      scale(WorldScale(t)),
      rotation(t.rotation()),
      growth(std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)})) {}

// Rejects a sphere once it lies wholly outside one plane: with radius 2 and growth 3, when its
// centre is more than 6 beyond it. A sphere near a corner of the view can pass although nothing of
// it shows, which costs a draw but drops nothing visible.
bool SceneRenderer::Placement::SeesSphere(const Frustum& planes, Vector3 centre,
                                          float radius) const {
    const Vector3 c = position + rotation * Vector3::Scale(centre, scale);
    for (const auto& p : planes) {
        if (p[0] * c.x + p[1] * c.y + p[2] * c.z + p[3] < -radius * growth) return false;
    }
    return true;
}

// The result indexes passes_: a grainy material under point lights gives 1 | 2 = 3.
int SceneRenderer::PassOf(const Material& material, bool hasPointLights) {
    return ShaderKindOf(material) | (hasPointLights ? kPointLights : 0);
}

SceneRenderer::Pass::Pass(bool hasGrain, bool hasPointLights)
    : program(scene_shaders::Vertex(hasGrain, hasPointLights), scene_shaders::Fragment(hasGrain)) {
    const GlProgram& p = program;
    // Filled by position, so this list must keep the order of the fields in Uniforms; a new
    // uniform goes into the same place in both.
    u = {p.Uniform("uViewProjection"), p.Uniform("uModel"),      p.Uniform("uNormalMatrix"),
         p.Uniform("uColor"),          p.Uniform("uToLight"),    p.Uniform("uLightColor"),
         p.Uniform("uAmbient"),        p.Uniform("uEye"),        p.Uniform("uSmoothness"),
         p.Uniform("uMetallic"),       p.Uniform("uEmission"),   p.Uniform("uGrain"),
         p.Uniform("uGrainSize"),      p.Uniform("uPointCount"), p.Uniform("uPointPosition"),
         p.Uniform("uPointColor"),     p.Uniform("uPointRange"), p.Uniform("uNoise")};
}

SceneRenderer::SceneRenderer() {
    // The bits of the index choose the variant just as PassOf combines them, so a lookup there
    // finds the matching program.
    for (size_t kind = 0; kind < passes_.size(); ++kind) {
        passes_[kind] = std::make_unique<Pass>((kind & kGrain) != 0, (kind & kPointLights) != 0);
    }
    noise_ = MakeNoiseTexture();
}

SceneRenderer::~SceneRenderer() {
    for (auto& [mesh, gpu] : meshes_) Release(gpu);
    glDeleteTextures(1, &noise_);
}

// GpuMesh holds bare OpenGL names and frees nothing itself, so this has to run before an entry is
// erased or refilled.
void SceneRenderer::Release(GpuMesh& gpu) {
    glDeleteVertexArrays(1, &gpu.vao);
    glDeleteBuffers(1, &gpu.vbo);
    glDeleteBuffers(1, &gpu.ibo);
}

// Returns the mesh's buffers, creating them on the first call. The mesh's address is the key and a
// live entry is returned unchecked, so edits to a mesh after its upload do not reach the card. The
// reference holds until ForgetDeadMeshes erases the entry.
const SceneRenderer::GpuMesh& SceneRenderer::Upload(const std::shared_ptr<const Mesh>& mesh) {
    GpuMesh& gpu = meshes_[mesh.get()];
    // A live entry is this mesh; an expired one was a freed mesh at the
    // same address and is replaced.
    if (gpu.vao && !gpu.source.expired()) return gpu;
    if (gpu.vao) Release(gpu);
    std::vector<float> vertices;
    vertices.reserve(mesh->positions.size() * kFloatsPerVertex);
    // Vertex colours count only if there is one per position; otherwise every vertex gets the
    // default Color. Normals are read by the same index without such a check, so a mesh needs one
    // per position.
    const bool hasColors = mesh->colors.size() == mesh->positions.size();
    for (size_t i = 0; i < mesh->positions.size(); ++i) {
        const Vector3& p = mesh->positions[i];
        const Vector3& n = mesh->normals[i];
        const Color c = hasColors ? mesh->colors[i] : Color{};
        vertices.insert(vertices.end(), {p.x, p.y, p.z, n.x, n.y, n.z, c.r, c.g, c.b, c.a});
    }
    glGenVertexArrays(1, &gpu.vao);
    glGenBuffers(1, &gpu.vbo);
    glGenBuffers(1, &gpu.ibo);
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)),
                 vertices.data(), GL_STATIC_DRAW);
    // The vertex array remembers this binding, so it must be made while the array is bound;
    // drawing then needs to bind nothing but the array.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh->indices.size() * sizeof(uint32_t)),
                 mesh->indices.data(), GL_STATIC_DRAW);
    // A vertex takes 40 bytes: the position at 0, the normal at 12 and the colour at 24.
    constexpr GLsizei stride = kFloatsPerVertex * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(6 * sizeof(float)));
    gpu.indexCount = static_cast<GLsizei>(mesh->indices.size());
    std::tie(gpu.centre, gpu.radius) = Bounds(*mesh, mesh->indices.data(), mesh->indices.size());
    // Meshes are built along their length, so consecutive triangles lie together.
    gpu.chunks.clear();
    // Counted in indices, 96 to a chunk, so no triangle is split. Meshes of up to 192 indices stay
    // whole; one of 501 becomes five chunks of 96 and a last one of 21.
    constexpr size_t chunk = 3 * kChunkTriangles;
    if (mesh->indices.size() > 2 * chunk) {
        for (size_t first = 0; first < mesh->indices.size(); first += chunk) {
            const size_t count = std::min(chunk, mesh->indices.size() - first);
            auto [centre, radius] = Bounds(*mesh, mesh->indices.data() + first, count);
            gpu.chunks.push_back(
                {centre, radius, static_cast<GLsizei>(first), static_cast<GLsizei>(count)});
        }
    }
    // A weak reference, so the cache does not keep the mesh alive and can tell when it has gone.
    gpu.source = mesh;
    return gpu;
}

void SceneRenderer::ForgetDeadMeshes() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (it->second.source.expired()) {
            Release(it->second);
            // Erasing invalidates the iterator, so the loop goes on from the one that erase
            // returns.
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
}

// The pass's program must be in use already, since glUniform writes to the current one.
void SceneRenderer::SetMaterial(const Pass& pass, const Material& m) {
    const Uniforms& u = pass.u;
    glUniform4f(u.color, m.color.r, m.color.g, m.color.b, m.color.a);
    glUniform1f(u.smoothness, m.smoothness);
    glUniform1f(u.metallic, m.metallic);
    glUniform1f(u.emission, m.emission);
    glUniform1f(u.grain, m.grain);
    // The vertex shader divides by the grain size, so zero or less is replaced by 1.
    glUniform1f(u.grainSize, m.grainSize > 0 ? m.grainSize : 1);
}

// The arrays have room for kMaxPointLights, and the list must not be longer. Unused slots are sent
// as zeros, and the shader stops at the count.
void SceneRenderer::SetPointLights(const Pass& pass, const std::vector<const Light*>& lights) {
    std::array<float, 3 * kMaxPointLights> positions{}, colors{};
    std::array<float, kMaxPointLights> ranges{};
    for (size_t i = 0; i < lights.size(); ++i) {
        const Vector3 p = lights[i]->transform().position();
        const Color c = lights[i]->color;
        const float k = lights[i]->intensity;
        std::copy_n(std::array{p.x, p.y, p.z}.begin(), 3, positions.begin() + 3 * i);
        // Intensity is multiplied in here, so the shader needs no uniform for it: a channel of 0.5
        // at intensity 2 arrives as 1.
        std::copy_n(std::array{c.r * k, c.g * k, c.b * k}.begin(), 3, colors.begin() + 3 * i);
        // The shader divides the distance by the range, so it must stay above zero.
        ranges[i] = std::max(lights[i]->range, 0.01f);
    }
    glUniform1i(pass.u.pointCount, static_cast<GLint>(lights.size()));
    glUniform3fv(pass.u.pointPosition, kMaxPointLights, positions.data());
    glUniform3fv(pass.u.pointColor, kMaxPointLights, colors.data());
    glUniform1fv(pass.u.pointRange, kMaxPointLights, ranges.data());
}

// Draws a list in its given order, changing state only where neighbours differ, so it gains from
// the sort by DrawOrder. The values shared by the whole frame must already be set in each program.
void SceneRenderer::DrawList(const std::vector<Seen>& list, bool hasPointLights) {
    const Material* current = nullptr;
    const Pass* pass = nullptr;
    for (const auto& [r, gpu, at] : list) {
        const Material* material = r->material ? r->material.get() : &kDefaultMaterial;
        if (material != current) {
            const Pass* wanted = passes_[PassOf(*material, hasPointLights)].get();
            if (wanted != pass) {
                pass = wanted;
                glUseProgram(pass->program.id());
            }
            // Uniforms belong to a program, so the material is set after any switch. A program
            // changes only along with the material, so a new one does not keep stale values.
            SetMaterial(*pass, *material);
            current = material;
        }
        // The model matrix and the normal matrix belong to the renderer and are set for each one,
        // even when material and mesh repeat.
        Matrix4 model = Matrix4::TRS(at.position, at.rotation, at.scale);
        std::array<float, 9> normal = NormalMatrix(at.rotation, at.scale);
        glUniformMatrix4fv(pass->u.model, 1, GL_FALSE, model.m.data());
        glUniformMatrix3fv(pass->u.normalMatrix, 1, GL_FALSE, normal.data());
        glBindVertexArray(gpu->vao);
        DrawInView(*gpu, at);
    }
}

void SceneRenderer::DrawInView(const GpuMesh& gpu, const Placement& at) const {
    auto draw = [](GLsizei first, GLsizei count) {
        // With an index buffer bound, the last argument is an offset in bytes: index 96 becomes
        // 384.
        glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(first * sizeof(uint32_t)));
    };
    if (gpu.chunks.empty()) return draw(0, gpu.indexCount);
    // Neighbouring chunks in view go in one draw.
    GLsizei first = 0, end = 0;
    for (const GpuMesh::Chunk& c : gpu.chunks) {
        if (!at.SeesSphere(frustum_, c.centre, c.radius)) continue;
        // A gap ends the current run. If chunks 0, 1 and 3 of 96 indices are in view, the run
        // grows to 0..192; chunk 3 starts at 288, so those 192 are drawn and a new run starts,
        // which the line after the loop draws. While no chunk has been seen yet, the run is empty
        // and nothing is drawn.
        if (c.first != end) {
            if (end > first) draw(first, end - first);
            first = c.first;
        }
        end = c.first + c.count;
    }
    if (end > first) draw(first, end - first);
}

void SceneRenderer::Draw(const Engine& engine, const RenderWorld& world, int width, int height) {
    glViewport(0, 0, width, height);
    const Camera* camera = world.ActiveCamera();
    Color sky = camera ? camera->backgroundColor : Color{0.08f, 0.08f, 0.1f, 1};
    glClearColor(sky.r, sky.g, sky.b, 1);
    // glClear obeys the depth mask, so depth writes must be on or the old depth would stay.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Runs before the lists are filled, so no pointer gathered this frame can lose its entry. It
    // also runs in frames without a camera.
    if (++frames_ % 600 == 0) ForgetDeadMeshes();
    if (!camera || height <= 0) return;

    float aspect = static_cast<float>(width) / static_cast<float>(height);
    Matrix4 viewProjection = camera->ProjectionMatrix(aspect) * camera->ViewMatrix();
    frustum_ = FrustumPlanes(viewProjection);
    opaque_.clear();
    seeThrough_.clear();
    for (MeshRenderer* r : world.renderers()) {
        if (!r->mesh || r->mesh->indices.empty()) continue;
        // What lies outside the view costs no vertex work (a track's far
        // stretches, the scenery behind the camera).
        const GpuMesh& gpu = Upload(r->mesh);
        const Placement at(r->transform());
        if (!at.SeesSphere(frustum_, gpu.centre, gpu.radius)) continue;
        // The material's alpha alone decides; alpha in the vertex colours does not move a mesh to
        // this list.
        bool isSeeThrough = r->material && r->material->color.a < 1;
        (isSeeThrough ? seeThrough_ : opaque_).push_back({r, &gpu, at});
    }
    std::sort(opaque_.begin(), opaque_.end(), DrawOrder);
    std::sort(seeThrough_.begin(), seeThrough_.end(), DrawOrder);
    Vector3 eye = camera->transform().position();
    const Light* light = world.ActiveLight();
    // The light shines along its forward axis; shading wants the way back to it.
    Vector3 toLight =
        light ? -light->transform().forward() : Vector3{0.3f, 0.8f, -0.5f}.Normalized();
    Color lightColor = light ? light->color : Color{1, 1, 1, 1};
    float intensity = light ? light->intensity : 1;
    Color ambient = light ? light->ambientColor : Color{0.4f, 0.4f, 0.45f, 1};

    const std::vector<const Light*> points = world.ShiningPointLights(kMaxPointLights);
    // Each program keeps its own uniforms, so all of them get the frame's values, whichever the
    // lists turn out to use.
    for (const auto& pass : passes_) {
        const Uniforms& u = pass->u;
        glUseProgram(pass->program.id());
        glUniformMatrix4fv(u.viewProjection, 1, GL_FALSE, viewProjection.m.data());
        glUniform3f(u.toLight, toLight.x, toLight.y, toLight.z);
        glUniform3f(u.lightColor, lightColor.r * intensity, lightColor.g * intensity,
                    lightColor.b * intensity);
        glUniform3f(u.ambient, ambient.r, ambient.g, ambient.b);
        glUniform3f(u.eye, eye.x, eye.y, eye.z);
        glUniform1i(u.noise, 0);
        SetPointLights(*pass, points);
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, noise_);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Front faces wind clockwise on the screen (see Mesh).
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);
    // Without point lights both lists use the variants that leave out the loop over them.
    DrawList(opaque_, !points.empty());

    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // See-through surfaces are still tested against the opaque depth but write none, so they do
    // not hide one another or the particles drawn later.
    glDepthMask(GL_FALSE);
    DrawList(seeThrough_, !points.empty());
    glDepthMask(GL_TRUE);
    // Unbound so that later buffer calls cannot alter the last mesh's vertex array.
    glBindVertexArray(0);
    if (const auto* effects = engine.FindSubsystem<EffectsWorld>()) {
        particles_.Draw(*effects, *camera, viewProjection);
    }
}

}  // namespace engine
