// Cameras: viewports in screen pixels (a minimap in a corner), projection of world points,
// rays through pixels, and the order cameras draw in.

#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/engine/Engine.h"
#include "platform/graphics/Camera.h"

using namespace fg;

namespace {

// Checks the camera's arithmetic, from viewport to pixels, world to screen and back, depth range,
// drawing order and layers, without drawing a picture. The camera() helper puts a Camera on a new
// object in the active scene, and each test hands the screen size or aspect to the call it checks.
// Screen points have their origin at the bottom left, with z as the distance ahead of the camera.
// The fixture is built anew for each test, so only cameras made in that test take part in its
// drawing order.
class CameraTest : public ::testing::Test {
protected:
    // Angles are in degrees. Each call adds another camera to the scene, which the drawing-order
    // test relies on.
    Camera* camera(const char* name, Vec3 at = {}, Vec3 euler = {}) {
        GameObject* o = engine.activeScene().createObject(name);
        o->transform().setPosition(at);
        o->transform().setEulerAngles(euler);
        return o->addComponent<Camera>();
    }
    Engine engine;
};

}  // namespace

TEST_F(CameraTest, ViewportRectsInPixels) {
    struct Case {
        ViewportRect viewport;
        PixelRect expected;
    };
    // Viewports are fractions of the screen and are cut to it: 0.9 + 0.5 passes 1, so only 0.1
    // remains, 128 of 1280 pixels. From -0.25, a width of 0.5 keeps 0.25, or 320 pixels. If either
    // side comes out empty, both sizes are 0.
    const Case cases[] = {
        {{0, 0, 1, 1}, {0, 0, 1280, 720}},
        {{0.75f, 0.75f, 0.25f, 0.25f}, {960, 540, 320, 180}},  // minimap, top-right
        {{0, 0, 0.5f, 1}, {0, 0, 640, 720}},
        {{0.9f, 0.9f, 0.5f, 0.5f}, {1152, 648, 128, 72}},  // cut at the screen's edge
        {{-0.25f, 0, 0.5f, 0.5f}, {0, 0, 320, 360}},
        {{1.2f, 0, 0.3f, 0.3f}, {1280, 0, 0, 0}},  // nothing on screen
        {{0.2f, 0.2f, 0, 0.5f}, {256, 144, 0, 0}},
    };
    Camera* c = camera("cam");
    for (const Case& k : cases) {
        c->setRect(k.viewport);
        // The stored viewport comes back as it was set; only pixelRect cuts it to the screen.
        EXPECT_EQ(c->rect(), k.viewport);
        PixelRect r = c->pixelRect(1280, 720);
        EXPECT_EQ(r, k.expected) << k.viewport.x << "," << k.viewport.y << " -> " << r.x << ","
                                 << r.y << " " << r.width << "x" << r.height;
    }
    c->setRect({0.75f, 0.75f, 0.25f, 0.25f});
    EXPECT_FLOAT_EQ(c->aspect(1280, 720), 320.0f / 180.0f);
    c->setRect({2, 2, 1, 1});
    // An empty viewport gives an aspect of 1, where dividing its sides would be 0 by 0.
    EXPECT_FLOAT_EQ(c->aspect(1280, 720), 1.0f);
}

TEST_F(CameraTest, WorldPointsLandWhereTheCameraLooks) {
    Camera* c = camera("cam", {0, 2, -10});
    Vec3 centre = c->worldToScreenPoint({0, 2, 0}, 1280, 720);
    EXPECT_NEAR(centre.x, 640, 0.01f);
    EXPECT_NEAR(centre.y, 360, 0.01f);
    // The third value is the distance ahead, here from z -10 to 0. It turns negative behind the
    // camera, as checked below.
    EXPECT_NEAR(centre.z, 10, 1e-4f);
    Vec3 rightUp = c->worldToScreenPoint({1, 3, 0}, 1280, 720);
    EXPECT_GT(rightUp.x, 640);  // +X is to the right, +Y up
    EXPECT_GT(rightUp.y, 360);
    EXPECT_LT(c->worldToScreenPoint({0, 2, -20}, 1280, 720).z, 0);  // behind

    // A point at the top edge of a 60 degree view is at the top of the viewport.
    float edge = 10 * std::tan(30 * kDeg2Rad);
    // Half of 60 degrees at 10 m reaches 10 * tan(30), about 5.77 m above the axis.
    EXPECT_NEAR(c->worldToScreenPoint({0, 2 + edge, 0}, 1280, 720).y, 720, 0.05f);

    // In a minimap viewport the same point lands in the middle of the corner.
    c->setRect({0.75f, 0.75f, 0.25f, 0.25f});
    // The corner starts at 960, 540 and measures 320 by 180, so its middle is 1120, 630.
    Vec3 mini = c->worldToScreenPoint({0, 2, 0}, 1280, 720);
    EXPECT_NEAR(mini.x, 1120, 0.01f);
    EXPECT_NEAR(mini.y, 630, 0.01f);

    // Turned to look straight down, world +Z is up the screen.
    Camera* top = camera("top", {0, 50, 0}, {90, 0, 0});
    Vec3 ahead = top->worldToScreenPoint({0, 0, 5}, 1280, 720);
    EXPECT_NEAR(ahead.x, 640, 0.01f);
    EXPECT_GT(ahead.y, 360);
}

TEST_F(CameraTest, RaysThroughPixelsHitWhatIsDrawnThere) {
    // Moved and turned, so a mistake in either position or rotation would make the round trip
    // miss.
    Camera* c = camera("cam", {3, 1, -5}, {0, 30, 0});
    Vec3 target{4, 2, 6};
    Vec3 s = c->worldToScreenPoint(target, 1280, 720);
    Vec3 origin, dir;
    c->screenPointToRay({s.x, s.y}, 1280, 720, origin, dir);
    EXPECT_NEAR(dir.length(), 1, 1e-4f);
    Vec3 toTarget = (target - origin).normalized();
    // Allows about a quarter of a degree between the ray and the true direction.
    EXPECT_GT(dot(dir, toTarget), 0.99999f);
    // The ray starts on the near plane, not at the camera. Away from the centre that is slightly
    // farther than nearClipPlane, hence the slack.
    EXPECT_NEAR(distance(origin, c->transform().position()), c->nearClipPlane, 0.05f);
}

TEST_F(CameraTest, ProjectionMapsNearAndFarToTheDepthRange) {
    for (bool ortho : {false, true}) {
        Camera* c = camera(ortho ? "ortho" : "persp");
        c->orthographic = ortho;
        c->nearClipPlane = 0.5f;
        c->farClipPlane = 200;
        Mat4 p = c->projectionMatrix(16.0f / 9);
        // The camera looks along +Z, so the near distance maps to -1 and the far one to 1, in both
        // kinds of projection.
        EXPECT_NEAR(p.projectPoint({0, 0, 0.5f}).z, -1, 1e-4f) << ortho;
        EXPECT_NEAR(p.projectPoint({0, 0, 200}).z, 1, 1e-3f) << ortho;
    }
}

TEST_F(CameraTest, CamerasDrawByDepthAndOnlyWhenEnabled) {
    // Made in a different order from the one expected, so sorting by depth has to do the work.
    Camera* minimap = camera("minimap");
    minimap->depth = 1;
    Camera* main = camera("main");
    main->depth = -1;
    Camera* off = camera("off");
    off->setEnabled(false);
    Camera* second = camera("second");
    second->depth = 1;
    main->gameObject()->setTag("MainCamera");

    std::vector<Camera*> order = Camera::drawingOrder(engine);
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(order[0], main);
    EXPECT_EQ(order[1], minimap);  // equal depths keep creation order
    EXPECT_EQ(order[2], second);
    EXPECT_EQ(Camera::main(engine), main);
    // Switching the object off must remove the camera from the tag lookup and the drawing order
    // alike, which leaves minimap and second.
    main->gameObject()->setActive(false);
    EXPECT_EQ(Camera::main(engine), nullptr);
    EXPECT_EQ(Camera::drawingOrder(engine).size(), 2u);
}

TEST_F(CameraTest, CullingMaskSelectsLayers) {
    Camera* c = camera("cam");
    EXPECT_TRUE(c->drawsLayer(0));
    EXPECT_TRUE(c->drawsLayer(31));
    // Sets bits 5 and 0, so only those two layers are drawn.
    c->cullingMask = (1 << 5) | 1;
    EXPECT_TRUE(c->drawsLayer(5));
    EXPECT_FALSE(c->drawsLayer(4));
    // Layers run from 0 to 31. 32 must be refused before it is used as a shift, since shifting a
    // 32-bit value by 32 is undefined in C++.
    EXPECT_FALSE(c->drawsLayer(32));
}
