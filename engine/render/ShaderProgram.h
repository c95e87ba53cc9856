#pragma once

#include <GL/glcorearb.h>
#include <string>
#include <string_view>

namespace tw::render {

// A linked GL program. Sources are written once, in the common subset of GLSL 3.30 core and
// GLSL ES 3.00; `build` prepends the header the current context needs.
class ShaderProgram {
public:
    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(ShaderProgram&& other) noexcept;
    ShaderProgram& operator=(ShaderProgram&& other) noexcept;
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    // Compiles and links; on failure returns false with the driver's log in `error`.
    bool build(std::string_view vertexBody, std::string_view fragmentBody, bool es,
               std::string& error);

    GLuint id() const { return id_; }
    // -1 when the uniform does not exist or was optimised away; GL ignores writes to -1.
    GLint uniform(const char* name) const;

private:
    GLuint id_ = 0;
};

// The version line and default precision that open every shader of this renderer.
std::string shaderHeader(bool es);

} // namespace tw::render
