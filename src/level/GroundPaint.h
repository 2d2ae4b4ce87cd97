#pragma once
// The plough's marks on a field's texture: the darkening pass over whole mip levels and the
// black texel under the plough.

#include <cstdint>

#include "platform/core/Math.h"

namespace fg {

class Texture2D;

namespace paint {

/// Levels the darkening pass may touch: it has a colour for levels 0, 1 and 2 only.
inline constexpr int kDarkenLevels = 3;

/// One darkening of a whole mip level: every pixel moves a third of the way (0.33) to
/// opaque black, per channel, alpha towards 1. A level the texture lacks is left alone.
void darkenLevel(Texture2D& texture, int level);
/// The darkening of one 8-bit channel value; `alpha` for the alpha channel.
uint8_t darkened(uint8_t value, bool alpha);

/// The texel of level 0 under texture coordinate `uv`: u x width and v x height, truncated
/// toward zero. A coordinate of exactly 1 names the column (or row) past the last one; the
/// texture's wrap mode then repeats or clamps it.
void texelAt(const Texture2D& texture, Vec2 uv, int& x, int& y);

/// One frame of the plough's painting: the darkening pass over levels 0 to
/// `mipmapCount` - 1 (levels the texture lacks, and levels 3 and up, which have no colour,
/// are skipped), the texel under `uv` set to opaque black, then the texture applied with its
/// mip levels rebuilt.
void paintFrame(Texture2D& texture, Vec2 uv, int mipmapCount);

}  // namespace paint
}  // namespace fg
