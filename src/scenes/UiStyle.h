#pragma once
// The one look of the game's screens: the colours of buttons by their role, the cards that
// dialogs sit on, the backdrops behind them, the rounding, light and shadow every piece
// shares, and the sizes of titles and body text.

#include "platform/core/Math.h"

namespace fg::ui::style {

// Buttons by what they do.
inline constexpr Color kGo{0.2f, 0.56f, 0.22f, 1};        // play, next, select, yes
inline constexpr Color kAccent{0.93f, 0.5f, 0.12f, 1};    // buy, videos, free cash
inline constexpr Color kNeutral{0.34f, 0.39f, 0.45f, 1};  // back, close, rate, more
inline constexpr Color kDanger{0.76f, 0.18f, 0.13f, 1};   // exit, quit

// Text.
inline constexpr Color kText{1, 0.97f, 0.9f, 1};
inline constexpr Color kTitle{1, 0.78f, 0.22f, 1};
inline constexpr Color kGold{1, 0.85f, 0.25f, 1};
inline constexpr Color kTextShadow{0, 0, 0, 0.45f};

// Cards and what lies behind them.
inline constexpr Color kCard{0.12f, 0.16f, 0.12f, 0.96f};
inline constexpr Color kCardRim{1, 0.93f, 0.75f, 0.16f};
inline constexpr Color kBackdrop{0, 0, 0, 0.55f};
inline constexpr Color kHudPanel{0.07f, 0.1f, 0.07f, 0.78f};

// Shape.
inline constexpr float kButtonRadius = 16;
inline constexpr float kCardRadius = 22;
inline constexpr float kGradient = 0.4f;
inline constexpr float kButtonShadow = 7;
inline constexpr float kCardShadow = 14;
inline constexpr float kRim = 2;

/// The rim of a button: its own colour, darker.
inline constexpr Color rimOf(Color c) {
    return {c.r * 0.55f, c.g * 0.55f, c.b * 0.55f, 1};
}

}  // namespace fg::ui::style
