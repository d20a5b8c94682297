#pragma once

#include <epoxy/gl.h>

#include <cassert>
#include <initializer_list>
#include <vector>

namespace engine {

// A vertex array and its buffer for triangles rebuilt every frame from
// vertices of interleaved floats. Needs a current OpenGL context.
class GlVertexStream {
  public:
    // One entry per attribute location, in order: how many floats it takes.
    // {3, 2, 4} is a position, a texture coordinate and a colour.
    explicit GlVertexStream(std::initializer_list<GLint> floatsPerAttribute);
    ~GlVertexStream();
    GlVertexStream(const GlVertexStream&) = delete;
    GlVertexStream& operator=(const GlVertexStream&) = delete;

    // Bind before drawing, unbind when done.
    void Bind() const;
    static void Unbind();

    // Uploads `vertices` and draws them as triangles; the stream must be bound.
    template <class Vertex>
    void DrawTriangles(const std::vector<Vertex>& vertices) const {
        assert(sizeof(Vertex) == static_cast<size_t>(stride_));
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)),
                     vertices.data(), GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
    }

  private:
    GLuint vao_ = 0, vbo_ = 0;
    GLsizei stride_ = 0;  // bytes per vertex
};

}  // namespace engine
