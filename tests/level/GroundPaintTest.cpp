// The plough's painting on a field's texture: the texel under a texture coordinate, the
// darkening pass per mip level, writes that stay on the texture, and Hall and Hallnew on a
// small field with a mesh collider.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "level/GroundPaint.h"
#include "level/Hall.h"
#include "level/Hallnew.h"
#include "platform/engine/Engine.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/Mesh.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/Texture.h"
#include "platform/physics/Physics.h"

using namespace fg;

namespace {

// Runs the painting on small in-memory textures of one known shade and reads the texels back. The
// first tests call the paint functions directly with a chosen coordinate, wrap mode or pass count;
// the later ones load a scene in an Engine, run frames and let a component on a raised object act
// on the field below. Because grey() gives a uniform start, changed() can show both that a texel
// was painted and that its neighbours were left alone.
constexpr Color32 kBlack{0, 0, 0, 255};

// Writes each mip level by hand instead of deriving it, so a test can tell which level a later
// pass touched.
std::shared_ptr<Texture2D> grey(int w, int h, uint8_t v = 200, uint8_t a = 255) {
    auto t = std::make_shared<Texture2D>(w, h);
    for (int l = 0; l < t->mipmapCount(); ++l) {
        for (int y = 0; y < t->mipHeight(l); ++y) {
            for (int x = 0; x < t->mipWidth(l); ++x) {
                t->setPixel32(x, y, {v, v, v, a}, l);
            }
        }
    }
    return t;
}

/// Texels of level 0 that differ from `v`.
int changed(const Texture2D& t, uint8_t v) {
    int n = 0;
    for (int y = 0; y < t.height(); ++y) {
        for (int x = 0; x < t.width(); ++x) {
            // Red alone is enough here, since the greys have equal colour channels and a painted
            // texel has red 0. It follows that v must not be 0, or black texels would go
            // uncounted.
            n += t.getPixel32(x, y).r != v ? 1 : 0;
        }
    }
    return n;
}

// 0.5 and 0.25 of 256 give 128 and 64 exactly. 0.9999 gives 255.97, which has to become 255, as
// rounding up would give column 256, one past the last.
TEST(GroundPaintTest, TheTexelUnderACoordinateIsItsShareOfTheSizeTruncated) {
    auto t = grey(256, 256);
    int x = -1, y = -1;
    paint::texelAt(*t, {0.5f, 0.25f}, x, y);
    EXPECT_EQ(x, 128);
    EXPECT_EQ(y, 64);
    paint::texelAt(*t, {0.9999f, 0.0001f}, x, y);
    EXPECT_EQ(x, 255);
    EXPECT_EQ(y, 0);
    // A count of 0 leaves out the darkening, so the black texel is the only difference.
    paint::paintFrame(*t, {0.5f, 0.25f}, 0);
    EXPECT_EQ(t->getPixel32(128, 64), kBlack);
    EXPECT_EQ(changed(*t, 200), 1);
}

TEST(GroundPaintTest, ACoordinateOfOneFollowsTheWrapModeAndStaysOnTheTexture) {
    struct Case {
        WrapMode wrap;
        int x, y;  // where u = 1, v = 0.5 lands
    };
    // u = 1 gives 64 on a texture whose last column is 63: Repeat brings it round to 0 and Clamp
    // holds it at 63. v = 0.5 gives row 32 in both cases.
    for (Case c : {Case{WrapMode::Repeat, 0, 32}, Case{WrapMode::Clamp, 63, 32}}) {
        auto t = grey(64, 64);
        t->wrapMode = c.wrap;
        paint::paintFrame(*t, {1.0f, 0.5f}, 0);
        EXPECT_EQ(t->getPixel32(c.x, c.y), kBlack);
        EXPECT_EQ(changed(*t, 200), 1);
        paint::paintFrame(*t, {1.0f, 1.0f}, 0);
        EXPECT_EQ(changed(*t, 200), 2);
    }
}

// The flag picks the target of the blend: 0 for a colour channel, 1 for alpha. For the texture at
// the end, 200 x 0.67 = 134 for the greys and 100 + 155 x 0.33 = 151.15, so 151, for alpha.
TEST(GroundPaintTest, DarkeningMovesEveryChannelAThirdOfTheWayToOpaqueBlack) {
    for (int v = 0; v < 256; ++v) {
        const float old = static_cast<float>(v) / 255.0f;
        const auto expect = [](float f) {
            return static_cast<uint8_t>(std::lround(std::clamp(f, 0.0f, 1.0f) * 255.0f));
        };
        EXPECT_EQ(paint::darkened(static_cast<uint8_t>(v), false), expect(old + (0 - old) * 0.33f))
            << v;
        EXPECT_EQ(paint::darkened(static_cast<uint8_t>(v), true), expect(old + (1 - old) * 0.33f))
            << v;
    }
    auto t = grey(8, 8, 200, 100);
    paint::darkenLevel(*t, 0);
    EXPECT_EQ(t->getPixel32(3, 5), (Color32{134, 134, 134, 151}));
}

TEST(GroundPaintTest, TheWholeLevelPassGivesTheBlendForEveryByteValue) {
    // Widths that leave the fast blocks a tail of odd pixels.
    for (int width : {256, 257, 263, 3}) {
        SCOPED_TRACE(width);
        Texture2D t(width, 1, false);
        for (int x = 0; x < width; ++x) {
            // At widths 257 and 263 the values start over at x = 256, so the extra pixels must
            // match what the same bytes gave at the start of the row.
            const auto v = static_cast<uint8_t>(x % 256);
            t.setPixel32(x, 0, {v, static_cast<uint8_t>(255 - v), v, v});
        }
        paint::darkenLevel(t, 0);
        for (int x = 0; x < width; ++x) {
            const auto v = static_cast<uint8_t>(x % 256);
            const Color32 got = t.getPixel32(x, 0);
            ASSERT_EQ(got.r, paint::darkened(v, false)) << x;
            ASSERT_EQ(got.g, paint::darkened(static_cast<uint8_t>(255 - v), false)) << x;
            ASSERT_EQ(got.a, paint::darkened(v, true)) << x;
        }
    }
}

TEST(GroundPaintTest, TheDarkeningPassCoversLevelsZeroToTwoAndNeverAMissingLevel) {
    // Each level on its own: the pass darkens that level whole and leaves the others.
    for (int level = 0; level < 3; ++level) {
        SCOPED_TRACE(level);
        auto t = grey(16, 16);
        paint::darkenLevel(*t, level);
        for (int l = 0; l < t->mipmapCount(); ++l) {
            const uint8_t want = l == level ? 134 : 200;
            EXPECT_EQ(t->getPixel32(0, 0, l).r, want);
            EXPECT_EQ(t->getPixel32(t->mipWidth(l) - 1, t->mipHeight(l) - 1, l).r, want);
        }
    }
    // A painting frame darkens level 0 with a count of 1 and up; its mip levels are then
    // rebuilt from it. Counts above 3, or above the levels the texture has, are safe.
    struct Case {
        int width;
        bool mips;
        int count;
        uint8_t level0;
    };
    for (Case c : {Case{16, true, 0, 200}, Case{16, true, 1, 134}, Case{16, true, 3, 134},
                   Case{16, true, 7, 134}, Case{4, true, 3, 134}, Case{16, false, 3, 134},
                   Case{1, false, 2, 134}}) {
        SCOPED_TRACE(c.count);
        auto t = std::make_shared<Texture2D>(c.width, c.width, c.mips);
        for (int y = 0; y < c.width; ++y) {
            for (int x = 0; x < c.width; ++x) {
                t->setPixel32(x, y, {200, 200, 200, 255});
            }
        }
        t->apply();
        paint::paintFrame(*t, {0, 0}, c.count);
        // In the last case the only texel is both darkened and painted, so black is expected there
        // instead of 134.
        EXPECT_EQ(t->getPixel32(c.width - 1, c.width - 1).r, c.width == 1 ? 0 : c.level0);
        EXPECT_EQ(t->getPixel32(0, 0), kBlack);
        const int last = t->mipmapCount() - 1;
        if (last > 0) {
            // With a count of 0 one texel in 256 is black, and a plain mean of the level would be
            // 199.2, so the check can ask only for less than 200.
            EXPECT_LT(t->getPixel32(0, 0, last).r, 200) << "rebuilt from level 0";
        }
    }
}

TEST(GroundPaintTest, RepeatedPassesFadeTheWholeFieldToBlack) {
    auto t = grey(8, 8, 255, 0);
    // Rounded at each step, 255 goes 171, 115, 77, 52, 35, 23, 15, 10, 7, 5, 3, 2, 1 in 13 passes
    // and then stays, as 0.67 rounds back to 1. Twenty frames leave some to spare. Alpha climbs by
    // the same steps from 0 to 254.
    for (int frame = 0; frame < 20; ++frame) {
        paint::paintFrame(*t, {0.5f, 0.5f}, 1);
    }
    // A third of 1 / 255 rounds away, so the darkest the pass reaches is 1 / 255.
    const Color32 p = t->getPixel32(7, 7);
    EXPECT_LE(p.r, 1);
    EXPECT_GE(p.a, 254);
}

/// A 10 x 10 m field of `texture` with a mesh collider, its u along +X from x = -5.
GameObject* fieldOf(Scene& s, std::shared_ptr<Texture2D> texture) {
    GameObject* f = s.createObject("Field");
    auto mesh = Mesh::plane(10, 10, 4, 4);
    f->addComponent<MeshRenderer>(mesh, std::make_shared<Material>(Color::white(), texture));
    // Collider and renderer share the mesh, so the texture coordinate of a hit is the one the
    // field is drawn with.
    f->addComponent<MeshCollider>()->mesh = mesh;
    return f;
}

TEST(HallTest, AShareStandingStillPaintsTheSameTexelEveryFrameAndNothingElse) {
    Engine engine;
    engine.log().setQuiet(true);
    auto field = grey(100, 100);
    Hall* share = nullptr;
    engine.addScene("Field", [&](Scene& s) {
        fieldOf(s, field);
        GameObject* tip = s.createObject("Tip");
        // On 100 texels these truncate to (75, 25). The extra 5 mm keep the coordinate clear of
        // the edge between two texels, which a float error could cross.
        tip->transform().setPosition({2.505f, 0.5f, -2.495f});  // u 0.7505, v 0.2505
        share = tip->addComponent<Hall>();
    });
    engine.loadScene(0);
    for (int i = 0; i < 10; ++i) {
        engine.runFrame(1.0f / 60);
    }
    EXPECT_EQ(field->getPixel32(75, 25), kBlack);
    EXPECT_EQ(changed(*field, 200), 1);
    EXPECT_NEAR(share->hit.textureCoord.x, 0.7505f, 1e-4f);
    // Off the field the ray finds nothing: the last hit is painted again.
    share->gameObject()->transform().setPosition({40, 0.5f, 0});
    engine.runFrame(1.0f / 60);
    EXPECT_EQ(changed(*field, 200), 1);
    // Moving on along the field draws the furrow.
    for (int i = 0; i < 10; ++i) {
        // A texel is 0.1 m here, so each step moves one row, from 25 to 34. Row 25 was painted
        // already, which makes 10 texels in all and not 11.
        share->gameObject()->transform().setPosition({2.505f, 0.5f, -2.495f + 0.1f * i});
        engine.runFrame(1.0f / 60);
    }
    EXPECT_EQ(changed(*field, 200), 10);
    EXPECT_EQ(field->getPixel32(75, 34), kBlack);
}

TEST(HallTest, NothingIsPaintedBeforeTheFirstHit) {
    Engine engine;
    engine.log().setQuiet(true);
    auto field = grey(16, 16);
    engine.addScene("Field", [&](Scene& s) {
        fieldOf(s, field);
        GameObject* tip = s.createObject("Tip");
        tip->transform().setPosition({40, 0.5f, 0});
        // With a pass count of 3 a single painting frame would darken the entire field, so zero
        // changed texels rules out the darkening too.
        tip->addComponent<Hall>()->mipmapCount = 3;
    });
    engine.loadScene(0);
    engine.runFrame(1.0f / 60);
    engine.runFrame(1.0f / 60);
    EXPECT_EQ(changed(*field, 200), 0);
}

TEST(HallTest, TheFeelerTakesAwayThePloughMarkerUnderItAndNothingElse) {
    Engine engine;
    engine.log().setQuiet(true);
    engine.addScene("Field", [&](Scene& s) {
        fieldOf(s, grey(4, 4));
        for (const char* tag : {"plough", "fasal"}) {
            GameObject* m = s.createObject(std::string("Marker_") + tag);
            m->setTag(tag);
            // The markers are 3 m apart and 0.5 m wide, so each feeler has only one below it and
            // the tag alone decides.
            m->transform().setPosition({std::string(tag) == "plough" ? 0.0f : 3.0f, 0.05f, 0});
            m->addComponent<BoxCollider>()->size = {0.5f, 0.1f, 0.5f};
        }
        for (float x : {0.0f, 3.0f}) {
            GameObject* f = s.createObject("Feeler");
            f->transform().setPosition({x, 0.5f, 0});
            f->addComponent<Hallnew>();
        }
    });
    engine.loadScene(0);
    engine.runFrame(1.0f / 60);
    EXPECT_EQ(engine.find("Marker_plough"), nullptr);
    EXPECT_NE(engine.find("Marker_fasal"), nullptr);
}

}  // namespace
