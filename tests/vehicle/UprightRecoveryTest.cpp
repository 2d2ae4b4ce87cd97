// A vehicle lying on its side or roof is set back on its wheels after a few seconds, where
// it lies and facing the way it faced; one that is still moving, or frozen by a wreck, is
// left alone.

#include <gtest/gtest.h>

#include "VehicleRig.h"
#include "vehicle/UprightRecovery.h"

using namespace fg;
using namespace fg::test;

namespace {

class UprightRecoveryTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.log().setQuiet(true);
        Scene& s = engine.activeScene();
        buildGround(s);
        rig = buildVehicle(s, {0, 0, 0}, [&](VehicleRig& r) {
            r.body->setCenterOfMass({0, 0, 0});
            recovery = r.root->addComponent<UprightRecovery>();
        });
        runFrames(engine, 90);
        restHeight = rig.root->transform().position().y;
    }
    /// Lays the vehicle down at `where`, heading `yaw`, rolled by `roll` degrees.
    void layDown(Vec3 where, float yaw, float roll) {
        rig.root->teleportTo(where, Quat::euler(0, yaw, roll));
    }
    float tilt() const { return angleBetween(rig.root->transform().up(), Vec3::up()); }
    float heading() const {
        const Vec3 f = rig.root->transform().forward();
        return std::atan2(f.x, f.z) * kRad2Deg;
    }

    Engine engine;
    VehicleRig rig;
    UprightRecovery* recovery = nullptr;
    float restHeight = 0;  // of the origin, standing on its wheels
};

TEST_F(UprightRecoveryTest, OnItsRoofItIsSetBackAfterThreeSecondsWhereItLies) {
    struct Case {
        const char* name;
        float roll;
        float yaw;
    };
    for (Case c : {Case{"on its roof heading north-east", 180, 30},
                   Case{"on its roof heading west", 180, -90}}) {
        SCOPED_TRACE(c.name);
        const Vec3 where{10, 1.2f, -5};
        layDown(where, c.yaw, c.roll);
        runFrames(engine, 60);
        ASSERT_GT(tilt(), 60);
        // Lying still: nothing before three seconds have passed...
        runFrames(engine, 60);
        EXPECT_GT(tilt(), 60);
        // ...then back on its wheels within the next two.
        runFrames(engine, 120);
        EXPECT_LT(tilt(), 3);
        Vec3 moved = rig.root->transform().position() - where;
        moved.y = 0;
        EXPECT_LT(moved.length(), 1.5f) << "where it lay";
        EXPECT_NEAR(deltaAngle(heading(), c.yaw), 0, 2) << "facing the way it faced";
        EXPECT_LT(rig.body->velocity().length(), 0.2f);
        EXPECT_GE(recovery->recoveries, 1);
        EXPECT_NEAR(rig.root->transform().position().y, restHeight, 0.05f) << "on its wheels";
    }
}

TEST_F(UprightRecoveryTest, AVehicleStillMovingOrFrozenByAWreckIsLeftAlone) {
    // Sliding on its roof: the clock waits for it to come to rest.
    layDown({0, 1.2f, 0}, 0, 180);
    runFrames(engine, 30);
    for (int i = 0; i < 240; ++i) {
        rig.body->setVelocity({2, 0, 0});
        engine.runFrame(kFrame);
    }
    EXPECT_GT(tilt(), 150);
    EXPECT_EQ(recovery->recoveries, 0);
    // Frozen where it was wrecked: it stays on its roof.
    rig.body->isKinematic = true;
    runFrames(engine, 300);
    EXPECT_GT(tilt(), 150);
    EXPECT_EQ(recovery->recoveries, 0);
}

}  // namespace
