#pragma once

#include <epoxy/gl.h>

#include <vector>

#include "engine/render/Matrix4.h"
#include "engine/window/GlProgram.h"
#include "engine/window/GlVertexStream.h"

namespace engine {

class EffectsWorld;
class Camera;
class ParticleSystem;
class ParticleTrail;

// Draws particle systems as soft round sprites facing the camera, in each
// particle's colour and size, fading out over its life; trails as ribbons
// narrowing and fading towards their oldest point. Drawn over the scene
// with depth test but no depth writes. Needs a current OpenGL context.
class ParticleRenderer {
  public:
    ParticleRenderer();
    ParticleRenderer(const ParticleRenderer&) = delete;
    ParticleRenderer& operator=(const ParticleRenderer&) = delete;

    // Draws the particle systems and trails that are switched on.
    void Draw(const EffectsWorld& world, const Camera& camera, const Matrix4& viewProjection);

  private:
    struct Vertex {  // as the stream's attributes: position, uv, colour
        float x, y, z, u, v, r, g, b, a;
    };
    void AddSystem(const ParticleSystem& system, Vector3 right, Vector3 up);
    void AddTrail(const ParticleTrail& trail, Vector3 eye);

    GlProgram program_;
    GLint viewProjection_ = -1;
    GlVertexStream stream_;
    std::vector<Vertex> vertices_;  // reused every frame
};

}  // namespace engine
