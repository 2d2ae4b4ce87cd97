#pragma once
// Geometry of the user interface: screen rectangles, canvas scaling and anchored layout.
//
// Screen space is pixels with the origin at the bottom-left corner and y up (as Input.h
// says). Canvas units are pixels of the 1280 x 720 reference screen; a canvas maps them to
// the real screen by one uniform factor. Each element has its own coordinates with the
// origin at its pivot, so scaling an element scales it about its pivot.

#include "platform/core/Math.h"

namespace fg {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr Rect() = default;
    constexpr Rect(float ax, float ay, float w, float h) : x(ax), y(ay), width(w), height(h) {}
    constexpr bool operator==(const Rect&) const = default;

    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    constexpr bool empty() const { return !(width > 0 && height > 0); }
    /// Inclusive at the low edges, exclusive at the high ones, so two elements that share
    /// an edge never both take a tap on it.
    constexpr bool contains(Vec2 p) const {
        return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
    }
};

/// Where an element sits in its parent, in canvas units.
struct RectLayout {
    /// Corners of the anchor box as fractions of the parent's rectangle.
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    /// The element's own reference point, as a fraction of its size.
    Vec2 pivot{0.5f, 0.5f};
    /// The pivot's offset from its point in the anchor box.
    Vec2 anchoredPosition;
    /// The element's size minus the anchor box's size.
    Vec2 sizeDelta{100, 100};
};

/// Maps an element's own coordinates to screen pixels: a scale per axis, then an offset.
struct UiSpace {
    Vec2 scale{1, 1};
    Vec2 offset;
    constexpr Vec2 apply(Vec2 p) const {
        return {offset.x + scale.x * p.x, offset.y + scale.y * p.y};
    }
    /// The screen rectangle of a rectangle in these coordinates (flips are undone).
    Rect apply(const Rect& r) const;
};

/// An element after layout: its rectangle in its own coordinates and the map to the screen.
struct LaidOut {
    Rect local;
    UiSpace space;
    Rect screen() const { return space.apply(local); }
};

/// Factor from canvas units to screen pixels: the width ratio and the height ratio blended
/// geometrically, `match` 0 following the width, 1 the height, 0.5 halfway (so a screen of
/// twice the reference width and the same height scales by about 1.41). Invalid sizes give 1.
float canvasScaleFactor(float screenWidth, float screenHeight, float referenceWidth,
                        float referenceHeight, float match);

/// A canvas covering the whole screen, in canvas units.
LaidOut layoutCanvas(float screenWidth, float screenHeight, float scaleFactor);

/// An element placed in its laid-out parent; `localScale` scales it about its pivot.
LaidOut layoutChild(const LaidOut& parent, const RectLayout& layout, Vec2 localScale = {1, 1});

}  // namespace fg
