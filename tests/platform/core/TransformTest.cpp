// Transforms: world and local poses through parents, Euler angles, look-at, rotate-around;
// the drawing matrices the renderer asks about (mirroring, the pixel projection).

#include <gtest/gtest.h>

#include <cmath>

#include "CoreWorld.h"
#include "platform/core/GameObject.h"
#include "platform/core/Matrix.h"
#include "platform/core/Scene.h"

using namespace fg;

namespace {

// The tolerance applies to each axis by itself, not to the distance between the points.
void expectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(MathTest, EulerAnglesRoundTrip) {
    struct Case {
        Vec3 deg;
    };
    for (Case c : {Case{{0, 0, 0}}, Case{{0, 90, 0}}, Case{{30, 45, 10}}, Case{{0, 270, 0}},
                   Case{{350, 10, 0}}, Case{{0, 0, 180}}, Case{{45, 200, 300}}}) {
        Quat q = Quat::euler(c.deg);
        // The rotations are compared and not the angles, because different Euler triples can
        // describe the same rotation.
        Quat back = Quat::euler(q.eulerAngles());
        EXPECT_LT(angleBetween(q, back), 0.05f) << c.deg.x << "," << c.deg.y << "," << c.deg.z;
    }
    expectNear(Quat::euler(0, 90, 0).eulerAngles(), {0, 90, 0}, 1e-3f);
    // Angles come back in the range from 0 up to 360, so -90 is read as 270.
    expectNear(Quat::euler(0, -90, 0).eulerAngles(), {0, 270, 0}, 1e-3f);
}

TEST(MathTest, YawTurnsForwardTowardsRight) {
    expectNear(Quat::euler(0, 90, 0) * Vec3::forward(), Vec3::right());
    // A negative pitch raises the view: -90 about the x axis turns forward straight up.
    expectNear(Quat::euler(-90, 0, 0) * Vec3::forward(), Vec3::up());
}

TEST(MathTest, DeltaAngleTakesTheShortestWay) {
    struct Case {
        float from, to, expected;
    };
    // From 10 to 350 the plain difference is 340, and the shorter way is -20. An exact half turn
    // could go either way and is expected as +180.
    for (Case c : {Case{10, 350, -20}, Case{350, 10, 20}, Case{0, 180, 180}, Case{90, 90, 0},
                   Case{-170, 170, -20}}) {
        EXPECT_NEAR(deltaAngle(c.from, c.to), c.expected, 1e-4f) << c.from << "->" << c.to;
    }
}

class TransformTest : public ::testing::Test {
protected:
    // Without a parent the object becomes a root of the scene. The tests never delete what this
    // returns.
    GameObject* make(const char* name, GameObject* parent = nullptr) {
        return scene.createObject(name, parent);
    }
    // Must stay declared before the scene, which is built with a reference to it and is destroyed
    // first.
    fg::test::CoreWorld world;
    Scene scene{world, "A", 0};
};

TEST_F(TransformTest, ChildWorldPoseFollowsParent) {
    GameObject* parent = make("parent");
    parent->transform().setPosition({10, 0, 0});
    parent->transform().setEulerAngles({0, 90, 0});
    parent->transform().setLocalScale({2, 2, 2});
    GameObject* child = make("child", parent);
    child->transform().setLocalPosition({0, 0, 1});
    // Scale, rotation and position apply in that order: (0, 0, 1) doubles to (0, 0, 2), the yaw
    // turns it to (2, 0, 0), and the parent's position makes it (12, 0, 0).
    expectNear(child->transform().position(), {12, 0, 0});
    expectNear(child->transform().forward(), Vec3::right());
    // Setting a world position works backwards through the parent: the offset (0, 5, 0) lies on
    // the yaw axis, so only the scale changes it, to 2.5.
    child->transform().setPosition({10, 5, 0});
    expectNear(child->transform().localPosition(), {0, 2.5f, 0});
    expectNear(parent->transform().inverseTransformPoint({12, 0, 0}), {0, 0, 1});
}

TEST_F(TransformTest, ReparentingKeepsWorldPose) {
    GameObject* a = make("a");
    a->transform().setPosition({1, 2, 3});
    a->transform().setEulerAngles({0, 45, 0});
    GameObject* b = make("b");
    b->transform().setPosition({5, 5, 5});
    // With no second argument setParent keeps the world pose and recomputes the local one; the
    // chain test below passes false to keep the local pose instead.
    b->setParent(a);
    expectNear(b->transform().position(), {5, 5, 5});
    b->setParent(nullptr);
    expectNear(b->transform().position(), {5, 5, 5});
    EXPECT_EQ(a->childCount(), 0);
}

TEST_F(TransformTest, WorldPosesReadBeforeAChangeUpTheChainFollowIt) {
    // World poses are worked out once and kept; every change above a transform, read or not
    // before, shows in it at once, down to the grandchildren.
    GameObject* root = make("root");
    GameObject* mid = make("mid", root);
    GameObject* leaf = make("leaf", mid);
    mid->transform().setLocalPosition({0, 0, 1});
    leaf->transform().setLocalPosition({1, 0, 0});
    struct Step {
        const char* change;
        // A plain function pointer takes only lambdas without captures, so the three objects are
        // handed in as arguments.
        void (*apply)(GameObject* root, GameObject* mid, GameObject* leaf);
        Vec3 leafAt;
        Vec3 leafForward;
    };
    // The steps build on each other, so their order matters and each expected pose includes all
    // earlier changes. After the root's move and turn, the leaf's offset (1, 0, 1) becomes (1, 0,
    // -1), hence (11, 0, -1).
    const Step steps[] = {
        {"nothing", [](GameObject*, GameObject*, GameObject*) {}, {1, 0, 1}, Vec3::forward()},
        {"root moves",
         [](GameObject* r, GameObject*, GameObject*) {
             r->transform().setPosition({10, 0, 0});
         },
         {11, 0, 1},
         Vec3::forward()},
        {"root turns",
         [](GameObject* r, GameObject*, GameObject*) {
             r->transform().setEulerAngles({0, 90, 0});
         },
         {11, 0, -1},
         Vec3::right()},
        {"mid grows",
         [](GameObject*, GameObject* m, GameObject*) {
             // Mid's scale stretches the leaf's offset from (1, 0, 0) to (2, 0, 0) but not mid's
             // own position, so in the root's space the leaf is at (2, 0, 1).
             m->transform().setLocalScale({2, 2, 2});
         },
         {11, 0, -2},
         Vec3::right()},
        {"mid leaves root",
         [](GameObject*, GameObject* m, GameObject*) { m->setParent(nullptr, false); },
         {2, 0, 1},
         Vec3::forward()},
        {"leaf moves to root",
         [](GameObject* r, GameObject*, GameObject* l) { l->setParent(r, false); },
         {10, 0, -1},
         Vec3::right()},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.change);
        (void)leaf->transform().position();  // read before the change
        // The read just above makes sure a world pose has been worked out, so a change that fails
        // to reach the leaf shows up as the old pose.
        step.apply(root, mid, leaf);
        expectNear(leaf->transform().position(), step.leafAt);
        expectNear(leaf->transform().forward(), step.leafForward);
    }
}

TEST_F(TransformTest, LookAtPointsForwardAtTarget) {
    GameObject* cam = make("cam");
    cam->transform().setPosition({0, 10, -10});
    cam->transform().lookAt({0, 0, 0});
    expectNear(cam->transform().forward(), Vec3(0, -1, 1).normalized());
    // The forward direction alone would also accept a camera hanging upside down.
    EXPECT_GT(cam->transform().up().y, 0.0f);
}

TEST_F(TransformTest, RotateAroundMovesAndTurns) {
    GameObject* o = make("o");
    o->transform().setPosition({1, 0, 0});
    // The quarter turn about the vertical axis carries (1, 0, 0) to (0, 0, -1) and adds the same
    // 90 degrees to the object's own heading.
    o->transform().rotateAround({0, 0, 0}, Vec3::up(), 90);
    expectNear(o->transform().position(), {0, 0, -1});
    expectNear(o->transform().eulerAngles(), {0, 90, 0}, 1e-3f);
}

TEST_F(TransformTest, TranslateUsesLocalAxesByDefault) {
    GameObject* o = make("o");
    o->transform().setEulerAngles({0, 90, 0});
    // The object faces along x after its yaw, so two units along its own z axis end up on the
    // world's x axis.
    o->transform().translate({0, 0, 2});
    expectNear(o->transform().position(), {2, 0, 0});
    // With true the step follows the world axes, so the yaw no longer matters and z grows by 2.
    o->transform().translate({0, 0, 2}, true);
    expectNear(o->transform().position(), {2, 0, 2});
}

/// A drawing matrix mirrors exactly when its rotation and scale part has a negative
/// determinant (the renderer then turns the faces' winding round).
TEST(MatrixTest, LinearDeterminantTellsAMirroringMatrix) {
    struct Case {
        Vec3 scale;
        bool mirrors;
    };
    // Only an odd number of negative scales mirrors; two of them, as in (-1, -1, 1), amount to a
    // half turn.
    for (const Case& c :
         {Case{{1, 1, 1}, false}, Case{{2, 3, 0.5f}, false}, Case{{-1, 1, 1}, true},
          Case{{1, -2, 1}, true}, Case{{-1, -1, 1}, false}, Case{{-1, -1, -1}, true}}) {
        // The position and rotation are there to show that they do not matter: a rotation has
        // determinant 1, and the translation lies outside the linear part.
        const Mat4 m = Mat4::trs({5, -2, 9}, Quat::euler(20, 70, -30), c.scale);
        EXPECT_EQ(m.linearDeterminant() < 0, c.mirrors)
            << c.scale.x << " " << c.scale.y << " " << c.scale.z;
        // The size is the product of the scales, for instance 2 * 3 * 0.5 = 3.
        EXPECT_NEAR(std::fabs(m.linearDeterminant()), std::fabs(c.scale.x * c.scale.y * c.scale.z),
                    1e-4f);
    }
}

/// The pixel projection puts a picture's corners on clip space's corners.
TEST(MatrixTest, PixelsMapThePictureOntoClipSpace) {
    const Mat4 m = Mat4::pixels(1280, 720);
    // Pixel (0, 0) goes to (-1, -1), so y grows in the same direction in both spaces and the
    // projection does not flip the picture.
    expectNear(m.transformPoint({0, 0, 0}), {-1, -1, 0});
    expectNear(m.transformPoint({1280, 720, 0}), {1, 1, 0});
    expectNear(m.transformPoint({640, 360, 0}), {0, 0, 0});
}

}  // namespace
