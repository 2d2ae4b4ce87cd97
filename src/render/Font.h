#pragma once
// Text for the UI: a TrueType font baked once into a glyph atlas (the glyphs' coverage, one
// byte a texel, which the renderer sends as a one-channel texture), and the layout of a string into
// glyph quads inside a rectangle. When the font cannot be read, every character lays out as a box,
// so screens still show where their text is.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/ui/Ui.h"
#include "platform/ui/UiLayout.h"

namespace fg {

/// One baked character; offsets from the pen on the baseline in bake pixels, y up.
struct Glyph {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    float advance = 0;
};

/// The glyphs' coverage, 0 .. 255 a texel, rows from the bottom as texture coordinates run,
/// with mip levels down to 1 x 1 (each texel the rounded mean of the 2 x 2 above it).
struct GlyphAtlas {
    int width = 0;
    int height = 0;
    std::vector<std::vector<uint8_t>> levels;
    int levelWidth(int level) const;
    int levelHeight(int level) const;
    /// Coverage at (x, y) of a level; 0 outside it.
    uint8_t coverage(int x, int y, int level = 0) const;
};

class Font {
public:
    static constexpr const char* kDefaultPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    /// Height the glyphs are baked at; drawn sizes scale from it (mip levels keep small
    /// text smooth).
    static constexpr float kBakeSize = 48;

    Font();
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    /// Reads and bakes the font; false with the reason in `err` (the font then draws boxes).
    bool load(const std::string& path, std::string* err);
    bool loaded() const { return loaded_; }

    /// The baked glyph of a character, or nullptr (drawn as a box).
    const Glyph* glyph(uint32_t codepoint) const;
    /// Horizontal adjustment between two characters, in bake pixels.
    float kerning(uint32_t a, uint32_t b) const;
    /// Distances above and below the baseline and between baselines, in bake pixels.
    float ascent() const { return ascent_; }
    float descent() const { return descent_; }
    float lineHeight() const { return lineHeight_; }
    /// Advance of a character without a glyph.
    float boxAdvance() const { return kBakeSize * 0.6f; }
    /// The atlas; nullptr when the font is not loaded.
    const GlyphAtlas* atlas() const { return loaded_ ? &atlas_ : nullptr; }

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::unordered_map<uint32_t, Glyph> glyphs_;
    GlyphAtlas atlas_;
    float ascent_ = kBakeSize * 0.76f;
    float descent_ = -kBakeSize * 0.24f;
    float lineHeight_ = kBakeSize * 1.16f;
    bool loaded_ = false;
};

/// A character placed on the screen.
struct PlacedGlyph {
    Rect quad;  // screen pixels, origin bottom-left
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    /// No glyph for this character: draw a box outline over `quad`.
    bool box = false;
};

/// Lays out UTF-8 text at `pixelSize` inside `rect`: lines break at '\n' and, where a line
/// is wider than the rectangle, before the word that does not fit. Lines are aligned
/// within the rectangle as `align` says; text taller than the rectangle runs over it.
std::vector<PlacedGlyph> layoutText(const Font& font, std::string_view text, float pixelSize,
                                    const Rect& rect, TextAlignment align);

/// The code points of UTF-8 text; malformed bytes give U+FFFD.
std::vector<uint32_t> decodeUtf8(std::string_view text);

}  // namespace fg
