#include "render/AdOverlay.h"

#include <algorithm>
#include <cmath>

namespace fg {

namespace {

float density(int width, int height) {
    // Phones lay ads out in density-independent units; 720 px high is a 1.5 screen.
    return 1.5f *
           std::min(static_cast<float>(width) / 1280.0f, static_cast<float>(height) / 720.0f);
}

int px(float v) {
    return static_cast<int>(std::lround(v));
}

}  // namespace

PixelRect bannerRect(BannerSlot slot, int width, int height) {
    float d = density(width, height);
    bool medium = slot == BannerSlot::Medium;
    int w = std::min(width, px((medium ? 300.0f : 320.0f) * d));
    int h = std::min(height, px((medium ? 250.0f : 50.0f) * d));
    int left = 0, centre = (width - w) / 2, right = width - w;
    int bottom = 0, top = height - h;
    switch (slot) {
        case BannerSlot::TopLeft:
            return {left, top, w, h};
        case BannerSlot::TopRight:
            return {right, top, w, h};
        case BannerSlot::TopCentre:
            return {centre, top, w, h};
        case BannerSlot::BottomLeft:
            return {left, bottom, w, h};
        case BannerSlot::BottomRight:
            return {right, bottom, w, h};
        case BannerSlot::BottomCentre:
            return {centre, bottom, w, h};
        case BannerSlot::Medium:
            break;
    }
    return {centre, std::max(0, height / 4 - h / 2), w, h};
}

PixelRect adCloseRect(int width, int height) {
    int s = std::max(16, px(40.0f * density(width, height)));
    int margin = s / 3;
    return {width - s - margin, height - s - margin, s, s};
}

std::string bannerLabel(BannerSlot slot) {
    switch (slot) {
        case BannerSlot::TopLeft:
            return "top-left banner";
        case BannerSlot::TopRight:
            return "top-right banner";
        case BannerSlot::TopCentre:
            return "top centre banner";
        case BannerSlot::BottomLeft:
            return "bottom-left banner";
        case BannerSlot::BottomRight:
            return "bottom-right banner";
        case BannerSlot::BottomCentre:
            return "bottom centre banner";
        case BannerSlot::Medium:
            break;
    }
    return "medium rectangle";
}

}  // namespace fg
