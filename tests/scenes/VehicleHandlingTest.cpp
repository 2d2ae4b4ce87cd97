// How the farm vehicles drive, measured on the real farm level scene's rigs on its flat
// lowland south of the farms, through the player's keys: flat-out speed and pick-up, the
// brake pedal, the handbrake (the P button and the parking zone's lock), rolling out with no
// pedal, a full lock at top speed and the turning circle at walking pace.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "FarmSession.h"
#include "scenes/FarmGround.h"
#include "state/Keys.h"

using namespace fg;
using namespace fg::test;

namespace {

/// Open flat ground south of the farms, with kilometres ahead heading east.
const Vec3 kLowland{-250, 0.3f, -150};
constexpr float kEast = 90;

struct Rig {
    const char* name;
    int level;  // a level that drives this rig
};
const Rig kTractor{"tractor", 2};
const Rig kHarvester{"harvester", 11};

/// Full throttle from standing until the speed stops rising; returns the top speed in
/// km/h and the seconds to 30 km/h.
struct PickUp {
    float topKmh = 0;
    float to30 = -1;
};
PickUp flatOut(FarmSession& s) {
    PickUp p;
    s.keys().set("up", true);
    float best = 0;
    float bestAt = 0;
    for (int i = 1; i < 60 * 40; ++i) {
        s.frame();
        const float t = static_cast<float>(i) * FarmSession::kDt;
        const float v = s.forwardSpeed();
        if (p.to30 < 0 && v * 3.6f >= 30) {
            p.to30 = t;
        }
        if (v > best + 0.02f) {
            best = v;
            bestAt = t;
        }
        if (t - bestAt > 3) {
            break;  // no faster for three seconds: flat out
        }
    }
    p.topKmh = best * 3.6f;
    return p;
}

/// What the vehicle did between letting go of the throttle at top speed and standing.
struct Stop {
    float distance = 0;    // metres travelled until stopped (or below `until`)
    float worstTilt = 0;   // degrees, during the stop
    int wheelsAtStop = 0;  // on the ground when it stopped
    float restTilt = 0;    // degrees, a second after the stop
    bool stopped = false;
};

enum class Stopping { BrakePedal, HandbrakeButton, ParkingLock, NoPedal };

Stop stopFromTopSpeed(FarmSession& s, Stopping how, float until) {
    flatOut(s);
    s.keys().set("up", false);
    if (how == Stopping::BrakePedal) {
        s.keys().set("down", true);
    } else if (how == Stopping::HandbrakeButton) {
        s.keys().set("space", true);
    } else if (how == Stopping::ParkingLock) {
        // As the parking zone does when the vehicle enters it.
        s.engine().store().setString(keys::rrcc_control, "brakeapply");
    }
    Stop r;
    const Vec3 from = s.position();
    for (int i = 0; i < 60 * 60 && !r.stopped; ++i) {
        s.frame();
        r.worstTilt = std::max(r.worstTilt, s.tilt());
        if (s.speed() < until) {
            r.stopped = true;
            r.wheelsAtStop = s.wheelsOnGround();
        }
    }
    Vec3 d = s.position() - from;
    d.y = 0;
    r.distance = d.length();
    // Standing: the player lets go of the pedal (held on, it would reverse).
    s.keys().releaseAll();
    s.frames(60);
    r.restTilt = s.tilt();
    return r;
}

/// Full right lock held at top speed for six seconds: the worst tilt.
float fullLockAtTopSpeed(FarmSession& s) {
    flatOut(s);
    s.keys().set("right", true);
    float worst = 0;
    for (int i = 0; i < 60 * 6; ++i) {
        s.frame();
        worst = std::max(worst, s.tilt());
    }
    return worst;
}

/// Radius of the circle the vehicle drives at full lock at walking pace (1.2 to 1.5 m/s).
float turningRadius(FarmSession& s) {
    s.keys().set("right", true);
    std::vector<Vec3> path;
    for (int i = 0; i < 60 * 40; ++i) {
        s.keys().set("up", s.forwardSpeed() < 1.2f);
        s.frame();
        if (i > 60 * 8 && i % 10 == 0) {
            path.push_back(s.position());
        }
    }
    float diameter = 0;
    for (size_t a = 0; a < path.size(); ++a) {
        for (size_t b = a + 1; b < path.size(); ++b) {
            Vec3 d = path[a] - path[b];
            d.y = 0;
            diameter = std::max(diameter, d.length());
        }
    }
    return diameter * 0.5f;
}

PickUp flatOutOn(const Rig& rig) {
    FarmSession s(rig.level);
    s.place(kLowland, kEast);
    return flatOut(s);
}

/// Let down from 0.3 m onto its wheels: how far it bounces back above where it settles, and
/// the seconds until it stays within a centimetre of it.
struct Settle {
    float rebound = 0;
    float seconds = 0;
};
Settle settleAfterDrop(FarmSession& s) {
    s.vehicle()->teleportTo(kLowland + Vec3{0, 0.3f, 0}, Quat::euler(0, kEast, 0));
    std::vector<float> heights;
    for (int i = 0; i < 60 * 4; ++i) {
        s.frame();
        heights.push_back(s.position().y);
    }
    const float rest = heights.back();
    Settle r;
    // After its lowest point, the highest it comes back up.
    const size_t low =
        static_cast<size_t>(std::min_element(heights.begin(), heights.end()) - heights.begin());
    r.rebound = *std::max_element(heights.begin() + static_cast<long>(low), heights.end()) - rest;
    for (size_t i = heights.size(); i-- > 0;) {
        if (std::fabs(heights[i] - rest) > 0.01f) {
            r.seconds = static_cast<float>(i + 1) * FarmSession::kDt;
            break;
        }
    }
    return r;
}

struct Figures {
    PickUp pickUp;
    Stop brake, handbrake, lock, coast;
    float fullLockTilt = 0;
    float radius = 0;
    Settle settle;
};

Figures measure(const Rig& rig) {
    Figures f;
    auto session = [&rig] {
        auto s = std::make_unique<FarmSession>(rig.level);
        s->place(kLowland, kEast);
        return s;
    };
    f.pickUp = flatOut(*session());
    f.brake = stopFromTopSpeed(*session(), Stopping::BrakePedal, 0.05f);
    f.handbrake = stopFromTopSpeed(*session(), Stopping::HandbrakeButton, 0.05f);
    f.lock = stopFromTopSpeed(*session(), Stopping::ParkingLock, 0.05f);
    f.coast = stopFromTopSpeed(*session(), Stopping::NoPedal, 1.5f);
    f.fullLockTilt = fullLockAtTopSpeed(*session());
    f.radius = turningRadius(*session());
    f.settle = settleAfterDrop(*session());
    if (std::getenv("HANDLING_FIGURES")) {
        std::printf(
            "%s: top %.1f km/h, 0-30 %.2f s | brake %.1f m tilt %.1f wheels %d rest %.1f | "
            "P %.1f m tilt %.1f rest %.1f | lock %.1f m tilt %.1f rest %.1f | coast %.1f m | "
            "full lock tilt %.1f | radius %.1f m | settles in %.2f s, rebound %.3f m\n",
            rig.name, f.pickUp.topKmh, f.pickUp.to30, f.brake.distance, f.brake.worstTilt,
            f.brake.wheelsAtStop, f.brake.restTilt, f.handbrake.distance, f.handbrake.worstTilt,
            f.handbrake.restTilt, f.lock.distance, f.lock.worstTilt, f.lock.restTilt,
            f.coast.distance, f.fullLockTilt, f.radius, f.settle.seconds, f.settle.rebound);
    }
    return f;
}

}  // namespace

class VehicleHandlingTest : public ::testing::TestWithParam<Rig> {};

TEST_P(VehicleHandlingTest, DrivesStopsAndTurnsLikeAFarmVehicle) {
    const Rig& rig = GetParam();
    const Figures f = measure(rig);
    struct Check {
        const char* what;
        float value;
        float lo, hi;
    };
    const Check checks[] = {
        {"top speed, km/h", f.pickUp.topKmh, rig.level == kTractor.level ? 35.0f : 30.0f, 55},
        {"0 to 30 km/h, s", f.pickUp.to30, 3, 6},
        {"brake pedal: stopping distance, m", f.brake.distance, 0, 20},
        {"brake pedal: worst tilt, degrees", f.brake.worstTilt, 0, 10},
        {"brake pedal: wheels on the ground when stopped", float(f.brake.wheelsAtStop), 4, 4},
        {"P button: worst tilt, degrees", f.handbrake.worstTilt, 0, 15},
        {"P button: tilt at rest, degrees", f.handbrake.restTilt, 0, 5},
        {"P button: stopping distance, m", f.handbrake.distance, 0, 30},
        {"parking lock: worst tilt, degrees", f.lock.worstTilt, 0, 15},
        {"parking lock: tilt at rest, degrees", f.lock.restTilt, 0, 5},
        {"parking lock: stopping distance, m", f.lock.distance, 0, 30},
        {"no pedal: distance to walking pace, m", f.coast.distance, 0, 60},
        {"full lock at top speed: worst tilt, degrees", f.fullLockTilt, 0, 20},
        {"turning radius at walking pace, m", f.radius, 2, 8},
        {"let down: rebound above rest, m", f.settle.rebound, 0, 0.03f},
        {"let down: seconds to settle within 1 cm", f.settle.seconds, 0, 1.5f},
    };
    for (const Check& c : checks) {
        EXPECT_GE(c.value, c.lo) << rig.name << ": " << c.what;
        EXPECT_LE(c.value, c.hi) << rig.name << ": " << c.what;
    }
    for (const Stop* stop : {&f.brake, &f.handbrake, &f.lock, &f.coast}) {
        EXPECT_TRUE(stop->stopped) << rig.name;
    }
}

INSTANTIATE_TEST_SUITE_P(FarmRigs, VehicleHandlingTest, ::testing::Values(kTractor, kHarvester),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(VehicleHandlingTest, CrossesAThirtyCentimetreKerbAtThirtyWithoutRolling) {
    const Rig& rig = GetParam();
    FarmSession s(rig.level);
    s.place(kLowland, kEast);
    // The farm's own kerb, 60 m ahead across the way east.
    const Vec3 kerb = kLowland + Vec3{60, 0, 0};
    scenes::buildKerb(s.engine().activeScene(), nullptr, {kerb.x, 0, kerb.z}, {1, 0, 0}, 0.3f);
    float worst = 0;
    float slowest = 1e9f;
    float atKerb = 0;
    bool passed = false;
    for (int i = 0; i < 60 * 20 && !passed; ++i) {
        // Up to 30 km/h and held there, as a driver on a farm track.
        s.keys().set("up", s.forwardSpeed() * 3.6f < 30);
        s.frame();
        const float x = s.position().x;
        if (x > kerb.x - 6 && x < kerb.x + 6) {
            if (atKerb == 0) {
                atKerb = s.forwardSpeed() * 3.6f;
            }
            worst = std::max(worst, s.tilt());
            slowest = std::min(slowest, s.forwardSpeed() * 3.6f);
        }
        passed = x > kerb.x + 6;
    }
    s.keys().releaseAll();
    s.frames(120);
    EXPECT_TRUE(passed) << rig.name << " did not get over the kerb";
    EXPECT_GT(atKerb, 27) << rig.name << " reached the kerb at " << atKerb << " km/h";
    EXPECT_LT(worst, 20) << rig.name << ": worst tilt over the kerb";
    EXPECT_GT(slowest, 15) << rig.name << " was nearly stopped by the kerb";
    EXPECT_LT(s.tilt(), 3) << rig.name << " after the kerb";
    EXPECT_EQ(s.wheelsOnGround(), 4) << rig.name;
    if (std::getenv("HANDLING_FIGURES")) {
        std::printf("%s over a 0.3 m kerb at %.1f km/h: worst tilt %.1f, slowest %.1f km/h\n",
                    rig.name, atKerb, worst, slowest);
    }
}

TEST(VehicleSpeedsTest, TheHarvesterIsALittleSlowerThanTheTractor) {
    const float tractor = flatOutOn(kTractor).topKmh;
    const float harvester = flatOutOn(kHarvester).topKmh;
    EXPECT_LT(harvester, tractor * 0.95f);
    EXPECT_GT(harvester, tractor * 0.7f);
}
