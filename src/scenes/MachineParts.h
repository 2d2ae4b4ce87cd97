#pragma once
// What every farm machine is built from: the colours they share (tyres, glass, steel, lamps,
// seats), so the tractors, the harvester and the implements read as one fleet, and the
// placed parts their models are made of.

#include "platform/core/Math.h"

namespace fg {
class MeshBuilder;
}

namespace fg::scenes::machine {

inline constexpr Color kDark{0.16f, 0.16f, 0.18f, 1};
inline constexpr Color kGlass{0.55f, 0.7f, 0.8f, 0.35f};
inline constexpr Color kSteel{0.72f, 0.73f, 0.76f, 1};
inline constexpr Color kRubber{0.09f, 0.09f, 0.09f, 1};
inline constexpr Color kLamp{1, 0.96f, 0.82f, 1};
inline constexpr Color kTail{0.85f, 0.08f, 0.05f, 1};
inline constexpr Color kSeat{0.12f, 0.12f, 0.13f, 1};
inline constexpr Color kBeacon{1, 0.55f, 0.05f, 1};

/// A box in material slot `slot` round `centre`, its edges rounded by `bevel` when above 0.
void placedBox(MeshBuilder& b, int slot, Vec3 centre, Vec3 size, float bevel = 0);
/// A box from `a` to `c` of `thickness` square across (a strut, a link arm); nothing where
/// the two ends meet.
void strut(MeshBuilder& b, int slot, Vec3 a, Vec3 c, float thickness);

}  // namespace fg::scenes::machine
