/*
 * Triangles pile up in a CPU vector and go out as one buffer upload and one draw call when the
 * matrix or texture changes or flush() is called. After a successful init(), a run is begin(),
 * setTexture(), the shapes and a closing flush(), without which the last triangles stay undrawn.
 * Three programs share one vertex shader and one set of attribute locations, so a single vertex
 * array serves them all. Blending, depth and culling are left as the caller set them.
 */
#include "render/SpriteBatch.h"

#include <cstddef>

namespace fg {

namespace {

const char* kVertex = R"(
in vec3 aPos;
in vec2 aUv;
in vec4 aColor;
uniform mat4 uMatrix;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uMatrix * vec4(aPos, 1.0);
}
)";

const char* kFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 fragColor;
void main() {
    fragColor = vColor * texture(uTex, vUv);
}
)";

const char* kFlatFragment = R"(
in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = vColor;
}
)";

// The texture's red channel scales only the alpha; the colour comes from the vertex alone.
const char* kCoverageFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 fragColor;
void main() {
    fragColor = vec4(vColor.rgb, vColor.a * texture(uTex, vUv).r);
}
)";

}  // namespace

SpriteBatch::~SpriteBatch() {
    if (vao_ && gl::loaded()) {
        gl::DeleteVertexArrays(1, &vao_);
        gl::DeleteBuffers(1, &buffer_);
    }
}

bool SpriteBatch::init(bool es, std::string* err) {
    if (!program_.build(kVertex, kFragment, {{0, "aPos"}, {1, "aUv"}, {2, "aColor"}}, es, err)) {
        return false;
    }
    if (!flat_.build(kVertex, kFlatFragment, {{0, "aPos"}, {1, "aUv"}, {2, "aColor"}}, es, err)) {
        return false;
    }
    matrixLoc_ = program_.uniform("uMatrix");
    textureLoc_ = program_.uniform("uTex");
    flatMatrixLoc_ = flat_.uniform("uMatrix");
    if (!coverage_.build(kVertex, kCoverageFragment, {{0, "aPos"}, {1, "aUv"}, {2, "aColor"}}, es,
                         err)) {
        return false;
    }
    coverageMatrixLoc_ = coverage_.uniform("uMatrix");
    coverageTextureLoc_ = coverage_.uniform("uTex");
    gl::GenVertexArrays(1, &vao_);
    gl::GenBuffers(1, &buffer_);
    gl::BindVertexArray(vao_);
    gl::BindBuffer(GL_ARRAY_BUFFER, buffer_);
    // A vertex is nine floats, 36 bytes, with position at byte 0, texture coordinates at 12 and
    // colour at 20.
    const GLsizei stride = sizeof(SpriteVertex);
    gl::EnableVertexAttribArray(0);
    gl::VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<void*>(offsetof(SpriteVertex, x)));
    gl::EnableVertexAttribArray(1);
    gl::VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<void*>(offsetof(SpriteVertex, u)));
    gl::EnableVertexAttribArray(2);
    gl::VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<void*>(offsetof(SpriteVertex, r)));
    gl::BindVertexArray(0);
    return true;
}

// What was gathered belongs to the old matrix, so it is drawn before the change. The texture
// carries over from the previous run.
void SpriteBatch::begin(const Mat4& matrix) {
    flush();
    matrix_ = matrix;
}

void SpriteBatch::setTexture(GLuint texture, bool coverage) {
    // Texture 0 has no coverage to read; dropping the flag keeps (0, true) and (0, false) one
    // state, with no needless flush between them.
    coverage = coverage && texture != 0;
    if (texture != texture_ || coverage != coverageTexture_) {
        flush();
        texture_ = texture;
        coverageTexture_ = coverage;
    }
}

void SpriteBatch::triangle(const SpriteVertex& a, const SpriteVertex& b, const SpriteVertex& c) {
    vertices_.push_back(a);
    vertices_.push_back(b);
    vertices_.push_back(c);
}

void SpriteBatch::rect(float x0, float y0, float x1, float y1, float u0, float v0, float u1,
                       float v1, Color c) {
    SpriteVertex p00{x0, y0, 0, u0, v0, c.r, c.g, c.b, c.a};
    SpriteVertex p10{x1, y0, 0, u1, v0, c.r, c.g, c.b, c.a};
    SpriteVertex p11{x1, y1, 0, u1, v1, c.r, c.g, c.b, c.a};
    SpriteVertex p01{x0, y1, 0, u0, v1, c.r, c.g, c.b, c.a};
    // Both halves share the p00 to p11 diagonal and wind the same way: corners (0, 0) and (10, 20)
    // give (0,0) (10,0) (10,20), then (0,0) (10,20) (0,20).
    triangle(p00, p10, p11);
    triangle(p00, p11, p01);
}

void SpriteBatch::flush() {
    if (vertices_.empty()) {
        return;
    }
    if (texture_) {
        const ShaderProgram& p = coverageTexture_ ? coverage_ : program_;
        // Uniform calls act on the program in use, so it is selected first.
        p.use();
        gl::UniformMatrix4fv(coverageTexture_ ? coverageMatrixLoc_ : matrixLoc_, 1, GL_FALSE,
                             matrix_.m);
        gl::Uniform1i(coverageTexture_ ? coverageTextureLoc_ : textureLoc_, 0);
        gl::ActiveTexture(GL_TEXTURE0);
        gl::BindTexture(GL_TEXTURE_2D, texture_);
    } else {
        flat_.use();
        gl::UniformMatrix4fv(flatMatrixLoc_, 1, GL_FALSE, matrix_.m);
    }
    gl::BindVertexArray(vao_);
    gl::BindBuffer(GL_ARRAY_BUFFER, buffer_);
    // The whole store is replaced at each flush, so the driver need not wait for an earlier draw
    // still reading the old one.
    gl::BufferData(GL_ARRAY_BUFFER,
                   static_cast<GLsizeiptr>(vertices_.size() * sizeof(SpriteVertex)),
                   vertices_.data(), GL_STREAM_DRAW);
    bytesStreamed_ += vertices_.size() * sizeof(SpriteVertex);
    gl::DrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    gl::BindVertexArray(0);
    ++drawCalls_;
    // Emptied so nothing is drawn twice; the vector keeps its capacity for the next run.
    vertices_.clear();
}

}  // namespace fg
