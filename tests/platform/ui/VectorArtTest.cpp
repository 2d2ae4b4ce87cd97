// Pictures drawn as shapes: what each shape covers (full inside, clear outside, part of a
// pixel at its edge), polygons either way round and concave, arcs only over their span, and
// shapes painted over one another as a painter would.

#include "platform/ui/VectorArt.h"

#include <gtest/gtest.h>

#include <functional>

using namespace fg;

namespace {

constexpr Color kRed{1, 0, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};

/// Coverage of the pixel under unit-square point p of a 100 x 100 picture.
float coverAt(const VectorArt& a, Vec2 p) {
    return a.pixel(static_cast<int>(p.x * 100), static_cast<int>(p.y * 100)).a;
}

struct ShapeCase {
    const char* name;
    std::function<void(VectorArt&)> draw;
    std::vector<Vec2> inside;
    std::vector<Vec2> outside;
};

const ShapeCase kShapes[] = {
    {"circle",
     [](VectorArt& a) {
         a.circle({0.5f, 0.5f}, 0.3f, kRed);
     },
     {{0.5f, 0.5f}, {0.75f, 0.5f}, {0.5f, 0.25f}},
     {{0.85f, 0.5f}, {0.75f, 0.75f}, {0.05f, 0.05f}}},
    {"ring",
     [](VectorArt& a) {
         a.ring({0.5f, 0.5f}, 0.3f, 0.1f, kRed);
     },
     {{0.8f, 0.5f}, {0.5f, 0.22f}},
     {{0.5f, 0.5f}, {0.62f, 0.5f}, {0.9f, 0.5f}}},
    {"rounded rectangle",
     [](VectorArt& a) {
         a.roundRect({0.1f, 0.2f}, {0.9f, 0.8f}, 0.2f, kRed);
     },
     {{0.5f, 0.5f}, {0.12f, 0.5f}, {0.5f, 0.78f}},
     {{0.12f, 0.22f}, {0.88f, 0.78f}, {0.5f, 0.85f}}},  // the rounded corners are cut away
    {"concave polygon",
     [](VectorArt& a) {
         a.polygon({{0.1f, 0.1f}, {0.9f, 0.1f}, {0.9f, 0.9f}, {0.5f, 0.4f}, {0.1f, 0.9f}}, kRed);
     },
     {{0.2f, 0.2f}, {0.85f, 0.8f}, {0.5f, 0.3f}},
     {{0.5f, 0.7f}, {0.95f, 0.5f}}},
    {"polygon wound the other way",
     [](VectorArt& a) {
         a.polygon({{0.1f, 0.9f}, {0.5f, 0.4f}, {0.9f, 0.9f}, {0.9f, 0.1f}, {0.1f, 0.1f}}, kRed);
     },
     {{0.2f, 0.2f}, {0.85f, 0.8f}},
     {{0.5f, 0.7f}}},
    {"line with round ends",
     [](VectorArt& a) {
         a.line({0.2f, 0.5f}, {0.8f, 0.5f}, 0.1f, kRed);
     },
     {{0.5f, 0.5f}, {0.17f, 0.5f}},
     {{0.5f, 0.58f}, {0.1f, 0.5f}}},
    {"arc over its span only",
     [](VectorArt& a) {
         a.arc({0.5f, 0.5f}, 0.3f, 0, 90, 0.08f, kRed);
     },
     {{0.8f, 0.5f}, {0.5f, 0.8f}, {0.71f, 0.71f}},
     {{0.2f, 0.5f}, {0.5f, 0.2f}, {0.29f, 0.29f}}},
};

}  // namespace

TEST(VectorArtTest, ShapesCoverTheirInsideAndNothingElse) {
    for (const ShapeCase& c : kShapes) {
        SCOPED_TRACE(c.name);
        VectorArt a(100, 100);
        c.draw(a);
        for (Vec2 p : c.inside) {
            EXPECT_GT(coverAt(a, p), 0.99f) << p.x << ", " << p.y;
        }
        for (Vec2 p : c.outside) {
            EXPECT_LT(coverAt(a, p), 0.01f) << p.x << ", " << p.y;
        }
    }
}

TEST(VectorArtTest, EdgesAreSmoothAndShapesPaintOverEachOther) {
    VectorArt a(100, 100);
    a.roundRect({0.205f, 0}, {1, 1}, 0, kBlue);  // its left edge through the middle of a pixel
    const Color edge = a.pixel(20, 50);
    EXPECT_GT(edge.a, 0.3f);
    EXPECT_LT(edge.a, 0.7f);
    a.circle({0.5f, 0.5f}, 0.2f, kRed);
    const Color mid = a.pixel(50, 50);
    EXPECT_FLOAT_EQ(mid.r, 1);
    EXPECT_FLOAT_EQ(mid.b, 0) << "the later shape covers the earlier";
    a.circle({0.5f, 0.5f}, 0.1f, Color(0, 1, 0, 0.5f));
    const Color half = a.pixel(50, 50);
    EXPECT_NEAR(half.g, 0.5f, 0.01f);
    EXPECT_NEAR(half.r, 0.5f, 0.01f);
    EXPECT_FLOAT_EQ(half.a, 1);
}

TEST(VectorArtTest, ThePictureIsASquareAcrossAWideCanvasAndBecomesASprite) {
    VectorArt a(200, 100);  // the unit square spans x 50..150
    a.circle({0.5f, 0.5f}, 0.5f, kRed);
    EXPECT_GT(a.pixel(100, 50).a, 0.99f);
    EXPECT_GT(a.pixel(52, 50).a, 0.5f);
    EXPECT_LT(a.pixel(40, 50).a, 0.01f) << "left of the square";
    Sprite s = a.sprite("disc");
    ASSERT_TRUE(s.pixels);
    EXPECT_EQ(s.pixels->width, 200);
    EXPECT_EQ(s.pixels->height, 100);
    const size_t centre = (50u * 200 + 100) * 4;
    EXPECT_EQ(s.pixels->rgba[centre], 255);
    EXPECT_EQ(s.pixels->rgba[centre + 3], 255);
    EXPECT_EQ(s.pixels->rgba[(50u * 200 + 10) * 4 + 3], 0);
}
