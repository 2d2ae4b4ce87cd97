#pragma once
// A linked GPU program. Sources are written once in the common subset of GLSL 3.30 and
// GLSL ES 3.00; the version line is put in front for the context at hand.

#include <string>
#include <utility>
#include <vector>

#include "render/Gl.h"

namespace fg {

class ShaderProgram {
public:
    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    /// Compiles and links; attributes get the given locations. False with the compiler's
    /// message in `err`.
    bool build(const char* vertexSource, const char* fragmentSource,
               const std::vector<std::pair<unsigned, const char*>>& attributes, bool es,
               std::string* err);
    void use() const { gl::UseProgram(program_); }
    GLint uniform(const char* name) const { return gl::GetUniformLocation(program_, name); }
    GLuint id() const { return program_; }

private:
    GLuint program_ = 0;
};

}  // namespace fg
