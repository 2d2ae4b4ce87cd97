// The race ridden through its real controls: the desktop keys press the on-screen pedal
// and steering buttons the way a player's fingers would. A clean ride beats both opponents
// to the finish, the bicycle stays on the road and on its wheels and leans into the bends.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include "app/Game.h"
#include "platform/core/GameObject.h"
#include "platform/engine/Engine.h"
#include "platform/store/Store.h"
#include "platform/ui/Input.h"
#include "race/BicycleRider.h"
#include "race/GamePlay.h"
#include "scenes/RaceScene.h"
#include "scenes/RaceTrack.h"
#include "state/SharedState.h"

using namespace fg;

namespace {

constexpr float kFrame = 1.0f / 60;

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

class RaceRide {
public:
    explicit RaceRide(int cycle) {
        GameOptions o;
        o.quiet = true;
        o.startScene = "GamePlay";
        game = std::make_unique<Game>(o);
        GameMenuShared::Cycle = cycle;  // in the new process, before its first frame
        frames(2);
    }
    ~RaceRide() { game.reset(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            game->runFrame(kFrame);
        }
    }
    Engine& engine() { return game->engine(); }
    GamePlay* session() { return engine().findObjectOfType<GamePlay>(); }
    BicycleRider* rider() { return engine().findObjectOfType<BicycleRider>(); }
    int pref(const char* key) { return engine().store().getInt(key); }

    std::unique_ptr<Game> game;
};

struct Ride {
    float finishedAt = -1;  // race seconds after "GO"
    float maxLean = 0;
    float minUp = 1;
    float topSpeed = 0;
    float farthestOff = 0;  // metres from the centre line
};

/// Rides the course as a careful player: pedal, look 9 m ahead and steer towards it, ease
/// off in the tight bends.
Ride rideClean(RaceRide& r) {
    Keys keys(r.engine().input());
    const race::Track& t = race::track();
    Ride out;
    float raceTime = 0;
    for (int frame = 0; frame < 60 * 120; ++frame) {
        r.frames(1);
        GamePlay* g = r.session();
        BicycleRider* b = r.rider();
        if (!g || !b) {
            ADD_FAILURE() << "the race is gone";
            break;
        }
        if (g->timer2 >= 0) {
            continue;  // the countdown
        }
        raceTime += kFrame;
        if (r.pref("alreadyCompleted") == 100 || r.pref("alreadyFailed") == 100) {
            if (out.finishedAt < 0 && r.pref("alreadyCompleted") == 100) {
                out.finishedAt = raceTime;
            }
            break;
        }
        Transform& tr = b->transform();
        Vec3 pos = tr.position();
        float lateral = 0;
        float s = t.nearest(pos, &lateral);
        out.farthestOff = std::max(out.farthestOff, std::fabs(lateral));
        Vec3 aim = t.at(s + 9, 0) - pos;
        float heading = tr.eulerAngles().y;
        float error = deltaAngle(heading, std::atan2(aim.x, aim.z) * kRad2Deg);
        float wanted = clampf(error * 0.6f, -b->highSpeedSteer * 3, b->highSpeedSteer * 3);
        keys.set("right", b->steer < wanted - 0.4f);
        keys.set("left", b->steer > wanted + 0.4f);
        float bend = std::fabs(deltaAngle(t.yaw(s), t.yaw(s + 20)));
        keys.set("up", b->speed < (bend > 35 ? 8.0f : 20.0f));
        out.maxLean = std::max(out.maxLean, std::fabs(b->lean));
        out.topSpeed = std::max(out.topSpeed, b->speed);
        if (GameObject* m = b->model.get()) {
            out.minUp = std::min(out.minUp, m->transform().up().y);
        }
        if (std::getenv("RIDE_TRACE") && frame % 60 == 0) {
            std::printf("t=%.1f s=%.0f lat=%.2f v=%.1f steer=%.1f lean=%.1f pitch=%.1f\n", raceTime,
                        s, lateral, b->speed, b->steer, b->lean, b->pitch);
        }
    }
    return out;
}

TEST(RaceRideTest, ACleanRideBeatsBothOpponentsOnItsWheels) {
    RaceRide r(1);
    Ride ride = rideClean(r);
    std::printf(
        "course %.0f m, finish at %.0f m: clean ride %.1f s (opponents at %.0f and %.0f s)\n",
        race::track().length(), race::finishArc(), ride.finishedAt, scenes::kOpponent1Finish,
        scenes::kOpponent2Finish);
    ASSERT_GT(ride.finishedAt, 0) << "the player never won";
    EXPECT_EQ(r.pref("alreadyFailed"), 0);
    EXPECT_LT(ride.farthestOff, race::kRoadWidth * 0.5f) << "the ride left the road";
    EXPECT_GT(ride.maxLean, 8) << "a bicycle leans into its bends";
    EXPECT_LE(ride.maxLean, 35);
    EXPECT_GT(ride.minUp, std::cos(36 * kDeg2Rad)) << "the bicycle stays on its wheels";
    EXPECT_GT(ride.topSpeed, 9);
}

}  // namespace
