// Readable and writable textures: pixel access per mip level, wrap modes, mip generation,
// versions, and the generated textures.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>

#include <cmath>

#include "platform/graphics/Texture.h"

using namespace fg;

namespace {

// Compares all four channels, alpha included. The default tolerance is one 8-bit step, so a colour
// that was rounded on its way into a texel still matches.
bool near(Color a, Color b, float eps = 1.0f / 255) {
    return std::fabs(a.r - b.r) <= eps && std::fabs(a.g - b.g) <= eps &&
           std::fabs(a.b - b.b) <= eps && std::fabs(a.a - b.a) <= eps;
}

}  // namespace

// Each level halves both sides, rounding down but never below 1, until both are 1: 5 x 3 gives 2 x
// 1 (5 / 2 = 2, 3 / 2 = 1), then 1 x 1. Without mips there is just the full-size level.
TEST(TextureTest, MipChainSizes) {
    struct Case {
        int w, h;
        bool mips;
        std::vector<std::pair<int, int>> levels;
    };
    const Case cases[] = {
        {4, 4, true, {{4, 4}, {2, 2}, {1, 1}}},
        {8, 2, true, {{8, 2}, {4, 1}, {2, 1}, {1, 1}}},
        {5, 3, true, {{5, 3}, {2, 1}, {1, 1}}},
        {1, 1, true, {{1, 1}}},
        {64, 64, false, {{64, 64}}},
    };
    for (const Case& c : cases) {
        Texture2D t(c.w, c.h, c.mips);
        ASSERT_EQ(t.mipmapCount(), static_cast<int>(c.levels.size())) << c.w << "x" << c.h;
        for (int l = 0; l < t.mipmapCount(); ++l) {
            EXPECT_EQ(t.mipWidth(l), c.levels[static_cast<size_t>(l)].first) << l;
            EXPECT_EQ(t.mipHeight(l), c.levels[static_cast<size_t>(l)].second) << l;
            EXPECT_EQ(t.getPixels(l).size(), static_cast<size_t>(t.mipWidth(l) * t.mipHeight(l)));
        }
        // The count is itself one past the last level. Asking for that level must answer with
        // width 0 and a null pointer, not with memory beyond the chain.
        EXPECT_EQ(t.mipWidth(t.mipmapCount()), 0);
        EXPECT_EQ(t.data(t.mipmapCount()), nullptr);
    }
}

TEST(TextureTest, PixelsRoundToEightBitsPerLevel) {
    Texture2D t(8, 8);
    // Channels are stored as value * 255 rounded to nearest: 0.5 gives 127.5 and so 128, 0.25
    // gives 63.75 and so 64.
    t.setPixel(3, 5, {0.5f, 0.25f, 1.0f, 0.0f});
    t.setPixel(1, 1, {2.0f, -1.0f, 0.2f, 1.0f}, 1);  // clamped
    EXPECT_EQ(t.getPixel32(3, 5), (Color32{128, 64, 255, 0}));
    EXPECT_EQ(t.getPixel32(1, 1, 1), (Color32{255, 0, 51, 255}));
    // Level 0 at (1, 1) is untouched by the write to level 1, and new pixels are opaque black.
    EXPECT_EQ(t.getPixel32(1, 1, 0), (Color32{0, 0, 0, 255}));
    // Reading back as floats returns the stored byte, not the value written: 128 / 255 is about
    // 0.502. Rounding can be off by half a step, about 0.002, hence the tolerance.
    EXPECT_TRUE(near(t.getPixel(3, 5), {0.5f, 0.25f, 1.0f, 0.0f}, 0.003f));
}

TEST(TextureTest, CoordinatesOutsideFollowTheWrapMode) {
    // A texture coordinate of exactly 1 gives x = width, one past the last column.
    struct Case {
        WrapMode mode;
        int x, y;
        // The texel inside the texture that the outside coordinate must land on. Repeat takes 256
        // to 0 and -1 to 255; Clamp takes them to 255 and 0.
        int expectX, expectY;
    };
    const Case cases[] = {
        {WrapMode::Repeat, 256, 64, 0, 64},   {WrapMode::Clamp, 256, 64, 255, 64},
        {WrapMode::Repeat, -1, 256, 255, 0},  {WrapMode::Clamp, -1, 256, 0, 255},
        {WrapMode::Repeat, 128, 64, 128, 64},
    };
    for (const Case& c : cases) {
        Texture2D t(256, 256, false);
        t.wrapMode = c.mode;
        t.setPixel32(c.x, c.y, {255, 255, 255, 255});
        // New textures are black, so counting the red values of 255 finds each texel the write
        // touched. Exactly one may be hit, whatever the wrap mode.
        int written = 0;
        for (int y = 0; y < 256; ++y) {
            for (int x = 0; x < 256; ++x) {
                written += t.getPixel32(x, y).r == 255;
            }
        }
        EXPECT_EQ(written, 1);
        EXPECT_EQ(t.getPixel32(c.expectX, c.expectY).r, 255) << c.x << "," << c.y;
        // Reading goes through the same wrapping as writing, so the same outside coordinate finds
        // the texel again.
        EXPECT_EQ(t.getPixel32(c.x, c.y).r, 255);
    }
}

TEST(TextureTest, ApplyAveragesEachLevelFromTheOneAbove) {
    // A one-pixel checker averages to mid grey on every smaller level.
    auto t = Texture2D::checker(4, 4, Color::black(), Color::white(), 1);
    EXPECT_EQ(t->getPixel32(0, 0), (Color32{0, 0, 0, 255}));
    EXPECT_EQ(t->getPixel32(1, 0), (Color32{255, 255, 255, 255}));
    for (int l = 1; l < t->mipmapCount(); ++l) {
        // Every 2 x 2 block holds two black and two white texels: (2 * 255 + 2) / 4 = 128. The
        // next level averages four times 128 and stays there.
        for (const Color& c : t->getPixels(l)) {
            EXPECT_TRUE(near(c, {128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1})) << l;
        }
    }
    // One black texel in a white texture: its 2 x 2 block on level 1 is three quarters white.
    auto w = Texture2D::solid(4, 4, Color::white());
    w->setPixel(2, 3, Color::black());
    w->apply();
    // Texel (2, 3) falls in block (1, 1) of level 1: (3 * 255 + 2) / 4 = 191 in whole numbers.
    // Level 2 then averages that 191 with three whites.
    EXPECT_EQ(w->getPixel32(1, 1, 1).r, 191);
    EXPECT_EQ(w->getPixel32(0, 0, 1).r, 255);
    EXPECT_EQ(w->getPixel32(0, 0, 2).r, (191 + 3 * 255 + 2) / 4);
}

TEST(TextureTest, ApplyWithoutMipsKeepsHandWrittenLevelsAndBumpsTheVersion) {
    Texture2D t(4, 4);
    uint64_t v0 = t.version();
    // Level 1 of a 4 x 4 texture is 2 x 2, so it takes exactly four colours.
    std::vector<Color> red(4, Color{1, 0, 0, 1});
    ASSERT_TRUE(t.setPixels(red, 1));
    t.apply(false);
    // The version must rise even when no mips are rebuilt, since the hand-written level has
    // changed. Only the rise is checked, not its size.
    EXPECT_GT(t.version(), v0);
    EXPECT_EQ(t.getPixel32(1, 1, 1), (Color32{255, 0, 0, 255}));
    uint64_t v1 = t.version();
    t.apply(true);
    EXPECT_GT(t.version(), v1);
    EXPECT_EQ(t.getPixel32(1, 1, 1), (Color32{0, 0, 0, 255}));  // recomputed from level 0
}

TEST(TextureTest, RebuildingOnlyAboveTheChangedTexelsMatchesAFullRebuild) {
    // Level l, texel (x, y): the rounded mean of the 2 x 2 block above it (clamped where
    // the level above is only 1 wide or high), as a full rebuild computes it.
    auto expected = [](const Texture2D& t, int l, int x, int y, int ch) {
        const int sw = t.mipWidth(l - 1), sh = t.mipHeight(l - 1);
        // Clamping repeats a column instead of dropping it, so there are always four samples to
        // divide by: with sw = 1, texel 0 reads column 0 twice. With an odd width the last column
        // goes unread: 5 wide gives 2, whose texel 1 reads columns 2 and 3.
        const int xs[] = {std::min(2 * x, sw - 1), std::min(2 * x + 1, sw - 1)};
        const int ys[] = {std::min(2 * y, sh - 1), std::min(2 * y + 1, sh - 1)};
        unsigned sum = 0;
        for (int yy : ys) {
            for (int xx : xs) {
                const Color32 c = t.getPixel32(xx, yy, l - 1);
                sum += ch == 0 ? c.r : ch == 1 ? c.g : ch == 2 ? c.b : c.a;
            }
        }
        // Adding 2 before dividing rounds to nearest. The largest sum, 4 * 255 + 2 = 1022, still
        // gives 255, so the cast loses nothing.
        return static_cast<uint8_t>((sum + 2) / 4);
    };
    // Checks each level against the one directly above it. Starting at level 1, this ties the
    // whole chain back to level 0, which has nothing above it.
    auto consistent = [&](const Texture2D& t) {
        for (int l = 1; l < t.mipmapCount(); ++l) {
            for (int y = 0; y < t.mipHeight(l); ++y) {
                for (int x = 0; x < t.mipWidth(l); ++x) {
                    const Color32 c = t.getPixel32(x, y, l);
                    const uint8_t got[] = {c.r, c.g, c.b, c.a};
                    for (int ch = 0; ch < 4; ++ch) {
                        if (got[ch] != expected(t, l, x, y, ch)) {
                            return false;
                        }
                    }
                }
            }
        }
        return true;
    };
    // Square, odd, one texel wide, one texel high and oblong sizes, so that the clamped edges and
    // the dropped odd columns are both reached.
    for (auto [w, h] : {std::pair{64, 64}, {37, 5}, {1, 16}, {9, 1}, {128, 32}}) {
        SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
        auto t = Texture2D::noise(w, h, Color(0.5f, 0.4f, 0.3f, 1), 0.5f, 3);
        ASSERT_TRUE(consistent(*t));
        // Single texels here and there, one frame after another.
        for (int i = 0; i < 20; ++i) {
            // The steps of 7 and 5 scatter the writes, and the modulo keeps them inside narrow
            // sizes. The red value reaches 19 * 13 = 247 at most, so it fits a byte.
            t->setPixel32((i * 7) % w, (i * 5) % h, {static_cast<uint8_t>(i * 13), 0, 255, 9});
            t->apply();
            ASSERT_TRUE(consistent(*t)) << "after texel " << i;
        }
        // A whole level written in place, and a hand-written mip level, are rebuilt too.
        uint8_t* bytes = t->mutableData(0);
        // The first byte is the red of the first texel, the last one the alpha of the last texel.
        // Writes through the pointer name no texel, so changes at both ends must reach the mips.
        bytes[0] = 1;
        bytes[static_cast<size_t>(w * h * 4 - 1)] = 2;
        t->apply();
        EXPECT_TRUE(consistent(*t));
        if (t->mipmapCount() > 1) {
            // Only level 1 changes here, level 0 does not. The rebuild must still replace the
            // hand-written texel with the mean from above.
            t->setPixel32(0, 0, {9, 9, 9, 9}, 1);
            t->apply();
            EXPECT_TRUE(consistent(*t));
        }
    }
}

TEST(TextureTest, SetPixelsRejectsAWrongCount) {
    Texture2D t(4, 4);
    t.setPixel(0, 0, Color::white());
    // Level 0 needs 16 colours. The next call has the right count but names level 7, and a 4 x 4
    // texture ends at level 2. Neither may write anything, so no red shows up below.
    EXPECT_FALSE(t.setPixels(std::vector<Color>(15, Color{1, 0, 0, 1})));
    EXPECT_FALSE(t.setPixels(std::vector<Color>(16, Color{1, 0, 0, 1}), 7));
    EXPECT_EQ(t.getPixel32(0, 0), (Color32{255, 255, 255, 255}));
    EXPECT_EQ(t.getPixel32(1, 0), (Color32{0, 0, 0, 255}));
}

TEST(TextureTest, PloughDarkeningPassBlendsEveryLevelTowardsBlack) {
    // The darkening pass as ground painting does it: read a level, blend a third towards
    // black, write it back; alpha moves towards 1.
    auto t = Texture2D::solid(8, 8, {0.9f, 0.6f, 0.3f, 0.5f});
    // Level 2 is left out on purpose: it keeps the old colour, which shows at the end that
    // apply(false) rebuilt nothing.
    for (int level = 0; level < 2; ++level) {
        std::vector<Color> px = t->getPixels(level);
        for (Color& c : px) {
            // Works on a copy of the level, so nothing reaches the texture before setPixels. Red
            // goes from 0.9 to about 0.603, alpha from 0.5 to 0.665.
            c = {c.r + (0 - c.r) * 0.33f, c.g + (0 - c.g) * 0.33f, c.b + (0 - c.b) * 0.33f,
                 c.a + (1 - c.a) * 0.33f};
        }
        ASSERT_TRUE(t->setPixels(px, level));
    }
    t->setPixel(4, 2, {0, 0, 0, 1});
    t->apply(false);
    Color c = t->getPixel(0, 0);
    EXPECT_TRUE(near(c, {0.9f * 0.67f, 0.6f * 0.67f, 0.3f * 0.67f, 0.5f + 0.5f * 0.33f}, 0.005f));
    EXPECT_TRUE(near(t->getPixel(0, 0, 1), c, 0.005f));
    EXPECT_EQ(t->getPixel32(4, 2), (Color32{0, 0, 0, 255}));
    EXPECT_TRUE(near(t->getPixel(0, 0, 2), {0.9f, 0.6f, 0.3f, 0.5f}, 0.005f));  // untouched
}

TEST(TextureTest, CopiesAreNewTextures) {
    Texture2D a(2, 2);
    a.setPixel(0, 0, Color::white());
    Texture2D b(a);
    // A copy takes over the pixels but gets a uid of its own, and later writes to one do not show
    // in the other.
    EXPECT_NE(a.uid(), b.uid());
    EXPECT_EQ(b.getPixel32(0, 0), (Color32{255, 255, 255, 255}));
    b.setPixel(0, 0, Color::black());
    EXPECT_EQ(a.getPixel32(0, 0), (Color32{255, 255, 255, 255}));
    uint64_t uid = a.uid();
    a.apply();
    EXPECT_EQ(a.uid(), uid);
}

TEST(TextureTest, Generators) {
    auto s = Texture2D::solid(3, 2, {0, 1, 0, 1});
    for (const Color& c : s->getPixels()) {
        EXPECT_EQ(toColor32(c), (Color32{0, 255, 0, 255}));
    }
    auto ch = Texture2D::checker(8, 8, Color::white(), Color::black(), 4);
    EXPECT_EQ(ch->getPixel32(3, 3).r, 255);
    EXPECT_EQ(ch->getPixel32(4, 3).r, 0);
    // Squares are 4 texels wide: (3, 3) is in the first, (4, 3) in its neighbour, and (4, 4) lies
    // diagonally, back to the first colour.
    EXPECT_EQ(ch->getPixel32(4, 4).r, 255);

    const Color base{0.4f, 0.6f, 0.2f, 1};
    auto n1 = Texture2D::noise(64, 64, base, 0.25f, 7);
    auto n2 = Texture2D::noise(64, 64, base, 0.25f, 7);
    auto n3 = Texture2D::noise(64, 64, base, 0.25f, 8);
    std::vector<Color> p1 = n1->getPixels(), p2 = n2->getPixels(), p3 = n3->getPixels();
    int differ = 0;
    // Start at the opposite ends of the range, so the first pixel sets both.
    float lo = 1, hi = 0;
    for (size_t i = 0; i < p1.size(); ++i) {
        EXPECT_EQ(toColor32(p1[i]), toColor32(p2[i]));
        differ += !(toColor32(p1[i]) == toColor32(p3[i]));
        lo = std::min(lo, p1[i].g);
        hi = std::max(hi, p1[i].g);
    }
    EXPECT_GT(differ, 1000);  // another seed, another pattern
    // Noise scales the base by at most a quarter either way: green 0.6 stays between 0.45 and
    // 0.75, with 0.01 to spare for rounding.
    EXPECT_GE(lo, 0.6f * 0.75f - 0.01f);
    EXPECT_LE(hi, 0.6f * 1.25f + 0.01f);
    EXPECT_GT(hi - lo, 0.05f);  // not flat
}

TEST(TextureTest, APaintedTextureMakesItsPixelsWhenFirstUsed) {
    // Every way in makes the pixels exactly once, with the painter's work and its mips.
    struct Case {
        const char* use;
        // A plain function pointer is enough, as none of the lambdas below captures anything.
        void (*touch)(Texture2D&);
    };
    for (const Case& c : {
             Case{"read", [](Texture2D& t) { (void)t.getPixel32(0, 0); }},
             Case{"write", [](Texture2D& t) { t.setPixel(5, 5, Color::black()); }},
             Case{"draw", [](Texture2D& t) { (void)t.data(0); }},
             Case{"all pixels", [](Texture2D& t) { (void)t.getPixels(2); }},
             Case{"apply", [](Texture2D& t) { t.apply(); }},
         }) {
        SCOPED_TRACE(c.use);
        // Declared before the texture because the painter holds a reference to it and runs later,
        // at the first use.
        int painted = 0;
        auto t = Texture2D::painted(8, 8, [&painted](Texture2D& self) {
            ++painted;
            for (int y = 0; y < self.height(); ++y) {
                for (int x = 0; x < self.width(); ++x) {
                    // Painting writes through the same setPixel that triggers painting from
                    // outside. It must not start the painter again, which the count of one below
                    // confirms.
                    self.setPixel(x, y, Color::white());
                }
            }
        });
        EXPECT_EQ(t->mipmapCount(), 4) << "its size is known before its pixels";
        EXPECT_FALSE(t->pixelsMade());
        EXPECT_EQ(painted, 0);
        c.touch(*t);
        EXPECT_TRUE(t->pixelsMade());
        EXPECT_EQ(painted, 1);
        EXPECT_EQ(t->getPixel32(1, 1).r, 255);
        // Level 3 is the single texel averaging the whole picture. It stays white in the "write"
        // case too: the black texel comes after the mips are made, and no apply follows.
        EXPECT_EQ(t->getPixel32(0, 0, 3).r, 255) << "the mips follow the painting";
        (void)t->getPixel32(2, 2);
        EXPECT_EQ(painted, 1) << "painted once";
    }
}

TEST(TextureTest, ACopyOfAPaintedTexturePaintsItsOwnPixels) {
    auto original = Texture2D::noise(16, 16, Color(0.5f, 0.5f, 0.5f, 1), 0.3f, 3);
    Texture2D copy(*original);
    // Copying a texture that is not painted yet must not paint it. The copy takes the painter
    // along and runs it at its own first use.
    EXPECT_FALSE(copy.pixelsMade());
    copy.setPixel(0, 0, Color::black());
    EXPECT_FALSE(original->pixelsMade()) << "the copy's painting is its own";
    EXPECT_NE(original->getPixel32(0, 0), copy.getPixel32(0, 0));
    // Each texture has run the painter for itself by now. With the same seed both get the same
    // noise, except at (0, 0), where the copy was overwritten.
    EXPECT_EQ(original->getPixel32(7, 9), copy.getPixel32(7, 9)) << "the same painter";
}
