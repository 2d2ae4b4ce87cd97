#pragma once
// Where the ads service puts its views on the screen. On a phone each banner is a view of
// its own above the game, so it both covers and takes the taps of what lies beneath it;
// the game's screens are laid out around these rectangles.
//
// Sizes are a phone's: a standard banner is 320 x 50 density-independent units, the medium
// rectangle 300 x 250, and a screen 720 pixels high counts as density 1.5 (smaller screens
// scale down with their shorter side). Rectangles are in screen pixels, origin bottom-left.

#include <string_view>

#include "platform/ui/UiLayout.h"

namespace fg {

/// The rectangle of the banner of `slot` ("topleft", "topright", "topcentre",
/// "bottomleft", "bottomright", "bottomcentre", "medium"); empty for another name. The
/// medium rectangle shares the bottom-left corner with the bottom-left banner.
Rect bannerPlacement(std::string_view slot, int screenWidth, int screenHeight);

/// The close button of a full-screen ad (top-right corner).
Rect adCloseButtonPlacement(int screenWidth, int screenHeight);

}  // namespace fg
