// Every layout of the farm level can be won by driving: from the level's start marker, the
// vehicle is driven through its real controls (the desktop keys that press the on-screen
// pedals and turn the steering wheel) along the road to the parking yard, and the civilians
// then walk to it and win the level.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include "app/Game.h"
#include "platform/core/GameObject.h"
#include "platform/core/StaticFields.h"
#include "platform/engine/Engine.h"
#include "platform/store/Store.h"
#include "platform/ui/Input.h"
#include "platform/ui/Ui.h"
#include "scenes/FarmLayouts.h"
#include "services/AdsSdk.h"
#include "services/LivesService.h"
#include "state/SharedState.h"
#include "vehicle/SteeringScriptCS.h"

using namespace fg;

namespace {

/// Presses and lets go of desktop keys the way a player's fingers would.
class Keys {
public:
    explicit Keys(Input& in) : in_(in) {}
    void set(const std::string& key, bool down) {
        bool held = held_.count(key) > 0;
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

/// The point `ahead` metres along the road past the point of the road nearest to `p`;
/// `segment` receives the segment that point lies on.
Vec3 lookAhead(const std::vector<Vec3>& road, Vec3 p, float ahead, size_t& segment) {
    float bestDist = 1e9f;
    float bestArc = 0;
    float arc = 0;
    for (size_t i = 0; i + 1 < road.size(); ++i) {
        Vec3 ab = road[i + 1] - road[i];
        float len = ab.length();
        float t = clampf(dot(p - road[i], ab) / (len * len), 0, 1);
        float d = (road[i] + ab * t - p).length();
        if (d < bestDist) {
            bestDist = d;
            bestArc = arc + t * len;
        }
        arc += len;
    }
    float want = std::min(bestArc + ahead, arc);
    arc = 0;
    for (size_t i = 0; i + 1 < road.size(); ++i) {
        Vec3 ab = road[i + 1] - road[i];
        float len = ab.length();
        if (want <= arc + len) {
            segment = i + 1;
            return road[i] + ab * ((want - arc) / len);
        }
        arc += len;
    }
    segment = road.size() - 1;
    return road.back();
}

struct DriveResult {
    bool parked = false;
    bool won = false;
    double parkedAt = 0;
    std::string failure;
};

/// Drives level `level` (layout 1..14 for levels 1..14) and reports what happened.
DriveResult drive(int level) {
    StaticFields::instance().resetAll();
    LivesService::instance().reset();
    AdsSdk::instance().reset();
    GuiManagersShared::lvlNumber = level;
    GameOptions opt;
    opt.quiet = true;
    opt.startScene = "GP1";
    Game game(opt);
    Engine& e = game.engine();
    Keys keys(e.input());
    const int layout = ((level - 1) % 14) + 1;
    const auto road = farm::roadOf(layout);
    size_t target = 1;
    Vec3 last;
    DriveResult r;
    const float dt = 1.0f / 60;
    for (int frame = 0; frame < 60 * 150; ++frame) {
        game.runFrame(dt);
        if (e.activeScene().name() != "GP1") {
            continue;
        }
        // Odd levels open with the phone call; the player skips it with its button.
        if (GameObject* skip = e.find("Canvas/PhoneCall/SkipButton")) {
            e.ui().click(*skip);
        }
        GameObject* steerObj = e.find("Canvas/Controls/Steer");
        const SteeringScriptCS* steer =
            steerObj ? steerObj->getComponent<SteeringScriptCS>() : nullptr;
        GameObject* vehicle =
            e.find(layout == 11 ? "HarvesterRig/Harvester" : "TractorRig/Tractor");
        if (!vehicle) {
            r.failure = "no vehicle";
            break;
        }
        std::string reason = e.store().getString("innocentinjured");
        if (reason == "injured" || reason == "healthfinished" || reason == "timefinished") {
            Vec3 p = vehicle->transform().position();
            r.failure = reason + " at (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ", " +
                        std::to_string(p.z) + ") up " +
                        std::to_string(vehicle->transform().up().y) + " (" +
                        ") heading for road point " + std::to_string(target);
            break;
        }
        if (GameManagerShared::gamewin) {
            r.won = true;
            break;
        }
        if (ParkingManagerShared::bahrcivilian && !r.parked) {
            r.parked = true;
            r.parkedAt = e.time().timeSinceLevelLoad;
        }
        if (r.parked) {
            keys.set("up", false);
            keys.set("left", false);
            keys.set("right", false);
            continue;
        }
        // Aim at the point of the road 10 m beyond the nearest one, as a driver looks ahead.
        Vec3 pos = vehicle->transform().position();
        Vec3 to = lookAhead(road, pos, 10.0f, target) - pos;
        to.y = 0;
        Vec3 fwd = vehicle->transform().forward();
        float heading = std::atan2(fwd.x, fwd.z) * kRad2Deg;
        float bearing = std::atan2(to.x, to.z) * kRad2Deg;
        float error = deltaAngle(heading, bearing);
        if (std::getenv("DRIVE_TRACE") && frame % 30 == 0) {
            std::printf("t=%.1f pos=(%.1f,%.1f) head=%.1f want=%.1f err=%.1f\n",
                        e.time().timeSinceLevelLoad, pos.x, pos.z, heading, bearing, error);
        }
        // Turn the wheel towards an angle that grows with the heading error, reading where
        // the wheel stands now, as a player watches the on-screen wheel.
        float wheel = steer ? steer->GetAngle() : 0.0f;
        float wanted = clampf(error * 6.0f, -200.0f, 200.0f);
        keys.set("right", wheel < wanted - 15.0f);
        keys.set("left", wheel > wanted + 15.0f);
        // Keep to a farm-track pace, slower in the bends.
        float speed = frame == 0 ? 0.0f : (pos - last).length() / dt * 3.6f;
        last = pos;
        float limit = std::fabs(error) > 20 ? 12.0f : 28.0f;
        keys.set("up", speed < limit);
    }
    return r;
}

class DriveLayoutsTest : public ::testing::TestWithParam<int> {};

TEST_P(DriveLayoutsTest, LayoutCanBeDrivenToItsYardAndWon) {
    const int level = GetParam();
    DriveResult r = drive(level);
    EXPECT_EQ(r.failure, "") << "level " << level;
    EXPECT_TRUE(r.parked) << "level " << level << " never reached its yard";
    EXPECT_TRUE(r.won) << "level " << level << ": the civilians never reached the vehicle";
}

INSTANTIATE_TEST_SUITE_P(EveryLayout, DriveLayoutsTest, ::testing::Range(1, 15),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

}  // namespace
