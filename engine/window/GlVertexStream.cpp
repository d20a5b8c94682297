/*
 * Records the layout of interleaved floats in a vertex array once, so that drawing later needs
 * only a bind.
 */
#include "engine/window/GlVertexStream.h"

#include <cstdint>

namespace engine {

GlVertexStream::GlVertexStream(std::initializer_list<GLint> floatsPerAttribute) {
    // The whole stride must be known before the first attribute is set: {3, 2, 4} gives 36 bytes,
    // with offsets 0, 12 and 20.
    for (GLint floats : floatsPerAttribute) stride_ += floats * static_cast<GLsizei>(sizeof(float));
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    GLuint location = 0;
    uintptr_t offset = 0;
    for (GLint floats : floatsPerAttribute) {
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, floats, GL_FLOAT, GL_FALSE, stride_,
                              reinterpret_cast<const void*>(offset));
        ++location;
        offset += static_cast<uintptr_t>(floats) * sizeof(float);
    }
    glBindVertexArray(0);
}

GlVertexStream::~GlVertexStream() {
    glDeleteBuffers(1, &vbo_);
    glDeleteVertexArrays(1, &vao_);
}

void GlVertexStream::Bind() const {
    glBindVertexArray(vao_);
    // The vertex array does not remember this binding, and Upload writes to whatever buffer is
    // bound.
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
}

void GlVertexStream::Unbind() { glBindVertexArray(0); }

}  // namespace engine
