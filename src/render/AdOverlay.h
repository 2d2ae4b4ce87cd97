#pragma once
// What the renderer needs to know of the ads to draw their placeholders over the game:
// which banner slots are showing and whether a full-screen ad is up. The game's ads service
// implements it; the renderer only asks.

#include <string>

#include "platform/graphics/Camera.h"

namespace fg {

enum class BannerSlot {
    TopLeft,
    TopRight,
    TopCentre,
    BottomLeft,
    BottomRight,
    BottomCentre,
    /// The medium rectangle, in the bottom-left corner.
    Medium,
};
constexpr int kBannerSlotCount = 7;

class AdOverlay {
public:
    virtual ~AdOverlay() = default;
    virtual bool bannerVisible(BannerSlot slot) const = 0;
    virtual bool interstitialShowing() const = 0;
    virtual bool rewardedShowing() const = 0;
    /// Whole seconds left of the rewarded video; 0 once it may be closed.
    virtual int rewardedSecondsLeft() const = 0;
};

/// The ads service's name of a slot ("topleft", ..., "medium").
const char* bannerSlotName(BannerSlot slot);
/// Where a banner placeholder sits on a screen of `width` x `height` pixels (origin
/// bottom-left), as the ads service places its banner (services/AdPlacement.h).
PixelRect bannerRect(BannerSlot slot, int width, int height);
/// The close button of a full-screen ad placeholder (top-right corner), so the ads service
/// can hit-test the same square the player sees.
PixelRect adCloseRect(int width, int height);
/// Short label of a slot, as drawn on its placeholder ("top-left banner").
std::string bannerLabel(BannerSlot slot);

}  // namespace fg
