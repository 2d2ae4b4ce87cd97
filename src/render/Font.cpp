/*
 * Bakes a TrueType font into one coverage atlas with mip levels, and lays out UTF-8 text as quads
 * that point into it. Font::load fills the glyph table, metrics and atlas, all in pixels at the
 * bake size. layoutText then decodes the string, breaks it into lines in those same units, and
 * scales to the wanted size only when it places the quads. Characters without a glyph keep a fixed
 * advance and become boxes, so layout works even when load failed or was not called.
 */
#include "render/Font.h"

#include <stb_rect_pack.h>
#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

namespace fg {

namespace {

// A power of two, so each mip level halves exactly: 1024, 512 and so on down to 1, eleven levels
// in all.
constexpr int kAtlasSize = 1024;
constexpr uint32_t kReplacement = 0xFFFD;

// A run of `count` code points from `first`: {32, 95} covers 32 to 126.
struct Range {
    uint32_t first;
    int count;
};
// Latin text with accents, typographic punctuation, the euro sign, arrows and a tick:
// what menus, prices and captions need.
constexpr Range kRanges[] = {
    {32, 95}, {160, 224}, {0x2010, 24}, {0x20AC, 1}, {0x2190, 4}, {0x2713, 1}, {kReplacement, 1},
};

}  // namespace

// Each level halves the one before, so level 3 of 1024 is 128; the floor of 1 keeps the shorter
// side of an oblong atlas from vanishing.
int GlyphAtlas::levelWidth(int level) const {
    return level < 0 ? 0 : std::max(1, width >> level);
}

int GlyphAtlas::levelHeight(int level) const {
    return level < 0 ? 0 : std::max(1, height >> level);
}

uint8_t GlyphAtlas::coverage(int x, int y, int level) const {
    if (level < 0 || level >= static_cast<int>(levels.size()) || x < 0 || y < 0 ||
        x >= levelWidth(level) || y >= levelHeight(level)) {
        return 0;
    }
    return levels[static_cast<size_t>(level)]
                 [static_cast<size_t>(y) * static_cast<size_t>(levelWidth(level)) +
                  static_cast<size_t>(x)];
}

// `info` keeps pointers into `data`, so the bytes must stay alive and unchanged as long as `info`
// is used; kerning still reads them after the bake.
struct Font::Impl {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    float scale = 1;
};

// Defined here, where Impl is complete, because the unique_ptr member needs the full type to
// destroy it.
Font::Font() = default;
Font::~Font() = default;

// Drops the old glyphs and atlas first, so a failed reload leaves the font drawing boxes, not the
// previous font. `loaded_` turns true only at the very end, once the atlas and glyph table are
// both in place.
bool Font::load(const std::string& path, std::string* err) {
    loaded_ = false;
    glyphs_.clear();
    atlas_ = {};
    // Releases the font data and returns false, so each failing step can simply return its result;
    // `err` may be null.
    auto fail = [&](const std::string& why) {
        if (err) {
            *err = "cannot use the font '" + path + "': " + why + "; text is drawn as boxes";
        }
        impl_.reset();
        return false;
    };
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return fail("the file cannot be read");
    }
    auto impl = std::make_unique<Impl>();
    impl->data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    impl_ = std::move(impl);
    if (impl_->data.empty()) {
        return fail("the file is empty");
    }
    // Index 0 takes the first font when the file is a collection; a negative offset means the data
    // is not recognised as a font.
    int offset = stbtt_GetFontOffsetForIndex(impl_->data.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&impl_->info, impl_->data.data(), offset)) {
        return fail("it is not a TrueType font");
    }
    // The scale makes ascent minus descent equal 48 pixels. `desc` is negative, as it lies below
    // the baseline, so subtracting it in the line height adds its depth.
    impl_->scale = stbtt_ScaleForPixelHeight(&impl_->info, kBakeSize);
    int asc = 0, desc = 0, gap = 0;
    stbtt_GetFontVMetrics(&impl_->info, &asc, &desc, &gap);
    ascent_ = static_cast<float>(asc) * impl_->scale;
    descent_ = static_cast<float>(desc) * impl_->scale;
    lineHeight_ = static_cast<float>(asc - desc + gap) * impl_->scale;

    // Only characters the font really has; the others are drawn as boxes.
    std::vector<int> codepoints;
    for (const Range& r : kRanges) {
        for (int i = 0; i < r.count; ++i) {
            int cp = static_cast<int>(r.first) + i;
            // Index 0 is the font's "missing glyph" entry; baking it would hide the fact that the
            // character needs a box.
            if (stbtt_FindGlyphIndex(&impl_->info, cp) != 0) {
                codepoints.push_back(cp);
            }
        }
    }
    std::vector<unsigned char> bitmap(static_cast<size_t>(kAtlasSize) * kAtlasSize, 0);
    std::vector<stbtt_packedchar> packed(codepoints.size());
    stbtt_pack_context pc;
    // Stride 0 means tightly packed rows. The 4 texels of padding keep neighbours from bleeding
    // into each other when filtered; two mip levels down they are still 1 texel.
    if (!stbtt_PackBegin(&pc, bitmap.data(), kAtlasSize, kAtlasSize, 0, 4, nullptr)) {
        return fail("the glyph atlas cannot be set up");
    }
    stbtt_pack_range range{};
    // A positive size is measured from ascent to descent, as in stbtt_ScaleForPixelHeight, so
    // glyph offsets and line metrics share one scale.
    range.font_size = kBakeSize;
    range.array_of_unicode_codepoints = codepoints.data();
    range.num_chars = static_cast<int>(codepoints.size());
    range.chardata_for_range = packed.data();
    int ok = stbtt_PackFontRanges(&pc, impl_->data.data(), 0, &range, 1);
    // Ends the packing before `ok` is tested, so the context is released on failure too.
    stbtt_PackEnd(&pc);
    if (!ok) {
        return fail("its glyphs do not fit the atlas");
    }

    // The atlas bitmap runs from the top; textures run from the bottom.
    GlyphAtlas atlas;
    atlas.width = atlas.height = kAtlasSize;
    std::vector<uint8_t> top(bitmap.size());
    // Row 0 of the bitmap goes to row 1023, and row 1023 to row 0.
    for (int y = 0; y < kAtlasSize; ++y) {
        std::copy_n(bitmap.begin() + static_cast<std::ptrdiff_t>(y) * kAtlasSize, kAtlasSize,
                    top.begin() + static_cast<std::ptrdiff_t>(kAtlasSize - 1 - y) * kAtlasSize);
    }
    atlas.levels.push_back(std::move(top));
    // Small text reads from the smaller levels.
    for (int l = 1; atlas.levelWidth(l - 1) > 1 || atlas.levelHeight(l - 1) > 1; ++l) {
        // Refers into `levels`, so it holds only until the push_back at the end of this pass,
        // which may move the elements; `dst` is filled before that.
        const std::vector<uint8_t>& src = atlas.levels.back();
        const int sw = atlas.levelWidth(l - 1), sh = atlas.levelHeight(l - 1);
        const int dw = std::max(1, sw / 2), dh = std::max(1, sh / 2);
        std::vector<uint8_t> dst(static_cast<size_t>(dw) * static_cast<size_t>(dh));
        for (int y = 0; y < dh; ++y) {
            for (int x = 0; x < dw; ++x) {
                // The clamp matters where a side has already shrunk to 1: its single row or column
                // is then read twice.
                auto at = [&](int px, int py) {
                    return static_cast<unsigned>(
                        src[static_cast<size_t>(std::min(py, sh - 1)) * static_cast<size_t>(sw) +
                            static_cast<size_t>(std::min(px, sw - 1))]);
                };
                const unsigned sum = at(2 * x, 2 * y) + at(2 * x + 1, 2 * y) +
                                     at(2 * x, 2 * y + 1) + at(2 * x + 1, 2 * y + 1);
                // Adding 2 rounds to the nearest value: one texel of 255 among three zeros gives
                // 257 / 4 = 64, where plain division would give 63.
                dst[static_cast<size_t>(y) * static_cast<size_t>(dw) + static_cast<size_t>(x)] =
                    static_cast<uint8_t>((sum + 2) / 4);
            }
        }
        atlas.levels.push_back(std::move(dst));
    }
    atlas_ = std::move(atlas);

    const float inv = 1.0f / static_cast<float>(kAtlasSize);
    // `packed` holds its results in the order of `codepoints`, so the same index pairs a character
    // with its box.
    for (size_t i = 0; i < codepoints.size(); ++i) {
        const stbtt_packedchar& p = packed[i];
        Glyph g;
        g.x0 = p.xoff;
        g.x1 = p.xoff2;
        g.y0 = -p.yoff2;  // stb measures down from the baseline
        g.y1 = -p.yoff;
        g.u0 = static_cast<float>(p.x0) * inv;
        g.u1 = static_cast<float>(p.x1) * inv;
        // The rows were flipped above, so the box's lower edge, p.y1, gives the smaller v. A box
        // over rows 0 to 48 gets v0 = 1 - 48/1024 = 0.953 and v1 = 1.
        g.v0 = 1.0f - static_cast<float>(p.y1) * inv;
        g.v1 = 1.0f - static_cast<float>(p.y0) * inv;
        g.advance = p.xadvance;
        glyphs_[static_cast<uint32_t>(codepoints[i])] = g;
    }
    loaded_ = true;
    return true;
}

const Glyph* Font::glyph(uint32_t codepoint) const {
    auto it = glyphs_.find(codepoint);
    return it == glyphs_.end() ? nullptr : &it->second;
}

// The font's value is in its own units and is scaled to bake pixels. A pair with a boxed character
// gets 0, since a box has no shape to kern against.
float Font::kerning(uint32_t a, uint32_t b) const {
    if (!loaded_ || !glyph(a) || !glyph(b)) {
        return 0;
    }
    return static_cast<float>(stbtt_GetCodepointKernAdvance(&impl_->info, static_cast<int>(a),
                                                            static_cast<int>(b))) *
           impl_->scale;
}

// Reads one sequence at a time. A bad lead byte, a sequence cut off by the end of the text or a
// wrong continuation byte gives one U+FFFD and skips a single byte, so the characters after the
// damage still come through: C3 41 decodes to U+FFFD and "A".
std::vector<uint32_t> decodeUtf8(std::string_view text) {
    std::vector<uint32_t> out;
    size_t i = 0;
    while (i < text.size()) {
        auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            out.push_back(c);
            ++i;
            continue;
        }
        // The lead byte's top bits tell how many bytes follow: 110 one, 1110 two, 11110 three.
        // Anything else, such as a stray continuation byte, gives -1.
        int extra = (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
        if (extra < 0 || i + static_cast<size_t>(extra) >= text.size()) {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload: 5, 4 or 3 bits for 1, 2 or 3 further bytes. E2
        // 82 AC starts as 0x2, becomes 0x82, then 0x20AC, the euro sign.
        uint32_t cp = c & (0x3Fu >> extra);
        bool good = true;
        for (int k = 1; k <= extra; ++k) {
            auto cc = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            if ((cc & 0xC0) != 0x80) {
                good = false;
                break;
            }
            cp = (cp << 6) | (cc & 0x3Fu);
        }
        if (!good) {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

namespace {

// One laid-out line; `width` is in bake pixels and counts trailing spaces unless the line was
// broken by wrapping.
struct Line {
    std::vector<uint32_t> chars;
    float width = 0;
};

float advanceOf(const Font& font, uint32_t cp) {
    const Glyph* g = font.glyph(cp);
    return g ? g->advance : font.boxAdvance();
}

// Width of chars[from, to), with kerning only between pairs that lie wholly inside the range.
float widthOf(const Font& font, const std::vector<uint32_t>& chars, size_t from, size_t to) {
    float w = 0;
    for (size_t i = from; i < to; ++i) {
        w += advanceOf(font, chars[i]);
        if (i + 1 < to) {
            w += font.kerning(chars[i], chars[i + 1]);
        }
    }
    return w;
}

// Breaks text into lines at newlines and before words that would pass `maxWidth` (in bake
// pixels); a single word wider than the line stays whole on its own line.
std::vector<Line> breakLines(const Font& font, const std::vector<uint32_t>& cps, float maxWidth) {
    // Starting with one empty line keeps lines.back() valid and means the result is never empty,
    // which the block height in layoutText relies on.
    std::vector<Line> lines(1);
    size_t i = 0;
    while (i < cps.size()) {
        if (cps[i] == '\n') {
            lines.emplace_back();
            ++i;
            continue;
        }
        // At a space the word is empty and only the run of spaces is taken; newlines were handled
        // above, so every pass moves `i` forward.
        size_t end = i;
        while (end < cps.size() && cps[end] != ' ' && cps[end] != '\n') {
            ++end;
        }
        // The word with the spaces that follow it.
        size_t spaces = end;
        while (spaces < cps.size() && cps[spaces] == ' ') {
            ++spaces;
        }
        Line& cur = lines.back();
        float wordW = widthOf(font, cps, i, end);
        // Only the word itself must fit, not the spaces after it. With a limit of 100 and 60 used,
        // a word of 40 stays and one of 45 moves down. The check for an empty line stops an
        // overlong word from leaving a blank line before it.
        if (!cur.chars.empty() && cur.width + wordW > maxWidth) {
            // Trailing spaces do not count towards a broken line.
            while (!cur.chars.empty() && cur.chars.back() == ' ') {
                cur.width -= advanceOf(font, ' ');
                cur.chars.pop_back();
            }
            lines.emplace_back();
        }
        // Fetched again because emplace_back may have moved the lines, which would leave `cur`
        // dangling, and because the word belongs on the new last line.
        Line& line = lines.back();
        line.chars.insert(line.chars.end(), cps.begin() + static_cast<std::ptrdiff_t>(i),
                          cps.begin() + static_cast<std::ptrdiff_t>(spaces));
        // Measured afresh over the whole line, so the kerning where the word joins the earlier
        // text is counted.
        line.width = widthOf(font, line.chars, 0, line.chars.size());
        i = spaces;
    }
    return lines;
}

}  // namespace

std::vector<PlacedGlyph> layoutText(const Font& font, std::string_view text, float pixelSize,
                                    const Rect& rect, TextAlignment align) {
    std::vector<PlacedGlyph> out;
    if (pixelSize <= 0 || text.empty()) {
        return out;
    }
    // Converts bake pixels to screen pixels. At size 24 it is 0.5, so a rectangle 200 wide gives a
    // line limit of 400 bake pixels.
    const float k = pixelSize / Font::kBakeSize;
    std::vector<Line> lines = breakLines(font, decodeUtf8(text), rect.width / k);

    int h = 0, v = 0;  // 0 left/upper, 1 centre/middle, 2 right/lower
    switch (align) {
        case TextAlignment::UpperLeft:
            h = 0, v = 0;
            break;
        case TextAlignment::UpperCenter:
            h = 1, v = 0;
            break;
        case TextAlignment::UpperRight:
            h = 2, v = 0;
            break;
        case TextAlignment::MiddleLeft:
            h = 0, v = 1;
            break;
        case TextAlignment::MiddleCenter:
            h = 1, v = 1;
            break;
        case TextAlignment::MiddleRight:
            h = 2, v = 1;
            break;
        case TextAlignment::LowerLeft:
            h = 0, v = 2;
            break;
        case TextAlignment::LowerCenter:
            h = 1, v = 2;
            break;
        case TextAlignment::LowerRight:
            h = 2, v = 2;
            break;
    }
    const float lineH = font.lineHeight() * k;
    const float ascent = font.ascent() * k;
    const float descent = font.descent() * k;  // negative
    // The block spans from the first line's ascent to the last line's descent.
    const float blockH = ascent - descent + lineH * static_cast<float>(lines.size() - 1);
    // Screen y runs upwards, so the block hangs down from `top`. In a rectangle from 0 to 100, a
    // block 48 high starts at 100 for upper, 74 for middle and 48 for lower.
    float top = v == 0 ? rect.yMax() : v == 1 ? rect.center().y + blockH * 0.5f : rect.y + blockH;
    float baseline = top - ascent;
    for (const Line& line : lines) {
        float w = line.width * k;
        // Each line finds its own start from its own width, so centred and right-aligned lines of
        // different lengths begin at different places.
        float pen = h == 0 ? rect.x : h == 1 ? rect.center().x - w * 0.5f : rect.xMax() - w;
        for (size_t i = 0; i < line.chars.size(); ++i) {
            uint32_t cp = line.chars[i];
            if (const Glyph* g = font.glyph(cp)) {
                // A glyph with no area, such as a space, gives no quad, but the pen still moves
                // past it below.
                if (g->x1 > g->x0 && g->y1 > g->y0) {
                    out.push_back({{pen + g->x0 * k, baseline + g->y0 * k, (g->x1 - g->x0) * k,
                                    (g->y1 - g->y0) * k},
                                   g->u0,
                                   g->v0,
                                   g->u1,
                                   g->v1,
                                   false});
                }
            } else if (cp != ' ') {
                // The box fills the middle 80% of the advance, so neighbouring boxes stay apart.
                // At size 24 the advance is 14.4 and the box is 11.52 wide, starting 1.44 in.
                float bw = font.boxAdvance() * k;
                out.push_back(
                    {{pen + bw * 0.1f, baseline, bw * 0.8f, ascent * 0.9f}, 0, 0, 1, 1, true});
            }
            // Must use the same advances and kerning as widthOf; otherwise the drawn line would
            // not match the width it was aligned by.
            pen += advanceOf(font, cp) * k;
            if (i + 1 < line.chars.size()) {
                pen += font.kerning(cp, line.chars[i + 1]) * k;
            }
        }
        baseline -= lineH;
    }
    return out;
}

}  // namespace fg
