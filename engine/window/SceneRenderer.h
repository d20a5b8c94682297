#pragma once

#include <epoxy/gl.h>

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/RenderWorld.h"
#include "engine/window/GlProgram.h"
#include "engine/window/ParticleRenderer.h"

namespace engine {

struct Mesh;
struct Material;

// Draws the scene through its active camera: every active mesh renderer,
// lit by the sun, the ambient light and up to kMaxPointLights point lights
// (flames), over the camera's sky colour.
// Opaque surfaces first, batched by material, then see-through ones, then
// particles.
// Needs a current OpenGL 3.3 context for its whole life.
class SceneRenderer {
  public:
    static constexpr int kMaxPointLights = 4;
    // The shaders, with the grain and the point lights as bits.
    static constexpr int kGrain = 1, kPointLights = 2;

    SceneRenderer();
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Clears the screen and draws; with no camera, only clears.
    void Draw(const Engine& engine, const RenderWorld& world, int width, int height);

    // Meshes held on the graphics card (tests, diagnostics).
    size_t uploadedMeshCount() const { return meshes_.size(); }

    // A mesh held on the graphics card, with the sphere around it.
    struct GpuMesh {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei indexCount = 0;
        std::weak_ptr<const Mesh> source;  // expired: the mesh is gone
        Vector3 centre;                    // in the mesh's own coordinates
        float radius = 0;
        // A run of a long mesh's triangles (in indices) with the sphere
        // around them; a short mesh has none and is drawn whole.
        struct Chunk {
            Vector3 centre;
            float radius;
            GLsizei first, count;
        };
        std::vector<Chunk> chunks;
    };
    // The planes that bound the view (a, b, c, d), inside where a·x + b·y + c·z + d >= 0.
    using Frustum = std::array<std::array<float, 4>, 6>;
    // Where a renderer's mesh stands: a sphere in the mesh's own coordinates
    // moves and grows with it.
    struct Placement {
        Vector3 position, scale;
        Quaternion rotation;
        float growth;

        explicit Placement(const Transform& t);
        bool SeesSphere(const Frustum& planes, Vector3 centre, float radius) const;
    };
    // A renderer the view sees this frame, with its mesh on the card and its
    // pose, worked out once for the cull and the draw.
    struct Seen {
        MeshRenderer* renderer;
        const GpuMesh* gpu;  // the mesh map's nodes stay put as it grows
        Placement at;
    };

  private:
    struct Uniforms {
        GLint viewProjection, model, normalMatrix, color, toLight, lightColor, ambient, eye,
            smoothness, metallic, emission, grain, grainSize, pointCount, pointPosition, pointColor,
            pointRange, noise;
    };
    struct Pass {
        Pass(bool hasGrain, bool hasPointLights);
        GlProgram program;
        Uniforms u{};
    };

    const GpuMesh& Upload(const std::shared_ptr<const Mesh>& mesh);
    void Release(GpuMesh& gpu);
    static int PassOf(const Material& material, bool hasPointLights);
    void DrawList(const std::vector<Seen>& list, bool hasPointLights);
    // Draws the mesh's chunks that the view sees, or the whole of a short one.
    void DrawInView(const GpuMesh& gpu, const Placement& at) const;
    static void SetMaterial(const Pass& pass, const Material& material);
    static void SetPointLights(const Pass& pass, const std::vector<const Light*>& lights);
    void ForgetDeadMeshes();

    std::array<std::unique_ptr<Pass>, 4> passes_;
    GLuint noise_ = 0;  // the grain's texture
    ParticleRenderer particles_;
    std::unordered_map<const Mesh*, GpuMesh> meshes_;
    std::vector<Seen> opaque_, seeThrough_;  // reused every frame
    Frustum frustum_{};                      // this frame's
    uint64_t frames_ = 0;
};

}  // namespace engine
