// What a camera can see: boxes inside, beside, behind and beyond its view volume, for a
// perspective and an orthographic camera, and boxes carried along by a model matrix.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/engine/Engine.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/Frustum.h"

using namespace fg;

namespace {

// Grows an empty Bounds by two opposite corners. half is half the edge length, so half = 1 gives a
// box 2 wide.
Bounds box(Vec3 centre, float half) {
    Bounds b;
    b.add(centre - Vec3{half, half, half});
    b.add(centre + Vec3{half, half, half});
    return b;
}

struct Case {
    const char* what;
    Vec3 centre;
    float half;
    bool seen;
};

class FrustumTest : public ::testing::Test {
protected:
    void SetUp() override { engine.log().setQuiet(true); }
    /// A camera at the origin looking along +Z, 60 degrees up and down, on a 16:9 screen.
    Frustum view(bool orthographic) {
        // The new object keeps its default place and rotation, which is what puts the camera at
        // the origin facing +Z.
        GameObject* o = engine.activeScene().createObject("Camera");
        Camera* c = o->addComponent<Camera>();
        c->orthographic = orthographic;
        // Half the height of the orthographic view. The field of view is not set anywhere here, so
        // the perspective cases rest on the camera's default.
        c->orthographicSize = 10;
        c->nearClipPlane = 0.5f;
        c->farClipPlane = 100;
        // Projection times view takes world positions straight to clip space, so the boxes tested
        // against this frustum are given in world coordinates.
        return Frustum(c->projectionMatrix(16.0f / 9) * c->viewMatrix());
    }
    Engine engine;
};

TEST_F(FrustumTest, APerspectiveCameraSeesWhatLiesInItsPyramid) {
    // The reach at 20 m is 20 * tan(30 degrees) = 11.5 up, times 16/9 = 20.5 sideways. The box
    // straddling the right edge starts at x = 20, and the one below the bottom has its top at -11,
    // so both poke into view. The ground box has all its corners behind the camera or past the far
    // plane, so testing corners alone would miss it.
    const Frustum f = view(false);
    // At 20 m the view reaches about 11.5 m up and 20.5 m to the side.
    const Case cases[] = {
        {"straight ahead", {0, 0, 20}, 1, true},
        {"behind", {0, 0, -20}, 1, false},
        {"far beyond the far plane", {0, 0, 150}, 1, false},
        {"straddling the far plane", {0, 0, 100}, 2, true},
        {"nearer than the near plane", {0, 0, 0.1f}, 0.1f, false},
        {"off to the right", {40, 0, 20}, 1, false},
        {"just inside the right edge", {20, 0, 20}, 1, true},
        {"straddling the right edge", {21.5f, 0, 20}, 1.5f, true},
        {"above the top", {0, 20, 20}, 1, false},
        {"below the bottom, wide", {0, -14, 20}, 3, true},
        {"a ground under the camera", {0, -2, 0}, 200, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(f.intersects(box(c.centre, c.half)), c.seen) << c.what;
    }
    // A Bounds to which nothing was added counts as empty and must be refused before any plane is
    // tried.
    EXPECT_FALSE(f.intersects(Bounds{})) << "nothing to see in an empty box";
}

TEST_F(FrustumTest, AnOrthographicCameraSeesABoxOfTheWorld) {
    // The side and above cases also tell the two projections apart: at 50 m a perspective view
    // would reach about 28.9 up and 51 sideways and would contain both boxes.
    const Frustum f = view(true);
    // 10 m up and down, 17.8 m to either side, 0.5 .. 100 m ahead.
    const Case cases[] = {
        {"ahead", {0, 0, 50}, 1, true},
        {"far off to the side", {25, 0, 50}, 1, false},
        {"just inside the side", {17, 0, 50}, 0.5f, true},
        {"above", {0, 12, 50}, 1, false},
        {"behind", {0, 0, -5}, 1, false},
        {"beyond", {0, 0, 105}, 1, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(f.intersects(box(c.centre, c.half)), c.seen) << c.what;
    }
}

TEST(BoundsTest, ABoxCarriedByAModelMatrixStaysRoundItsCorners) {
    Bounds unit = box({0, 0, 0}, 1);
    struct Move {
        const char* what;
        Mat4 m;
        Vec3 min, max;
    };
    // A corner at (1, 1) in the x-z plane lies sqrt(2) from the y axis, and a turn of 45 degrees
    // brings it onto x or z. The upright box round the result therefore grows from 1 to about
    // 1.414 on those axes, while y stays at 1.
    const float d = std::sqrt(2.0f);
    const Move moves[] = {
        {"moved", Mat4::trs({5, 0, -2}, Quat::identity(), Vec3::one()), {4, -1, -3}, {6, 1, -1}},
        {"scaled", Mat4::trs({}, Quat::identity(), {2, 1, 3}), {-2, -1, -3}, {2, 1, 3}},
        {"mirrored", Mat4::trs({}, Quat::identity(), {-2, 1, 1}), {-2, -1, -1}, {2, 1, 1}},
        {"turned 45 degrees about y",
         Mat4::trs({}, Quat::euler(0, 45, 0), Vec3::one()),
         {-d, -1, -d},
         {d, 1, d}},
    };
    for (const Move& m : moves) {
        // The result is again aligned to the axes. In the mirrored case the factor -2 sends x = -1
        // to 2 and x = 1 to -2, so min and max have to be sorted anew after the transform.
        const Bounds b = unit.transformed(m.m);
        for (int axis = 0; axis < 3; ++axis) {
            const float lo = axis == 0 ? b.min.x : axis == 1 ? b.min.y : b.min.z;
            const float hi = axis == 0 ? b.max.x : axis == 1 ? b.max.y : b.max.z;
            const float wantLo = axis == 0 ? m.min.x : axis == 1 ? m.min.y : m.min.z;
            const float wantHi = axis == 0 ? m.max.x : axis == 1 ? m.max.y : m.max.z;
            EXPECT_NEAR(lo, wantLo, 1e-4f) << m.what << " axis " << axis;
            EXPECT_NEAR(hi, wantHi, 1e-4f) << m.what << " axis " << axis;
        }
    }
    // Carrying an empty box along must not turn it into one with a real extent.
    EXPECT_TRUE(Bounds{}.transformed(Mat4::identity()).empty());
    // The radius reaches from the centre to a corner: sqrt(1 + 1 + 1) for a box of half edge 1.
    EXPECT_FLOAT_EQ(unit.radius(), std::sqrt(3.0f));
}

}  // namespace
