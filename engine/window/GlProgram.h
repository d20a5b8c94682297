#pragma once

#include <epoxy/gl.h>

#include <string_view>

namespace engine {

// A linked shader program; throws std::runtime_error with the driver's log
// when a stage does not compile or the program does not link.
class GlProgram {
  public:
    GlProgram(std::string_view vertexSource, std::string_view fragmentSource);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    GLuint id() const { return id_; }
    GLint Uniform(const char* name) const { return glGetUniformLocation(id_, name); }

  private:
    GLuint id_ = 0;
};

}  // namespace engine
