/*
 * Compiles a vertex and a fragment shader, links them into one program and owns that program until
 * destruction. Each source first passes through ForThisGl, which adapts its header to the
 * platform, and a failure at either step becomes an exception carrying the driver's log.
 */
#include "engine/window/GlProgram.h"

#include <stdexcept>
#include <string>

namespace engine {

namespace {
// The shaders are written for OpenGL 3.3 and keep within GLSL ES 3.00; WebGL 2
// takes them under its own version line, with the precision ES requires.
std::string ForThisGl(std::string_view source) {
#ifdef __EMSCRIPTEN__
    constexpr std::string_view desktop = "#version 330 core\n";
    // The version line must open the source exactly, with nothing before it; other text is passed
    // on unchanged and gets no precision lines.
    if (source.starts_with(desktop)) {
        return "#version 300 es\nprecision highp float;\nprecision highp int;\n" +
               std::string(source.substr(desktop.size()));
    }
#endif
    return std::string(source);
}

GLuint Compile(GLenum stage, std::string_view source) {
    GLuint shader = glCreateShader(stage);
    std::string code = ForThisGl(source);
    const char* text = code.c_str();
    auto length = static_cast<GLint>(code.size());
    glShaderSource(shader, 1, &text, &length);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        // A longer log is cut to 1023 characters and its closing zero.
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        glDeleteShader(shader);
        throw std::runtime_error(std::string("shader does not compile: ") + log);
    }
    return shader;
}
}  // namespace

GlProgram::GlProgram(std::string_view vertexSource, std::string_view fragmentSource) {
    GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource);
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource);
    id_ = glCreateProgram();
    glAttachShader(id_, vs);
    glAttachShader(id_, fs);
    glLinkProgram(id_);
    // Attached shaders are only marked for deletion here and go away with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(id_, sizeof log, nullptr, log);
        // The destructor does not run for a constructor that throws, so the program is deleted
        // here.
        glDeleteProgram(id_);
        throw std::runtime_error(std::string("shader program does not link: ") + log);
    }
}

GlProgram::~GlProgram() { glDeleteProgram(id_); }

}  // namespace engine
