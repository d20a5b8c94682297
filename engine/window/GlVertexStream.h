#pragma once

#include <epoxy/gl.h>

#include <cassert>
#include <initializer_list>
#include <vector>

namespace engine {

// A vertex array and its buffer for triangles rebuilt every frame from
// vertices of interleaved floats. Upload once a frame and draw its ranges:
// under llvmpipe, refilling a buffer that a draw not yet rasterised reads
// waits for all the drawing queued so far. Needs a current OpenGL context.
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

    // Replaces the stream's vertices; the stream must be bound.
    template <class Vertex>
    void Upload(const std::vector<Vertex>& vertices) const {
        assert(sizeof(Vertex) == static_cast<size_t>(stride_));
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)),
                     vertices.data(), GL_STREAM_DRAW);
    }

    // Draws `count` uploaded vertices from `first` on as triangles.
    static void DrawTriangles(size_t first, size_t count) {
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(first), static_cast<GLsizei>(count));
    }

  private:
    GLuint vao_ = 0, vbo_ = 0;
    GLsizei stride_ = 0;  // bytes per vertex
};

}  // namespace engine
