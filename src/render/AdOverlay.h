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
    /// The medium rectangle, in the middle of the bottom half.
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

/// Where a banner placeholder sits on a screen of `width` x `height` pixels (origin
/// bottom-left): standard banners are 320 x 50 density-independent units, the medium
/// rectangle 300 x 250, with 720 pixels of height counting as density 1.5.
PixelRect bannerRect(BannerSlot slot, int width, int height);
/// The close button of a full-screen ad placeholder (top-right corner), so the ads service
/// can hit-test the same square the player sees.
PixelRect adCloseRect(int width, int height);
/// Short label of a slot, as drawn on its placeholder ("top-left banner").
std::string bannerLabel(BannerSlot slot);

}  // namespace fg
