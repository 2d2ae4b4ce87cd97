#include "render/UiBatcher.h"

#include <algorithm>

namespace fg {

namespace {

// Beyond this many runs the order is kept as it was gathered: sorting them would cost the
// processor more than the calls it saves.
constexpr size_t kMaxSortedOps = 2000;

bool overlap(float ax0, float ay0, float ax1, float ay1, float bx0, float by0, float bx1,
             float by1) {
    // Touching counts: a pixel on the shared edge may belong to either.
    return ax0 <= bx1 && bx0 <= ax1 && ay0 <= by1 && by0 <= ay1;
}

}  // namespace

void UiBatcher::setTexture(GLuint texture, bool coverage) {
    texture_ = texture;
    coverage_ = coverage && texture != 0;
}

void UiBatcher::triangle(const SpriteVertex& a, const SpriteVertex& b, const SpriteVertex& c) {
    // A flat colour that covers what is under it needs no blending.
    const bool blended = texture_ != 0 || a.a < 1 || b.a < 1 || c.a < 1;
    if (split_ || ops_.empty() || ops_.back().texture != texture_ ||
        ops_.back().blended != blended) {
        Op op;
        op.texture = texture_;
        op.coverage = coverage_;
        op.blended = blended;
        op.x0 = op.y0 = 1e30f;
        op.x1 = op.y1 = -1e30f;
        op.first = static_cast<uint32_t>(vertices_.size());
        ops_.push_back(op);
        split_ = false;
    }
    Op& op = ops_.back();
    for (const SpriteVertex* v : {&a, &b, &c}) {
        vertices_.push_back(*v);
        op.x0 = std::min(op.x0, v->x);
        op.y0 = std::min(op.y0, v->y);
        op.x1 = std::max(op.x1, v->x);
        op.y1 = std::max(op.y1, v->y);
    }
    op.count += 3;
}

void UiBatcher::rect(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
                     Color c) {
    SpriteVertex p00{x0, y0, 0, u0, v0, c.r, c.g, c.b, c.a};
    SpriteVertex p10{x1, y0, 0, u1, v0, c.r, c.g, c.b, c.a};
    SpriteVertex p11{x1, y1, 0, u1, v1, c.r, c.g, c.b, c.a};
    SpriteVertex p01{x0, y1, 0, u0, v1, c.r, c.g, c.b, c.a};
    triangle(p00, p10, p11);
    triangle(p00, p11, p01);
}

void UiBatcher::draw(SpriteBatch& batch, const Mat4& matrix) {
    order_.clear();
    for (uint32_t i = 0; i < ops_.size(); ++i) {
        order_.push_back(i);
    }
    if (ops_.size() <= kMaxSortedOps) {
        // An op comes after every earlier op it overlaps: in the same run when both share a
        // texture and blending (a run keeps the order it was gathered in), else in a later
        // layer. Ops of one layer overlap nothing of another kind in it, so a layer can be
        // drawn run by run.
        for (size_t i = 0; i < ops_.size(); ++i) {
            Op& op = ops_[i];
            for (size_t j = 0; j < i; ++j) {
                const Op& below = ops_[j];
                if (overlap(op.x0, op.y0, op.x1, op.y1, below.x0, below.y0, below.x1, below.y1)) {
                    const bool same = below.texture == op.texture && below.blended == op.blended;
                    op.depth = std::max(op.depth, below.depth + (same ? 0 : 1));
                }
            }
        }
        std::stable_sort(order_.begin(), order_.end(), [&](uint32_t a, uint32_t b) {
            const Op& x = ops_[a];
            const Op& y = ops_[b];
            if (x.depth != y.depth) {
                return x.depth < y.depth;
            }
            if (x.texture != y.texture) {
                return x.texture < y.texture;
            }
            return x.blended < y.blended;
        });
    } else {
        for (Op& op : ops_) {
            op.depth = 0;
        }
    }
    runs_ = 0;
    batch.begin(matrix);
    bool blending = true;
    gl::Enable(GL_BLEND);
    const Op* last = nullptr;
    for (uint32_t i : order_) {
        const Op& op = ops_[i];
        if (!last || last->texture != op.texture || last->blended != op.blended) {
            batch.flush();
            ++runs_;
            if (op.blended != blending) {
                blending = op.blended;
                blending ? gl::Enable(GL_BLEND) : gl::Disable(GL_BLEND);
            }
            batch.setTexture(op.texture, op.coverage);
        }
        for (uint32_t v = op.first; v < op.first + op.count; v += 3) {
            batch.triangle(vertices_[v], vertices_[v + 1], vertices_[v + 2]);
        }
        last = &op;
    }
    batch.flush();
    gl::Enable(GL_BLEND);
    vertices_.clear();
    ops_.clear();
    split_ = true;
}

}  // namespace fg
