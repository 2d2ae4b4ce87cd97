#pragma once
// Pictures drawn in code as shapes, for icons and logos: filled circles and rings, rounded
// rectangles, polygons, thick lines and arcs, each painted over what is there with smooth
// edges. Shapes are placed on a square of side 1 (origin bottom-left, y up) whatever the
// picture's size in pixels, so an icon is drawn once and made at any resolution.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/ui/Ui.h"

namespace fg {

class VectorArt {
public:
    /// A clear picture of `width` x `height` pixels; the unit square spans its height and
    /// is centred across its width.
    VectorArt(int width, int height);

    void circle(Vec2 centre, float radius, Color c);
    void ring(Vec2 centre, float radius, float width, Color c);
    void roundRect(Vec2 min, Vec2 max, float radius, Color c);
    /// A filled polygon (any simple outline, either way round).
    void polygon(const std::vector<Vec2>& points, Color c);
    /// A stroke from `a` to `b` of `width` with round ends.
    void line(Vec2 a, Vec2 b, float width, Color c);
    /// Part of a ring from angle `from` to `to` (degrees, counter-clockwise from +x).
    void arc(Vec2 centre, float radius, float from, float to, float width, Color c);

    int width() const { return width_; }
    int height() const { return height_; }
    /// The colour at pixel (x, y), rows from the bottom.
    Color pixel(int x, int y) const;
    /// The picture as a sprite the UI can show.
    Sprite sprite(const std::string& name) const;

private:
    /// Paints every pixel whose centre lies within the shape: `distance` gives the signed
    /// distance (units of the square, negative inside) of a point, `lo`..`hi` bounds it.
    template <class Distance>
    void paint(Vec2 lo, Vec2 hi, Color c, Distance&& distance);

    int width_;
    int height_;
    float unit_;               // pixels per unit of the square
    float originX_;            // pixel x of the square's left edge
    std::vector<float> rgba_;  // premultiplied, rows from the bottom
};

}  // namespace fg
