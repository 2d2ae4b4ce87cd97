/*
 * Each stage is compiled by itself, then both are linked into a fresh program that replaces the
 * held one only on success. The GL context must be current for build(), and a failure frees
 * whatever that attempt created.
 */
#include "render/Shader.h"

namespace fg {

namespace {

GLuint compile(GLenum kind, const char* source, bool es, std::string* err) {
    const char* header = es ? "#version 300 es\nprecision highp float;\n" : "#version 330 core\n";
    // The header goes first because GLSL wants the version line ahead of everything but blanks and
    // comments.
    const char* parts[2] = {header, source};
    GLuint s = gl::CreateShader(kind);
    gl::ShaderSource(s, 2, parts, nullptr);
    gl::CompileShader(s);
    GLint ok = 0;
    gl::GetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        gl::GetShaderInfoLog(s, sizeof log, nullptr, log);
        if (err) {
            *err = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                   " shader does not compile: " + log;
        }
        gl::DeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

ShaderProgram::~ShaderProgram() {
    // Without loaded GL functions there is nothing to call, so the name is simply dropped.
    if (program_ && gl::loaded()) {
        gl::DeleteProgram(program_);
    }
}

bool ShaderProgram::build(const char* vertexSource, const char* fragmentSource,
                          const std::vector<std::pair<unsigned, const char*>>& attributes, bool es,
                          std::string* err) {
    GLuint vs = compile(GL_VERTEX_SHADER, vertexSource, es, err);
    if (!vs) {
        return false;
    }
    GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentSource, es, err);
    if (!fs) {
        gl::DeleteShader(vs);
        return false;
    }
    GLuint p = gl::CreateProgram();
    gl::AttachShader(p, vs);
    gl::AttachShader(p, fs);
    // Locations bound here take effect at the next link, so this has to come before it.
    for (const auto& [loc, name] : attributes) {
        gl::BindAttribLocation(p, loc, name);
    }
    gl::LinkProgram(p);
    gl::DeleteShader(vs);
    gl::DeleteShader(fs);
    GLint ok = 0;
    gl::GetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        gl::GetProgramInfoLog(p, sizeof log, nullptr, log);
        if (err) {
            *err = std::string("shader program does not link: ") + log;
        }
        gl::DeleteProgram(p);
        return false;
    }
    // Replaced only now, so a failed rebuild leaves the earlier program usable. Uniform locations
    // fetched from the old one must be looked up again.
    if (program_) {
        gl::DeleteProgram(program_);
    }
    program_ = p;
    return true;
}

}  // namespace fg
