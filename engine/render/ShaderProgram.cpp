/*
 * Compiles a vertex and a fragment body under a common header, links them and owns the resulting
 * GL program. Ownership moves with the object and 0 means no program. Failures come back as false
 * with the GL log in the error text.
 */
#include "engine/render/ShaderProgram.h"

#include "engine/render/GlApi.h"

#include <utility>
#include <vector>

namespace tw::render {

namespace {

GLuint compile(GLenum stage, const std::string& source, std::string& error) {
    const GLuint shader = gl.CreateShader(stage);
    const char* text = source.c_str();
    gl.ShaderSource(shader, 1, &text, nullptr);
    gl.CompileShader(shader);
    GLint ok = GL_FALSE;
    gl.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) {
        return shader;
    }
    GLint length = 0;
    gl.GetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // At least one zeroed byte, so that the log reads as an empty string when the driver gives
    // none.
    std::vector<char> log(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
    gl.GetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
    error =
        std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log.data();
    gl.DeleteShader(shader);
    return 0;
}

} // namespace

// GLSL wants the version line first, so it is put ahead of the bodies, which must not bring their
// own. ES has no default float precision in fragment shaders, hence the precision lines.
std::string shaderHeader(bool es) {
    return es ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
              : "#version 330 core\n";
}

ShaderProgram::~ShaderProgram() {
    if (id_ != 0) {
        gl.DeleteProgram(id_);
    }
}

ShaderProgram::ShaderProgram(ShaderProgram&& other) noexcept : id_(std::exchange(other.id_, 0)) {}

ShaderProgram& ShaderProgram::operator=(ShaderProgram&& other) noexcept {
    if (this != &other) {
        if (id_ != 0) {
            gl.DeleteProgram(id_);
        }
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

bool ShaderProgram::build(std::string_view vertexBody, std::string_view fragmentBody, bool es,
                          std::string& error) {
    const std::string header = shaderHeader(es);
    const GLuint vs = compile(GL_VERTEX_SHADER, header + std::string(vertexBody), error);
    if (vs == 0) {
        return false;
    }
    const GLuint fs = compile(GL_FRAGMENT_SHADER, header + std::string(fragmentBody), error);
    if (fs == 0) {
        gl.DeleteShader(vs);
        return false;
    }
    const GLuint program = gl.CreateProgram();
    gl.AttachShader(program, vs);
    gl.AttachShader(program, fs);
    gl.LinkProgram(program);
    // The program keeps attached shaders alive, so these calls only mark them to go when it goes.
    gl.DeleteShader(vs);
    gl.DeleteShader(fs);
    GLint ok = GL_FALSE;
    gl.GetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        GLint length = 0;
        gl.GetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> log(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
        gl.GetProgramInfoLog(program, static_cast<GLsizei>(log.size()), nullptr, log.data());
        error = std::string("link: ") + log.data();
        gl.DeleteProgram(program);
        return false;
    }
    // The old program is replaced only after a successful link, so a failed build leaves it
    // usable. Uniform locations belong to one program and must be looked up again after this.
    if (id_ != 0) {
        gl.DeleteProgram(id_);
    }
    id_ = program;
    return true;
}

// Gives -1 for a name the linked program doesn't use, and GL ignores uniform values set at -1.
GLint ShaderProgram::uniform(const char* name) const {
    return gl.GetUniformLocation(id_, name);
}

} // namespace tw::render
