/*
 * Works out in whole pixels where a banner or an ad's close button sits, scaling phone sizes by
 * the tighter of the two screen ratios. At 1280 x 720 the density is 1.5, so a standard banner is
 * 480 x 75 and the medium rectangle 450 x 375. An unknown slot or an empty screen gives an empty
 * rectangle.
 */
#include "services/AdPlacement.h"

#include <algorithm>
#include <cmath>

namespace fg {

namespace {

float density(int width, int height) {
    return 1.5f *
           std::min(static_cast<float>(width) / 1280.0f, static_cast<float>(height) / 720.0f);
}

float px(float v) {
    return static_cast<float>(std::lround(v));
}

}  // namespace

Rect bannerPlacement(std::string_view slot, int screenWidth, int screenHeight) {
    if (screenWidth <= 0 || screenHeight <= 0) {
        return {};
    }
    const float sw = static_cast<float>(screenWidth);
    const float sh = static_cast<float>(screenHeight);
    const float d = density(screenWidth, screenHeight);
    const bool medium = slot == "medium";
    const float w = std::min(sw, px((medium ? 300.0f : 320.0f) * d));
    const float h = std::min(sh, px((medium ? 250.0f : 50.0f) * d));
    // Floored so an odd leftover still gives a whole pixel; at 1280 wide, (1280 - 480) / 2 = 400.
    const float left = 0, centre = std::floor((sw - w) / 2), right = sw - w;
    const float bottom = 0, top = sh - h;
    if (slot == "topleft") {
        return {left, top, w, h};
    }
    if (slot == "topright") {
        return {right, top, w, h};
    }
    if (slot == "topcentre") {
        return {centre, top, w, h};
    }
    if (slot == "bottomleft" || medium) {
        return {left, bottom, w, h};
    }
    if (slot == "bottomright") {
        return {right, bottom, w, h};
    }
    if (slot == "bottomcentre") {
        return {centre, bottom, w, h};
    }
    return {};
}

Rect adCloseButtonPlacement(int screenWidth, int screenHeight) {
    // At 1280 x 720 this is 60 with a margin of 20, so the corner lands at (1200, 640); tiny
    // screens keep 16 pixels.
    const float s = std::max(16.0f, px(40.0f * density(screenWidth, screenHeight)));
    const float margin = std::floor(s / 3);
    return {static_cast<float>(screenWidth) - s - margin,
            static_cast<float>(screenHeight) - s - margin, s, s};
}

}  // namespace fg
