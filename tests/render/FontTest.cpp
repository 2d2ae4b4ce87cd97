// Text layout with the baked font: alignment inside the rectangle, line breaks, UTF-8, and
// boxes when the font cannot be read.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>

#include "render/Font.h"

using namespace fg;

namespace {

Rect boundsOf(const std::vector<PlacedGlyph>& gs) {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const PlacedGlyph& g : gs) {
        x0 = std::min(x0, g.quad.x);
        y0 = std::min(y0, g.quad.y);
        x1 = std::max(x1, g.quad.xMax());
        y1 = std::max(y1, g.quad.yMax());
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

class FontTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        font_ = new Font;
        std::string err;
        if (!font_->load(Font::kDefaultPath, &err)) {
            delete font_;
            font_ = nullptr;
        }
    }
    static void TearDownTestSuite() {
        delete font_;
        font_ = nullptr;
    }
    void SetUp() override {
        if (!font_) {
            GTEST_SKIP() << "no font at " << Font::kDefaultPath;
        }
    }
    static Font* font_;
};
Font* FontTest::font_ = nullptr;

}  // namespace

TEST_F(FontTest, GlyphsHaveTheirPlaceInTheAtlas) {
    const Glyph* h = font_->glyph('H');
    ASSERT_NE(h, nullptr);
    EXPECT_GT(h->advance, 0);
    EXPECT_GT(h->y1, Font::kBakeSize * 0.5f);  // a capital stands well above the baseline
    EXPECT_NEAR(h->y0, 0, 1.5f);
    EXPECT_LT(font_->glyph('g')->y0, -2);      // a descender goes below it
    EXPECT_NE(font_->glyph(0xE9), nullptr);    // é
    EXPECT_EQ(font_->glyph(0x4E2D), nullptr);  // not baked: drawn as a box
    // The atlas holds each texel's coverage, and the glyph's square holds some of it.
    const GlyphAtlas* atlas = font_->atlas();
    ASSERT_NE(atlas, nullptr);
    int covered = 0;
    int x0 = static_cast<int>(h->u0 * atlas->width), x1 = static_cast<int>(h->u1 * atlas->width);
    int y0 = static_cast<int>(h->v0 * atlas->height), y1 = static_cast<int>(h->v1 * atlas->height);
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            covered += atlas->coverage(x, y) > 128;
        }
    }
    EXPECT_GT(covered, (x1 - x0) * (y1 - y0) / 5);
    // Outside every glyph there is nothing, and the smaller levels average what they cover.
    EXPECT_EQ(atlas->coverage(atlas->width - 1, 0), 0);
    ASSERT_GE(atlas->levels.size(), 11u);  // 1024 down to 1
    const int lx = x0 / 2 + 1, ly = y0 / 2 + 1;
    const unsigned mean =
        (atlas->coverage(2 * lx, 2 * ly) + atlas->coverage(2 * lx + 1, 2 * ly) +
         atlas->coverage(2 * lx, 2 * ly + 1) + atlas->coverage(2 * lx + 1, 2 * ly + 1) + 2) /
        4;
    EXPECT_EQ(atlas->coverage(lx, ly, 1), mean);
}

TEST_F(FontTest, AlignmentPlacesTextInsideTheRectangle) {
    const Rect r{100, 200, 400, 100};
    struct Case {
        TextAlignment align;
        int h;  // 0 left, 1 centre, 2 right
        int v;  // 0 top, 1 middle, 2 bottom
    };
    const Case cases[] = {
        {TextAlignment::UpperLeft, 0, 0},  {TextAlignment::MiddleCenter, 1, 1},
        {TextAlignment::LowerRight, 2, 2}, {TextAlignment::UpperCenter, 1, 0},
        {TextAlignment::MiddleLeft, 0, 1}, {TextAlignment::LowerCenter, 1, 2},
    };
    for (const Case& c : cases) {
        auto gs = layoutText(*font_, "HELLO", 30, r, c.align);
        ASSERT_EQ(gs.size(), 5u);
        Rect b = boundsOf(gs);
        EXPECT_GE(b.x, r.x - 1);
        EXPECT_LE(b.xMax(), r.xMax() + 1);
        EXPECT_GE(b.y, r.y);
        EXPECT_LE(b.yMax(), r.yMax());
        float left = b.x - r.x, right = r.xMax() - b.xMax();
        float top = r.yMax() - b.yMax(), bottom = b.y - r.y;
        // Distance from the aligned edge (or the imbalance between both, when centred).
        float hGap = c.h == 0 ? left : c.h == 2 ? right : std::fabs(left - right);
        float vGap = c.v == 0 ? top : c.v == 2 ? bottom : std::fabs(top - bottom);
        EXPECT_LT(hGap, 4) << static_cast<int>(c.align);
        EXPECT_LT(vGap, 10) << static_cast<int>(c.align);
        EXPECT_GT(b.height, 18);  // capitals of a 30 px font
        EXPECT_LT(b.height, 30);
    }
}

TEST_F(FontTest, LongTextBreaksBetweenWordsToFitTheWidth) {
    const Rect r{0, 0, 200, 300};
    auto gs = layoutText(*font_, "plough the field then park the tractor", 24, r,
                         TextAlignment::UpperLeft);
    std::vector<float> baselines;
    for (const PlacedGlyph& g : gs) {
        EXPECT_LE(g.quad.xMax(), r.xMax() + 1);
        float line = std::round(g.quad.yMax() / 24);
        if (std::find(baselines.begin(), baselines.end(), line) == baselines.end()) {
            baselines.push_back(line);
        }
    }
    EXPECT_GE(baselines.size(), 3u);
    // Explicit newlines break too, and every line starts at the left edge.
    auto two =
        layoutText(*font_, "Level\nComplete", 24, {0, 0, 1000, 300}, TextAlignment::UpperLeft);
    ASSERT_EQ(two.size(), 13u);
    EXPECT_NEAR(two[0].quad.x, two[5].quad.x, 3);  // 'L' and 'C'
    EXPECT_LT(two[5].quad.yMax(), two[0].quad.y);
    // A word wider than the line stays whole.
    auto wide =
        layoutText(*font_, "Congratulations", 24, {0, 0, 20, 100}, TextAlignment::UpperLeft);
    Rect b = boundsOf(wide);
    EXPECT_LT(b.height, 30);
}

TEST(FontFallbackTest, AMissingFontSaysSoAndLaysOutBoxes) {
    Font f;
    std::string err;
    EXPECT_FALSE(f.load("/nonexistent/NoSuchFont.ttf", &err));
    EXPECT_NE(err.find("/nonexistent/NoSuchFont.ttf"), std::string::npos);
    EXPECT_NE(err.find("boxes"), std::string::npos);
    EXPECT_FALSE(f.loaded());
    EXPECT_EQ(f.atlas(), nullptr);
    auto gs = layoutText(f, "GO GO", 20, {0, 0, 300, 50}, TextAlignment::MiddleCenter);
    ASSERT_EQ(gs.size(), 4u);  // spaces take room but draw nothing
    for (const PlacedGlyph& g : gs) {
        EXPECT_TRUE(g.box);
        EXPECT_GT(g.quad.width, 0);
        EXPECT_GT(g.quad.height, 0);
    }
    EXPECT_GT(gs[2].quad.x - gs[1].quad.xMax(), gs[1].quad.x - gs[0].quad.xMax());

    // A file that is not a font is refused the same way.
    std::string path = ::testing::TempDir() + "not-a-font.ttf";
    std::ofstream(path) << "hello";
    EXPECT_FALSE(f.load(path, &err));
    EXPECT_NE(err.find("not a TrueType font"), std::string::npos);
}

TEST(Utf8Test, Decoding) {
    struct Case {
        std::string text;
        std::vector<uint32_t> cps;
    };
    const Case cases[] = {
        {"Ab", {'A', 'b'}},
        {"\xC3\xA9t\xC3\xA9", {0xE9, 't', 0xE9}},
        {"\xE2\x82\xAC"
         "5",
         {0x20AC, '5'}},
        {"\xF0\x9F\x9A\x9C", {0x1F69C}},
        {"\xC3", {0xFFFD}},        // cut short
        {"\xC3(", {0xFFFD, '('}},  // bad continuation
        {"\xFF"
         "a",
         {0xFFFD, 'a'}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(decodeUtf8(c.text), c.cps) << c.text;
    }
}
