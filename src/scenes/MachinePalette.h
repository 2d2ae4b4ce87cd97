#pragma once
// The colours every farm machine shares (tyres, glass, steel, lamps, seats), so the tractors,
// the harvester and the implements read as one fleet.

#include "platform/core/Math.h"

namespace fg::scenes::machine {

inline constexpr Color kDark{0.16f, 0.16f, 0.18f, 1};
inline constexpr Color kGlass{0.55f, 0.7f, 0.8f, 0.35f};
inline constexpr Color kSteel{0.72f, 0.73f, 0.76f, 1};
inline constexpr Color kRubber{0.09f, 0.09f, 0.09f, 1};
inline constexpr Color kLamp{1, 0.96f, 0.82f, 1};
inline constexpr Color kTail{0.85f, 0.08f, 0.05f, 1};
inline constexpr Color kSeat{0.12f, 0.12f, 0.13f, 1};
inline constexpr Color kBeacon{1, 0.55f, 0.05f, 1};

}  // namespace fg::scenes::machine
