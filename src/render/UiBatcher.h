#pragma once
// The triangles of the 2D pass, gathered element by element and drawn in as few calls as
// their textures allow: elements that overlap nothing drawn in between them are drawn
// together with others of the same texture, wherever they stand in the canvas, while an
// element over another still comes after it. Flat colours that cover what is under them are
// drawn without blending, which a software renderer pays for per pixel.

#include <cstdint>
#include <vector>

#include "render/SpriteBatch.h"

namespace fg {

class UiBatcher {
public:
    /// The triangles that follow belong to another element.
    void beginElement() { split_ = true; }
    /// Texture of the triangles that follow; 0 for flat colours. A `coverage` texture holds
    /// the glyphs' coverage in its one channel (see SpriteBatch::setTexture).
    void setTexture(GLuint texture, bool coverage = false);
    void triangle(const SpriteVertex& a, const SpriteVertex& b, const SpriteVertex& c);
    /// An axis-aligned rectangle from (x0, y0) to (x1, y1), texture coordinates as
    /// SpriteBatch::rect.
    void rect(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
              Color c);
    /// Draws everything gathered through `batch` with `matrix` and starts afresh; blending
    /// is left on.
    void draw(SpriteBatch& batch, const Mat4& matrix);
    /// Runs of one texture and blending the last draw() took.
    int runs() const { return runs_; }

private:
    struct Op {
        GLuint texture = 0;
        bool coverage = false;
        bool blended = true;
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // round its triangles
        uint32_t first = 0, count = 0;         // vertices
        int depth = 0;
    };
    std::vector<SpriteVertex> vertices_;
    std::vector<Op> ops_;
    std::vector<uint32_t> order_;
    GLuint texture_ = 0;
    bool coverage_ = false;
    bool split_ = true;
    int runs_ = 0;
};

}  // namespace fg
