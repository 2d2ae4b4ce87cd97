/*
 * Turns a banner slot into the name, pixel rectangle and label that its placeholder needs.
 * Positions are not worked out here: the slot's name and the screen size go to the placement
 * functions of the ads service, and the result is cut to whole pixels. That keeps the drawn
 * placeholder and the service's own placement on one calculation.
 */
#include "render/AdOverlay.h"

#include "services/AdPlacement.h"

namespace fg {

namespace {

// The casts drop the fraction instead of rounding: 12.9 becomes 12.
PixelRect pixels(const Rect& r) {
    return {static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.width),
            static_cast<int>(r.height)};
}

}  // namespace

// These names are the key passed to bannerPlacement, so they must stay as it spells them. The
// switch has no default: a slot added without a case would come out as "medium".
const char* bannerSlotName(BannerSlot slot) {
    switch (slot) {
        case BannerSlot::TopLeft:
            return "topleft";
        case BannerSlot::TopRight:
            return "topright";
        case BannerSlot::TopCentre:
            return "topcentre";
        case BannerSlot::BottomLeft:
            return "bottomleft";
        case BannerSlot::BottomRight:
            return "bottomright";
        case BannerSlot::BottomCentre:
            return "bottomcentre";
        case BannerSlot::Medium:
            break;
    }
    return "medium";
}

PixelRect bannerRect(BannerSlot slot, int width, int height) {
    return pixels(bannerPlacement(bannerSlotName(slot), width, height));
}

PixelRect adCloseRect(int width, int height) {
    return pixels(adCloseButtonPlacement(width, height));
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
