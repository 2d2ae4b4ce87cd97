// Every task scene can be won by driving: from its start the vehicle is driven through the
// real controls (the desktop keys that press the on-screen pedals and turn the steering
// wheel) along a route a player would take, and the level's task completes with the
// vehicle on its wheels.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "app/Game.h"
#include "platform/core/GameObject.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Physics.h"
#include "platform/store/Store.h"
#include "platform/ui/Input.h"
#include "vehicle/SteeringScriptCS.h"

using namespace fg;

namespace {

constexpr float kDt = 1.0f / 60;

/// Presses and lets go of desktop keys the way a player's fingers would.
class Keys {
public:
    explicit Keys(Input& in) : in_(in) {}
    void set(const std::string& key, bool down) {
        const bool held = held_.count(key) > 0;
        if (down && !held) {
            in_.queueKeyDown(key);
            held_.insert(key);
        } else if (!down && held) {
            in_.queueKeyUp(key);
            held_.erase(key);
        }
    }

private:
    Input& in_;
    std::set<std::string> held_;
};

/// A point of the route and the pace to keep towards it (km/h; 0: stop there and wait
/// until `waitUntil` says the work there is done).
struct RoutePoint {
    float x, z;
    float pace = 20;
};

struct TaskRoute {
    const char* scene;
    const char* vehicle;
    std::vector<RoutePoint> points;
    /// Names an object that shows once the task is done.
    const char* doneWhenActive;
};

struct Outcome {
    bool done = false;
    float upY = 0;
    float seconds = 0;
    std::string failure;
};

Outcome drive(const TaskRoute& route) {
    GameOptions opt;
    opt.quiet = true;
    opt.startScene = route.scene;
    Game game(opt);
    Engine& e = game.engine();
    Keys keys(e.input());
    Outcome out;
    size_t target = 0;
    for (int frame = 0; frame < 60 * 120; ++frame) {
        game.runFrame(kDt);
        if (e.activeScene().name() != route.scene) {
            continue;
        }
        GameObject* done = e.find(route.doneWhenActive, true);
        if (done && done->activeInHierarchy()) {
            out.done = true;
            break;
        }
        if (e.store().getInt("faileddd") == 10) {
            out.failure = "the time ran out";
            break;
        }
        GameObject* vehicle = e.find(route.vehicle);
        GameObject* steerObj = e.find("Canvas/Controls/Steer");
        const SteeringScriptCS* steer =
            steerObj ? steerObj->getComponent<SteeringScriptCS>() : nullptr;
        if (!vehicle || !steer) {
            out.failure = "no vehicle or steering wheel";
            break;
        }
        out.upY = vehicle->transform().up().y;
        out.seconds = static_cast<float>(frame) * kDt;
        const Vec3 pos = vehicle->transform().position();
        const float speed = vehicle->getComponent<Rigidbody>()->velocity().length() * 3.6f;
        const RoutePoint& p = route.points[target];
        Vec3 to = Vec3{p.x, 0, p.z} - Vec3{pos.x, 0, pos.z};
        const bool last = target + 1 == route.points.size();
        if (to.length() < (p.pace == 0 ? 0.6f : 4.0f) && !last) {
            if (p.pace > 0 || speed < 0.5f) {
                ++target;
            }
        }
        // Steer towards the point, reading where the on-screen wheel stands now.
        const Vec3 fwd = vehicle->transform().forward();
        const float heading = std::atan2(fwd.x, fwd.z) * kRad2Deg;
        const float bearing = std::atan2(to.x, to.z) * kRad2Deg;
        const float error = deltaAngle(heading, bearing);
        const float wanted = clampf(error * 6.0f, -200.0f, 200.0f);
        const float wheel = steer->GetAngle();
        keys.set("right", wheel < wanted - 12.0f);
        keys.set("left", wheel > wanted + 12.0f);
        // Keep the pace, slower in the bends; come to a stop at a stopping point.
        float pace = std::fabs(error) > 25 ? std::min(p.pace, 10.0f) : p.pace;
        if (p.pace == 0) {
            pace = std::min(12.0f, to.length() * 4.0f);
        }
        if (std::getenv("DRIVE_TRACE") && frame % 30 == 0) {
            std::printf("t=%.1f pos=(%.1f,%.1f) target=%zu err=%.0f speed=%.1f %s\n", frame * kDt,
                        pos.x, pos.z, target, error, speed,
                        e.store().getInt("completeBG") ? "done" : "");
        }
        keys.set("up", speed < pace - 1);
        keys.set("down", speed > pace + 6);
    }
    return out;
}

class DriveTaskScenesTest : public ::testing::TestWithParam<TaskRoute> {};

TEST_P(DriveTaskScenesTest, TaskCanBeDoneByDriving) {
    const TaskRoute& r = GetParam();
    Outcome o = drive(r);
    EXPECT_EQ(o.failure, "") << r.scene;
    EXPECT_TRUE(o.done) << r.scene << ": the task was not done after " << o.seconds << " s";
    EXPECT_GT(o.upY, std::cos(30 * kDeg2Rad)) << r.scene << ": the vehicle is not on its wheels";
    EXPECT_LT(o.seconds, 120.0f) << r.scene;
}

const TaskRoute kRoutes[] = {
    {"Start Up", "TractorRig/Tractor", {{0, 90, 25}}, "Canvas/SuccessPanel"},
    {"Level 1", "HarvesterRig/Harvester", {{0, 45, 15}}, "Canvas/CompleteCaption"},
    {"Spray", "TractorRig/Tractor", {{0, 50, 15}}, "Canvas/CompleteCaption"},
    {"Level 2", "TractorRig/Tractor", {{0, 60, 15}}, "Canvas/CompleteCaption"},
    {"Level 3", "TractorRig/Tractor", {{0, 60, 25}, {0, 95, 15}}, "Canvas/CompleteCaption"},
    // Up the west half of the barley, round the headland and back down the east half: the
    // harvester turns no tighter than about 6 m, so it swings out west first and comes
    // round in a loop that ends heading down the east half.
    {"Harvest",
     "HarvesterRig/Harvester",
     {{-3.2f, 28, 12},
      {-8, 34, 10},
      {-8.5f, 41, 10},
      {-3, 46.5f, 10},
      {2.5f, 43, 10},
      {3.4f, 36, 10},
      {3.4f, 4, 12}},
     "Canvas/CompleteCaption"},
    // Stop the trolley under the chute (the tractor 4.3 m ahead of it), then on to the barn.
    {"Trolly",
     "TractorRig/Tractor",
     {{0, 20, 18}, {0, 34.3f, 0}, {0, 95, 15}},
     "Canvas/CompleteCaption"},
};

INSTANTIATE_TEST_SUITE_P(EveryTaskScene, DriveTaskScenesTest, ::testing::ValuesIn(kRoutes),
                         [](const auto& info) {
                             std::string n = info.param.scene;
                             for (char& c : n) {
                                 c = c == ' ' ? '_' : c;
                             }
                             return n;
                         });

}  // namespace
