#pragma once
// Coloured, textured triangles gathered on the CPU and drawn in as few calls as the
// textures allow: the UI, the ad placeholders and the particles go through it. Texture 0
// draws flat colours with a program that reads no texture (on a software renderer the
// texture fetch is most of the cost of a panel).

#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Matrix.h"
#include "render/Gl.h"
#include "render/Shader.h"

namespace fg {

struct SpriteVertex {
    float x, y, z;
    float u, v;
    float r, g, b, a;
};

class SpriteBatch {
public:
    SpriteBatch() = default;
    ~SpriteBatch();
    SpriteBatch(const SpriteBatch&) = delete;
    SpriteBatch& operator=(const SpriteBatch&) = delete;

    bool init(bool es, std::string* err);
    /// Starts a run of drawing with `matrix` (pixels or world to clip space).
    void begin(const Mat4& matrix);
    /// Switches texture (0: flat colour), drawing what was gathered with the previous one.
    /// A `coverage` texture has one channel, the glyphs' coverage: it scales the alpha of
    /// the vertex colour.
    void setTexture(GLuint texture, bool coverage = false);
    void triangle(const SpriteVertex& a, const SpriteVertex& b, const SpriteVertex& c);
    /// An axis-aligned rectangle from (x0, y0) to (x1, y1) with texture coordinates
    /// (u0, v0) at the first corner and (u1, v1) at the second.
    void rect(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
              Color c);
    /// Draws what has been gathered.
    void flush();
    int drawCalls() const { return drawCalls_; }
    /// Bytes of vertices sent since the last resetStats().
    uint64_t bytesStreamed() const { return bytesStreamed_; }
    void resetStats() {
        drawCalls_ = 0;
        bytesStreamed_ = 0;
    }

private:
    ShaderProgram program_;
    ShaderProgram flat_;
    ShaderProgram coverage_;
    GLint coverageMatrixLoc_ = -1;
    GLint coverageTextureLoc_ = -1;
    bool coverageTexture_ = false;
    GLint matrixLoc_ = -1;
    GLint textureLoc_ = -1;
    GLint flatMatrixLoc_ = -1;
    GLuint vao_ = 0;
    GLuint buffer_ = 0;
    GLuint texture_ = 0;
    Mat4 matrix_;
    std::vector<SpriteVertex> vertices_;
    int drawCalls_ = 0;
    uint64_t bytesStreamed_ = 0;
};

}  // namespace fg
