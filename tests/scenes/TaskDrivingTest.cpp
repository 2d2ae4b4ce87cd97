// The task levels' vehicles as a player drives them: the farm's tractor and harvester rigs
// and tuning on the wheel-collider drive, built as the task scenes build them, on flat
// ground and worked through the desktop keys that press the on-screen pedals and turn the
// wheel.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWheel.h"
#include "platform/ui/Input.h"
#include "scenes/Props.h"
#include "scenes/TaskSceneKit.h"
#include "scenes/VehicleRigs.h"
#include "vehicle/CarController.h"
#include "vehicle/FlatDriveControl.h"

using namespace fg;

namespace {

constexpr float kDt = 1.0f / 60;

struct Figures {
    float topSpeedKmh = 0;
    float zeroTo30 = 0;        // seconds
    float coastStop = 0;       // metres from top speed to walking pace, no pedal
    float brakeStop = 0;       // metres from top speed to a stop on the brake pedal
    int wheelsAtStop = 0;      // wheels on the ground once stopped
    float worstTilt = 0;       // degrees, over the whole run
    float turnRadius = 0;      // metres, full lock at walking pace
    float tiltAtFullLock = 0;  // degrees, full lock at top speed
};

class Driver {
public:
    explicit Driver(scenes::DriveKind kind) {
        engine.log().setQuiet(true);
        engine.addScene("Flat", [this, kind](Scene& s) {
            GameObject* g = s.createObject("Ground");
            g->transform().setPosition({0, -0.5f, 0});
            g->addComponent<BoxCollider>()->size = {800, 1, 800};
            auto hud = scenes::tasks::buildHud(s, "Test", "drive", false);
            vehicle = scenes::tasks::placeVehicle(s, hud, kind, {0, 0.4f, -300}, 0).vehicle.root;
        });
        engine.loadScene(0);
        frames(60);  // settle on the springs
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine.runFrame(kDt);
            const float tilt = std::acos(clampf(vehicle->transform().up().y, -1, 1)) * kRad2Deg;
            worstTilt = std::max(worstTilt, tilt);
        }
    }
    void key(const char* k, bool down) {
        if (down) {
            engine.input().queueKeyDown(k);
        } else {
            engine.input().queueKeyUp(k);
        }
    }
    float speed() const { return vehicle->getComponent<Rigidbody>()->velocity().length(); }
    Vec3 pos() const { return vehicle->transform().position(); }
    int wheelsOnGround() const {
        int n = 0;
        for (const char* w : {"WheelFL", "WheelFR", "WheelRL", "WheelRR"}) {
            const GameObject* o = vehicle->findChild(w);
            const WheelCollider* c = o ? o->getComponent<WheelCollider>() : nullptr;
            n += c && c->isGrounded() ? 1 : 0;
        }
        return n;
    }

    Engine engine;
    GameObject* vehicle = nullptr;
    float worstTilt = 0;
};

Figures measure(scenes::DriveKind kind) {
    Figures f;
    {
        Driver d(kind);
        d.key("up", true);
        int frames = 0;
        while (d.speed() < 30 / 3.6f && frames < 60 * 20) {
            d.frames(1);
            ++frames;
        }
        f.zeroTo30 = static_cast<float>(frames) * kDt;
        d.frames(60 * 12);
        f.topSpeedKmh = d.speed() * 3.6f;
        d.key("up", false);
        Vec3 at = d.pos();
        int guard = 0;
        while (d.speed() > 1.5f && guard++ < 60 * 60) {
            d.frames(1);
        }
        f.coastStop = distance(d.pos(), at);
        f.worstTilt = d.worstTilt;
    }
    {
        Driver d(kind);
        d.key("up", true);
        d.frames(60 * 14);
        d.key("up", false);
        d.key("down", true);
        Vec3 at = d.pos();
        const Vec3 fwd = d.vehicle->transform().forward();
        int guard = 0;
        while (dot(d.vehicle->getComponent<Rigidbody>()->velocity(), fwd) > 0.3f &&
               guard++ < 60 * 60) {
            d.frames(1);
        }
        f.brakeStop = distance(d.pos(), at);
        d.frames(60);
        f.wheelsAtStop = d.wheelsOnGround();
        f.worstTilt = std::max(f.worstTilt, d.worstTilt);
    }
    {
        Driver d(kind);
        d.key("right", true);
        d.frames(90);  // the wheel at full lock
        d.key("up", true);
        d.frames(40);
        d.key("up", false);
        // Walking pace on full lock: the circle's width over a full turn.
        float minX = 1e9f, maxX = -1e9f;
        for (int i = 0; i < 60 * 20; ++i) {
            d.key("up", d.speed() < 1.5f);
            d.frames(1);
            minX = std::min(minX, d.pos().x);
            maxX = std::max(maxX, d.pos().x);
        }
        f.turnRadius = (maxX - minX) * 0.5f;
    }
    {
        Driver d(kind);
        d.key("up", true);
        d.frames(60 * 14);
        d.worstTilt = 0;
        d.key("right", true);
        d.frames(60 * 4);
        f.tiltAtFullLock = d.worstTilt;
    }
    return f;
}

struct Expected {
    scenes::DriveKind kind;
    const char* name;
    float minTop, maxTop;  // km/h
    RigTuning (*tuning)();
};

class TaskDrivingTest : public ::testing::TestWithParam<Expected> {};

TEST_P(TaskDrivingTest, DrivesLikeAFarmVehicle) {
    const Expected& e = GetParam();
    const Figures f = measure(e.kind);
    std::printf(
        "%s: top %.1f km/h, 0-30 km/h %.2f s, coast to walking pace %.1f m, brake pedal "
        "stop %.1f m, worst tilt %.1f deg, turning radius %.1f m, tilt at full lock %.1f "
        "deg, %d wheels down at the stop\n",
        e.name, f.topSpeedKmh, f.zeroTo30, f.coastStop, f.brakeStop, f.worstTilt, f.turnRadius,
        f.tiltAtFullLock, f.wheelsAtStop);
    EXPECT_GE(f.topSpeedKmh, e.minTop);
    EXPECT_LE(f.topSpeedKmh, e.maxTop);
    EXPECT_GE(f.zeroTo30, 3.0f);
    EXPECT_LE(f.zeroTo30, 6.0f);
    // Letting go of the pedal slows it to walking pace within a farm yard's length...
    EXPECT_LE(f.coastStop, 40.0f);
    // ...and the brake pedal, which pulls backwards, stops it from top speed within 22 m.
    EXPECT_LE(f.brakeStop, 22.0f);
    EXPECT_EQ(f.wheelsAtStop, 4) << "it stopped on its nose or tail";
    EXPECT_LT(f.worstTilt, 10.0f) << "the body pitched or rolled while driving and stopping";
    EXPECT_LE(f.turnRadius, 8.0f) << "it cannot turn round on a farm track";
    EXPECT_GT(f.turnRadius, 2.0f);
    EXPECT_LT(f.tiltAtFullLock, 15.0f) << "full lock at top speed rolls it over";
    props::clearCaches();
}

TEST_P(TaskDrivingTest, IsTheFarmRigOnTheWheelColliderDrive) {
    // The same vehicle as on the farm: its mass and its springs, not a model of its own; the
    // task drive in place of the package's controller, and no wreck to throw.
    const Expected& e = GetParam();
    Driver d(e.kind);
    const RigTuning t = e.tuning();
    EXPECT_FLOAT_EQ(d.vehicle->getComponent<Rigidbody>()->mass, t.mass);
    EXPECT_NE(d.vehicle->getComponent<FlatDriveControl>(), nullptr);
    EXPECT_EQ(d.vehicle->getComponent<CarController>(), nullptr);
    EXPECT_EQ(d.vehicle->findChild("Body")->getComponent<Rigidbody>(), nullptr);
    // It stands on its springs at the farm rig's ride height: the tyres rest where drawn.
    const WheelCollider* rear = d.vehicle->findChild("WheelRL")->getComponent<WheelCollider>();
    WheelHit hit;
    ASSERT_TRUE(rear->getGroundHit(hit));
    const Vec3 tyre = d.vehicle->findChild("TyreRL")->transform().position();
    EXPECT_NEAR(tyre.y - hit.point.y, t.rearRadius, 0.05f);
    EXPECT_EQ(d.wheelsOnGround(), 4);
    props::clearCaches();
}

INSTANTIATE_TEST_SUITE_P(TaskVehicles, TaskDrivingTest,
                         ::testing::Values(Expected{scenes::DriveKind::FlatTractor, "tractor", 35,
                                                    45, tractorTuning},
                                           Expected{scenes::DriveKind::FlatHarvester, "harvester",
                                                    25, 35, harvesterTuning}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
