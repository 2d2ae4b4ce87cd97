#pragma once
// Readable and writable 2D textures: RGBA8 pixels kept in memory with a chain of mip
// levels. Game code reads and writes pixels (the plough darkens the field texture) and then
// calls apply(); the renderer sees the new version and uploads the texture again.
//
// A generated texture (noise, a painted skin) makes its pixels the first time anyone looks
// at them or draws it, so a scene built headless, or a skin never shown, costs nothing.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace fg {

/// One pixel as stored: 8 bits per channel.
struct Color32 {
    uint8_t r = 0, g = 0, b = 0, a = 255;
    constexpr bool operator==(const Color32&) const = default;
};

/// Rounds a colour to 8 bits per channel (clamped to 0..1 first).
Color32 toColor32(Color c);
Color toColor(Color32 c);

/// What a pixel coordinate outside the texture reads and writes.
enum class WrapMode { Repeat, Clamp };
enum class FilterMode { Point, Bilinear, Trilinear };

class Texture2D {
public:
    /// A texture of `width` x `height` opaque black pixels; with `mipChain` it carries mip
    /// levels down to 1 x 1.
    Texture2D(int width, int height, bool mipChain = true);
    Texture2D(const Texture2D& other);
    Texture2D& operator=(const Texture2D& other);

    std::string name;
    WrapMode wrapMode = WrapMode::Repeat;
    FilterMode filterMode = FilterMode::Trilinear;

    int width() const { return width_; }
    int height() const { return height_; }
    int mipmapCount() const { return mipCount_; }
    /// Size of a mip level (halved per level, at least 1); 0 for a level that does not exist.
    int mipWidth(int level) const;
    int mipHeight(int level) const;

    /// The pixel at (x, y) of a mip level (origin at the bottom-left, as texture
    /// coordinates); coordinates outside follow the wrap mode. Black for a missing level.
    Color getPixel(int x, int y, int level = 0) const;
    void setPixel(int x, int y, Color c, int level = 0);
    /// All pixels of a level, row by row from the bottom; empty for a missing level.
    std::vector<Color> getPixels(int level = 0) const;
    /// Replaces all pixels of a level; false (and nothing changes) when the count does not
    /// match the level's size.
    bool setPixels(const std::vector<Color>& pixels, int level = 0);
    Color32 getPixel32(int x, int y, int level = 0) const;
    void setPixel32(int x, int y, Color32 c, int level = 0);
    /// Raw RGBA8 bytes of a level (for the graphics device); nullptr for a missing level.
    const uint8_t* data(int level = 0) const;
    /// The same bytes for writing in place (whole-level passes); the level counts as
    /// changed. nullptr for a missing level.
    uint8_t* mutableData(int level = 0);

    /// Makes pixel changes visible: with `updateMipmaps` levels 1 and up are recomputed from
    /// level 0 (each texel the average of the 2 x 2 block above it); the version goes up so
    /// the renderer uploads the texture again. Only what changed since the last rebuild is
    /// recomputed: a single texel costs a texel per level.
    void apply(bool updateMipmaps = true);
    /// Bumped by every apply(); the renderer re-uploads when it differs from what it sent.
    uint64_t version() const { return version_; }
    /// An identity that no other texture of the process ever has (copies get a new one).
    uint64_t uid() const { return uid_; }

    // --- generated textures --------------------------------------------------------------
    static std::shared_ptr<Texture2D> solid(int width, int height, Color c);
    /// Squares of `cell` pixels alternating between `a` (at the origin) and `b`.
    static std::shared_ptr<Texture2D> checker(int width, int height, Color a, Color b, int cell);
    /// `base` with a repeatable value noise of strength `amount` (0..1) laid over it, for
    /// ground, grass and bark that should not look flat.
    static std::shared_ptr<Texture2D> noise(int width, int height, Color base, float amount,
                                            uint32_t seed);
    /// A texture with a mip chain whose pixels `paint` makes, on opaque black, the first time
    /// they are read, written or drawn; the mip levels follow from what it painted.
    static std::shared_ptr<Texture2D> painted(int width, int height,
                                              std::function<void(Texture2D&)> paint);
    /// Whether the pixels exist yet (a painted texture nobody has looked at has none).
    bool pixelsMade() const { return !paint_; }

    /// Paints `base` with value noise of strength `amount` over level 0 (mips untouched).
    void paintNoise(Color base, float amount, uint32_t seed);

private:
    struct Deferred {};
    Texture2D(Deferred, int width, int height, std::function<void(Texture2D&)> paint);
    size_t index(int x, int y, int level) const;
    void generateMips();
    /// Level `level` from the one above it, over texels [x0, x1) x [y0, y1) of `level`.
    void downsample(int level, int x0, int y0, int x1, int y1);
    void touch(int level, int x, int y);
    void touchAll(int level);
    /// Makes the pixels of a painted texture that has none yet.
    void makePixels() const {
        if (paint_) {
            paintNow();
        }
    }
    void paintNow() const;
    void allocate() const;

    int width_ = 0;
    int height_ = 0;
    int mipCount_ = 1;
    mutable std::vector<std::vector<uint8_t>> levels_;
    // Set while the pixels are still to be painted; shared by copies, which paint their own.
    mutable std::shared_ptr<const std::function<void(Texture2D&)>> paint_;
    uint64_t version_ = 1;
    uint64_t uid_ = 0;
    // Texels of level 0 changed since the mip levels were last rebuilt, as a rectangle
    // [x0, x1) x [y0, y1); a write to a mip level itself means all of them are rebuilt.
    int dirtyX0_ = 0, dirtyY0_ = 0, dirtyX1_ = 0, dirtyY1_ = 0;
    bool mipsTouched_ = false;
};

}  // namespace fg
