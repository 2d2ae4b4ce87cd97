// Every layout of the farm level can be won by driving: from the level's start marker, the
// vehicle is driven through its real controls (the desktop keys that press the on-screen
// pedals and turn the steering wheel) along the road over its bumps (a kerb, a cattle grid,
// a ditch crossing) and the hills to the parking yard, and the civilians then walk to it and
// win the level, the vehicle standing on its wheels.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include "FarmSession.h"
#include "scenes/FarmLayouts.h"
#include "scenes/FarmTerrain.h"
#include "vehicle/SteeringScriptCS.h"

using namespace fg;
using namespace fg::test;

namespace {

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
    float tiltAtWin = 180;       // degrees from upright when the level was won
    float worstTilt = 0;         // degrees, on the whole drive
    std::vector<bool> overBump;  // each bump of the road, crossed on its width
};

/// Whether the step from `a` to `b` crosses the bump's line across the road, on the road.
bool crosses(const farm::Bump& bump, Vec3 a, Vec3 b) {
    const float sa = dot(a - bump.centre, bump.along);
    const float sb = dot(b - bump.centre, bump.along);
    if ((sa < 0) == (sb < 0)) {
        return false;
    }
    const Vec3 side{bump.along.z, 0, -bump.along.x};
    Vec3 mid = (a + b) * 0.5f - bump.centre;
    mid.y = 0;
    return std::fabs(dot(mid, side)) < farm::kRoadWidth * 0.5f;
}

/// Drives level `level` (layout 1..14 for levels 1..14) and reports what happened.
DriveResult drive(int level) {
    GameOptions opt;
    opt.quiet = true;
    opt.startScene = "GP1";
    Game game(opt);
    GuiManagersShared::lvlNumber = level;  // set in the new process, before its first frame
    Engine& e = game.engine();
    Keys keys(e.input());
    const int layout = ((level - 1) % 14) + 1;
    const auto road = farm::roadOf(layout);
    const auto bumps = farm::bumpsOf(layout);
    size_t target = 1;
    Vec3 last;
    Vec3 previous;
    DriveResult r;
    r.overBump.assign(bumps.size(), false);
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
        const Vec3 at = vehicle->transform().position();
        const float tilt = angleBetween(vehicle->transform().up(), Vec3::up());
        if (frame > 0) {
            r.worstTilt = std::max(r.worstTilt, tilt);
            for (size_t b = 0; b < bumps.size(); ++b) {
                r.overBump[b] = r.overBump[b] || crosses(bumps[b], previous, at);
            }
        }
        previous = at;
        if (GameManagerShared::gamewin) {
            r.won = true;
            r.tiltAtWin = tilt;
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
    EXPECT_LT(r.tiltAtWin, 10) << "level " << level << ": won with the vehicle tipped";
    EXPECT_LT(r.worstTilt, 30) << "level " << level << ": the vehicle rolled on the way";
    const auto bumps = farm::bumpsOf(((level - 1) % 14) + 1);
    ASSERT_EQ(bumps.size(), 3u);
    for (size_t b = 0; b < bumps.size(); ++b) {
        EXPECT_TRUE(r.overBump[b])
            << "level " << level << " never drove over its " << farm::bumpName(bumps[b].kind);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryLayout, DriveLayoutsTest, ::testing::Range(1, 15),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

}  // namespace
