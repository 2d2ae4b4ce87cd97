/*
 * Turns anchors, pivots and scales into rectangles on the screen. The canvas is the root, and each
 * child is computed from its parent's finished LaidOut, so parents have to be laid out before
 * their children. Nothing is kept between calls.
 */
#include "platform/ui/UiLayout.h"

#include <algorithm>
#include <cmath>

namespace fg {

Rect UiSpace::apply(const Rect& r) const {
    Vec2 a = apply(Vec2{r.x, r.y});
    Vec2 b = apply(Vec2{r.xMax(), r.yMax()});
    float x0 = std::min(a.x, b.x);
    float y0 = std::min(a.y, b.y);
    return {x0, y0, std::max(a.x, b.x) - x0, std::max(a.y, b.y) - y0};
}

float canvasScaleFactor(float screenWidth, float screenHeight, float referenceWidth,
                        float referenceHeight, float match) {
    // The test is negated so that a NaN size, which fails every comparison, also gives 1.
    if (!(screenWidth > 0 && screenHeight > 0 && referenceWidth > 0 && referenceHeight > 0)) {
        return 1;
    }
    float m = clampf(match, 0, 1);
    float logWidth = std::log2(screenWidth / referenceWidth);
    float logHeight = std::log2(screenHeight / referenceHeight);
    // Blending logarithms makes opposite ratios cancel: twice the reference width and half its
    // height at match 0.5 give 1 and -1, so the factor is 1.
    return std::exp2(logWidth + (logHeight - logWidth) * m);
}

LaidOut layoutCanvas(float screenWidth, float screenHeight, float scaleFactor) {
    float s = scaleFactor > 0 ? scaleFactor : 1;
    LaidOut out;
    out.local = {0, 0, screenWidth / s, screenHeight / s};
    out.space.scale = {s, s};
    return out;
}

LaidOut layoutChild(const LaidOut& parent, const RectLayout& layout, Vec2 localScale) {
    const Rect& p = parent.local;
    // The anchor box in the parent's coordinates.
    float ax0 = p.x + p.width * layout.anchorMin.x;
    float ay0 = p.y + p.height * layout.anchorMin.y;
    float ax1 = p.x + p.width * layout.anchorMax.x;
    float ay1 = p.y + p.height * layout.anchorMax.y;
    // An element squeezed below nothing is empty rather than turned inside out.
    float w = std::max(0.0f, (ax1 - ax0) + layout.sizeDelta.x);
    float h = std::max(0.0f, (ay1 - ay0) + layout.sizeDelta.y);
    Vec2 pivotInParent{ax0 + (ax1 - ax0) * layout.pivot.x + layout.anchoredPosition.x,
                       ay0 + (ay1 - ay0) * layout.pivot.y + layout.anchoredPosition.y};
    LaidOut out;
    // The origin is the pivot: a width of 100 with pivot 0.25 runs from -25 to 75. Since
    // localScale leaves the offset alone, scaling keeps the pivot in place.
    out.local = {-w * layout.pivot.x, -h * layout.pivot.y, w, h};
    out.space.scale = {parent.space.scale.x * localScale.x, parent.space.scale.y * localScale.y};
    out.space.offset = parent.space.apply(pivotInParent);
    return out;
}

}  // namespace fg
