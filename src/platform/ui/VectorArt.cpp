/*
 * Rasterises shapes into a float buffer and converts it to 8-bit pixels at the end. Each shape
 * supplies a bounding box and a signed distance function to paint(), which turns distance into
 * edge coverage and blends the colour over the buffer. Later shapes therefore cover earlier ones,
 * and the order of calls matters. The buffer holds premultiplied colour; pixel() divides the alpha
 * out again, and sprite() reads through it.
 */
#include "platform/ui/VectorArt.h"

#include <algorithm>
#include <cmath>

namespace fg {

namespace {

float segmentDistance(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 ab = b - a;
    const Vec2 ap = p - a;
    const float len2 = ab.x * ab.x + ab.y * ab.y;
    // A segment of zero length counts as the point a, which also avoids dividing by zero.
    const float t = len2 > 0 ? clampf((ap.x * ab.x + ap.y * ab.y) / len2, 0, 1) : 0;
    const Vec2 d = ap - ab * t;
    return std::sqrt(d.x * d.x + d.y * d.y);
}

float length(Vec2 v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}

}  // namespace

// Sizes below 1 become 1, so unit_ is never zero. A 200 x 100 picture puts the square's left edge
// at pixel 50; a 100 x 200 one puts it at -50, so the square's sides are cut off. The buffer is
// sized from width_ and height_, which must stay declared before it.
VectorArt::VectorArt(int width, int height)
    : width_(std::max(1, width)),
      height_(std::max(1, height)),
      unit_(static_cast<float>(std::max(1, height))),
      originX_((static_cast<float>(std::max(1, width)) - static_cast<float>(std::max(1, height))) *
               0.5f),
      rgba_(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 0.0f) {}

template <class Distance>
void VectorArt::paint(Vec2 lo, Vec2 hi, Color c, Distance&& distance) {
    // One pixel of smoothing at the edge.
    const float soft = 1.0f / unit_;
    // The box is widened by the soft edge and clipped to the picture; a shape wholly outside
    // leaves an empty range, so the loops do nothing.
    const int x0 = std::max(0, static_cast<int>(std::floor(originX_ + (lo.x - soft) * unit_)));
    const int x1 =
        std::min(width_ - 1, static_cast<int>(std::ceil(originX_ + (hi.x + soft) * unit_)));
    const int y0 = std::max(0, static_cast<int>(std::floor((lo.y - soft) * unit_)));
    const int y1 = std::min(height_ - 1, static_cast<int>(std::ceil((hi.y + soft) * unit_)));
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const Vec2 p{(static_cast<float>(x) + 0.5f - originX_) / unit_,
                         (static_cast<float>(y) + 0.5f) / unit_};
            // Distance is converted to pixels: half a pixel inside gives full cover, exactly on
            // the edge 0.5, half a pixel outside none.
            const float cover = clampf(0.5f - distance(p) * unit_, 0, 1) * c.a;
            if (cover <= 0) {
                continue;
            }
            float* px = &rgba_[(static_cast<size_t>(y) * static_cast<size_t>(width_) +
                                static_cast<size_t>(x)) *
                               4];
            // Over what is there, premultiplied.
            px[0] = c.r * cover + px[0] * (1 - cover);
            px[1] = c.g * cover + px[1] * (1 - cover);
            px[2] = c.b * cover + px[2] * (1 - cover);
            // Alpha builds up without passing 1: cover 0.5 over alpha 0.5 gives 0.75.
            px[3] = cover + px[3] * (1 - cover);
        }
    }
}

void VectorArt::circle(Vec2 centre, float radius, Color c) {
    paint(centre - Vec2{radius, radius}, centre + Vec2{radius, radius}, c,
          [=](Vec2 p) { return length(p - centre) - radius; });
}

void VectorArt::ring(Vec2 centre, float radius, float width, Color c) {
    // The stroke straddles the radius: radius 0.4 and width 0.1 fill from 0.35 to 0.45.
    const float outer = radius + width * 0.5f;
    paint(centre - Vec2{outer, outer}, centre + Vec2{outer, outer}, c,
          [=](Vec2 p) { return std::fabs(length(p - centre) - radius) - width * 0.5f; });
}

void VectorArt::roundRect(Vec2 min, Vec2 max, float radius, Color c) {
    const Vec2 centre = (min + max) * 0.5f;
    const Vec2 half = (max - min) * 0.5f;
    // A radius above half the shorter side would make the inner box below negative, so it stops
    // there, giving a pill or a circle.
    radius = clampf(radius, 0, std::min(half.x, half.y));
    paint(min, max, c, [=](Vec2 p) {
        // Symmetry folds the point into one quadrant, and q is its offset from that corner's
        // centre. Beyond the centre on both axes the distance is round; elsewhere the nearer
        // straight side decides.
        const Vec2 q{std::fabs(p.x - centre.x) - (half.x - radius),
                     std::fabs(p.y - centre.y) - (half.y - radius)};
        const Vec2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
        return length(outside) + std::min(std::max(q.x, q.y), 0.0f) - radius;
    });
}

void VectorArt::polygon(const std::vector<Vec2>& pts, Color c) {
    if (pts.size() < 3) {
        return;
    }
    Vec2 lo = pts[0], hi = pts[0];
    for (Vec2 p : pts) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    // Holding the points by reference is enough because paint() finishes with the function before
    // it returns.
    paint(lo, hi, c, [&pts](Vec2 p) {
        float d = 1e9f;
        bool inside = false;
        // j starts at the last point, so the closing edge is included and callers need not repeat
        // the first point.
        for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
            const Vec2 a = pts[i], b = pts[j];
            d = std::min(d, segmentDistance(p, a, b));
            // Counts the edges crossed by a ray towards +x; an odd count means inside. The strict
            // comparison on both ends counts a shared vertex once and skips horizontal edges,
            // which would divide by zero.
            if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) {
                inside = !inside;
            }
        }
        return inside ? -d : d;
    });
}

void VectorArt::line(Vec2 a, Vec2 b, float width, Color c) {
    const float r = width * 0.5f;
    const Vec2 lo{std::min(a.x, b.x) - r, std::min(a.y, b.y) - r};
    const Vec2 hi{std::max(a.x, b.x) + r, std::max(a.y, b.y) + r};
    paint(lo, hi, c, [=](Vec2 p) { return segmentDistance(p, a, b) - r; });
}

void VectorArt::arc(Vec2 centre, float radius, float from, float to, float width, Color c) {
    // Angles are not wrapped: an arc across +x is given as -10 to 10, while 350 to 10 is swapped
    // into the 340 degrees from 10 to 350.
    if (to < from) {
        std::swap(from, to);
    }
    const float outer = radius + width * 0.5f;
    const float mid = (from + to) * 0.5f * kDeg2Rad;
    const float halfSpan = (to - from) * 0.5f * kDeg2Rad;
    const Vec2 endA = centre + Vec2{std::cos(from * kDeg2Rad), std::sin(from * kDeg2Rad)} * radius;
    const Vec2 endB = centre + Vec2{std::cos(to * kDeg2Rad), std::sin(to * kDeg2Rad)} * radius;
    paint(centre - Vec2{outer, outer}, centre + Vec2{outer, outer}, c, [=](Vec2 p) {
        const Vec2 d = p - centre;
        // The angle of p from the middle of the arc, in -pi .. pi.
        float a = std::atan2(d.y, d.x) - mid;
        // Brings the difference back into one turn: with the middle at 170 degrees, a point at
        // -170 differs by -340, which becomes 20.
        a = std::atan2(std::sin(a), std::cos(a));
        if (std::fabs(a) <= halfSpan) {
            return std::fabs(length(d) - radius) - width * 0.5f;
        }
        // Past the ends: round caps.
        return std::min(length(p - endA), length(p - endB)) - width * 0.5f;
    });
}

Color VectorArt::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return Color::clear();
    }
    const float* px =
        &rgba_[(static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4];
    const float a = px[3];
    // Undoes the premultiplication; untouched pixels have no alpha to divide by and come back
    // clear.
    return a > 0 ? Color{px[0] / a, px[1] / a, px[2] / a, a} : Color::clear();
}

Sprite VectorArt::sprite(const std::string& name) const {
    std::vector<uint8_t> out(rgba_.size());
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            const Color c = pixel(x, y);
            const size_t i =
                (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
            // Bytes are RGBA with straight alpha, rounded to nearest: 0.5 becomes 128. The clamp
            // keeps values beyond 0 to 1 from wrapping in the byte.
            out[i] = static_cast<uint8_t>(std::lround(clampf(c.r, 0, 1) * 255));
            out[i + 1] = static_cast<uint8_t>(std::lround(clampf(c.g, 0, 1) * 255));
            out[i + 2] = static_cast<uint8_t>(std::lround(clampf(c.b, 0, 1) * 255));
            out[i + 3] = static_cast<uint8_t>(std::lround(clampf(c.a, 0, 1) * 255));
        }
    }
    return Sprite::fromPixels(name, width_, height_, std::move(out));
}

}  // namespace fg
