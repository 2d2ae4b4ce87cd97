// Actors on paths: the patrolling walker, the vehicle that circles its points, the path
// vehicle that halts when bumped (and the wheels that stop with it), the rider that stops
// at its last point, the child who runs off, the invisible markers and the two running
// characters with their turning rings.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "actors/CharacterMove.h"
#include "actors/CharacterMove1.h"
#include "actors/Waypoint.h"
#include "actors/WaypointRider.h"
#include "actors/babyrun.h"
#include "actors/moveGO.h"
#include "actors/movingOnPath.h"
#include "actors/waypointhandle.h"
#include "platform/engine/Engine.h"
#include "platform/graphics/Animation.h"
#include "platform/graphics/Mesh.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsCharacter.h"
#include "platform/store/Store.h"
#include "vehicle/rotationsss.h"

using namespace fg;

namespace {

constexpr float kDt = 1.0f / 60;

/// One scene built by `setup`, with a level floor when `floor` is set.
class Yard {
public:
    // Takes `setup` by value because the scene builder keeps its own copy for when the scene is
    // built. Variables that `setup` itself captures by reference must still outlive the loading;
    // the tests declare them before the Yard and run a frame before using them.
    Yard(std::function<void(Scene&)> setup, bool floor = false) {
        engine.log().setQuiet(true);
        engine.addScene("Yard", [setup, floor](Scene& s) {
            if (floor) {
                GameObject* g = s.createObject("Floor");
                // A box 1 high centred at -0.5 puts the floor's top at height 0.
                g->transform().setPosition({0, -0.5f, 0});
                g->addComponent<BoxCollider>()->size = {400, 1, 400};
            }
            setup(s);
        });
        engine.loadScene(0);
    }
    void frames(int n, float dt = kDt) {
        for (int i = 0; i < n; ++i) {
            engine.runFrame(dt);
        }
    }
    // Rounds to the nearest whole frame: 1.2 s at 1/60 s is 72 frames, and plain truncation could
    // lose one when the division lands just below 72.
    void seconds(float s, float dt = kDt) { frames(static_cast<int>(std::lround(s / dt)), dt); }
    // Finds inactive objects too. The result is not checked here or in at(), so a wrong name ends
    // in a null dereference.
    GameObject* find(const std::string& name) { return engine.find(name, true); }
    Vec3 at(const std::string& name) { return find(name)->transform().position(); }

    Engine engine;
};

GameObject* point(Scene& s, const std::string& name, Vec3 at) {
    GameObject* p = s.createObject(name);
    p->transform().setPosition(at);
    return p;
}

// --- waypointhandle ----------------------------------------------------------------------

waypointhandle* walker(Scene& s, std::vector<Vec3> pts, bool loop, float pause) {
    // The walker starts at the origin unless the test moves it, so the distances in the tests are
    // measured from there. The points are named P0, P1 and so on in patrol order.
    GameObject* w = s.createObject("Walker");
    auto* h = w->addComponent<waypointhandle>();
    h->loop = loop;
    h->pauseDuration = pause;
    h->patrolSpeed = 3;
    for (size_t i = 0; i < pts.size(); ++i) {
        h->waypoint.push_back(point(s, "P" + std::to_string(i), pts[i]));
    }
    return h;
}

// The first point is 0.4 away from the start, so a single frame must be enough to move the index
// on, and the wait timer must not have begun to count.
TEST(WaypointHandleTest, WithoutAPauseItAdvancesInTheFrameItArrives) {
    waypointhandle* h = nullptr;
    Yard y([&h](Scene& s) { h = walker(s, {{0, 0, 0.4f}, {0, 0, 10}}, true, 0); });
    y.frames(1);
    EXPECT_EQ(h->currentWaypoint, 1) << "0.4 m away counts as there";
    EXPECT_EQ(h->curTime, 0);
}

// At 3 units a second the walker passes z 2.5 after 0.83 s and would be on the point after 1 s, so
// the 2 s pause ends at about 3 s. The checks at 1.2 s and 2.7 s fall inside the pause, the one at
// 3.7 s after it.
TEST(WaypointHandleTest, ItWaitsThePauseAtEachPoint) {
    waypointhandle* h = nullptr;
    Yard y([&h](Scene& s) { h = walker(s, {{0, 0, 3}, {0, 0, 10}}, true, 2); });
    y.seconds(1.2f);
    EXPECT_EQ(h->currentWaypoint, 0);
    const Vec3 waiting = y.at("Walker");
    EXPECT_GT(waiting.z, 2.5f);
    y.seconds(1.5f);
    EXPECT_EQ(h->currentWaypoint, 0) << "still waiting";
    EXPECT_NEAR(distance(y.at("Walker"), waiting), 0, 1e-4f) << "nothing moves during a wait";
    y.seconds(1.0f);
    EXPECT_EQ(h->currentWaypoint, 1);
    // cwp is static, so it is shared by all walkers; it must carry the same index as the one that
    // moved last.
    EXPECT_EQ(waypointhandle::cwp, 1);
}

// After the last of two points the index is 2, one past the end. The next frame is spent without a
// step: a looping walker puts the index back to 0 in it, the other keeps 2 as its finished state.
TEST(WaypointHandleTest, AfterTheLastPointItStopsOrStartsAgain) {
    for (bool loop : {false, true}) {
        waypointhandle* h = nullptr;
        Yard y([&h, loop](Scene& s) { h = walker(s, {{0, 0, 3}, {0, 0, 6}}, loop, 0); });
        y.frames(1);  // the scene loads
        // The limit of 600 frames, 10 s, lets a walker that never arrives fail at the assertion
        // below instead of hanging the test.
        for (int f = 0; f < 600 && h->currentWaypoint < 2; ++f) {
            y.frames(1);
        }
        ASSERT_EQ(h->currentWaypoint, 2) << "both points reached";
        const Vec3 end = y.at("Walker");
        y.frames(1);
        EXPECT_NEAR(distance(y.at("Walker"), end), 0, 1e-5f) << "one frame without moving";
        EXPECT_EQ(h->currentWaypoint, loop ? 0 : 2);
        y.seconds(1);
        if (loop) {
            EXPECT_LT(y.at("Walker").z, end.z - 1) << "heading back to the first point";
        } else {
            EXPECT_NEAR(distance(y.at("Walker"), end), 0, 1e-5f) << "stopped for good";
        }
    }
}

// In a straight line the point is about 10 away, so the index can move on in the first frame only
// if the height is left out of the distance.
TEST(WaypointHandleTest, HeightDoesNotCount) {
    waypointhandle* h = nullptr;
    Yard y([&h](Scene& s) { h = walker(s, {{0.3f, 10, 0}, {0, 0, 10}}, true, 0); });
    y.frames(1);
    EXPECT_EQ(h->currentWaypoint, 1) << "a point 10 m up but 0.3 m away on the ground";
}

// With a CharacterController on the object the walk has to go through the capsule. The point is 10
// away, so after one second at speed 3 the walker is still under way and has not begun to stop.
TEST(WaypointHandleTest, ItWalksOnItsCapsuleAndTurnsTowardsThePoint) {
    waypointhandle* h = nullptr;
    Yard y(
        [&h](Scene& s) {
            h = walker(s, {{10, 0, 0}}, false, 0);
            auto* cc = h->gameObject()->addComponent<CharacterController>();
            cc->center = {0, 1, 0};
            cc->radius = 0.3f;
            cc->height = 1.8f;
            // Starts slightly above the floor, so the capsule does not begin inside it.
            h->gameObject()->transform().setPosition({0, 0.05f, 0});
        },
        true);
    y.seconds(1);
    EXPECT_NEAR(y.at("Walker").x, 3, 0.1f) << "3 m a second";
    EXPECT_GT(y.find("Walker")->transform().forward().x, 0.9f) << "facing the point";
}

// --- moveGO ------------------------------------------------------------------------------

TEST(MoveGOTest, AfterItsLastPointItHeadsForPointZeroAgain) {
    // The index must wrap from 1 to 0 and not stay at 2. At 2.1 s the truck has just switched near
    // B; half a second later it has covered about 1.5 of the 3 units back to A, which is why the
    // distance to A must lie between 0.5 and 2.5 and its forward must point along -X.
    moveGO* m = nullptr;
    Yard y([&m](Scene& s) {
        m = s.createObject("Truck")->addComponent<moveGO>();
        m->speed = 3;
        m->waypoint = {point(s, "A", {0, 0, 3}), point(s, "B", {3, 0, 3})};
    });
    // A is 3 m off and B 3 m on from A: at 3 m a second it is at B after 2 s.
    y.seconds(1.2f);
    EXPECT_EQ(m->currentWaypoint, 1);
    y.seconds(0.9f);
    EXPECT_EQ(m->currentWaypoint, 0) << "round again";
    EXPECT_LT(distance(y.at("Truck"), y.at("B")), 0.45f);
    y.seconds(0.5f);
    const float toA = distance(y.at("Truck"), y.at("A"));
    EXPECT_GT(toA, 0.5f);
    EXPECT_LT(toA, 2.5f) << "on the way back to A";
    EXPECT_LT(y.find("Truck")->transform().forward().x, -0.9f) << "facing A";
}

// --- movingOnPath ------------------------------------------------------------------------

movingOnPath* pathVehicle(Scene& s, float speed) {
    // The body is kinematic, so a bump cannot push the vehicle and its position changes through
    // the path component alone. The wheel is a child, which lets the tests read its spin from the
    // local rotation, apart from the vehicle's own turning.
    GameObject* v = s.createObject("PathVehicle");
    auto* rb = v->addComponent<Rigidbody>();
    rb->isKinematic = true;
    v->addComponent<BoxCollider>()->size = {2, 2, 4};
    auto* m = v->addComponent<movingOnPath>();
    m->speed = speed;
    m->target = {point(s, "T0", {0, 0, 20}), point(s, "T1", {20, 0, 20})};
    GameObject* wheel = s.createObject("Wheel", v);
    wheel->addComponent<rotationsss>();
    return m;
}

// Speed is a distance per frame here, not per second: 30 frames of 0.2 give 6 units at both frame
// times. Sixty more frames would reach 18 on a straight line, but near z 17 the first point comes
// within 3 and the vehicle turns towards the second, so z hardly grows after that.
TEST(MovingOnPathTest, SwitchesWithinThreeAndMovesItsSpeedEachFrameWhateverTheFrameRate) {
    for (float dt : {1.0f / 60, 1.0f / 20}) {
        movingOnPath* m = nullptr;
        Yard y([&m](Scene& s) { m = pathVehicle(s, 0.2f); });
        y.frames(30, dt);
        EXPECT_NEAR(y.at("PathVehicle").z, 6, 1e-3f) << "dt " << dt;
        y.frames(60, dt);
        EXPECT_EQ(m->current, 1) << "18 m along, within 3 of the first point";
        EXPECT_NEAR(y.at("PathVehicle").z, 17.2f, 0.25f);
    }
}

// One way of touching the vehicle and the outcome expected from it. The tag is compared with its
// case: "Player" halts the vehicle, "player" does not.
struct Bumper {
    const char* tag;
    bool trigger;  // a touch zone, or a solid moving body
    bool halts;
};

class MovingOnPathBumpTest : public ::testing::TestWithParam<Bumper> {};

// The bumper waits 20 units behind the vehicle, is set onto it, taken away and set onto it again.
// The stored state, the vehicle's position and the wheel's rotation are compared at each stage,
// since the wheel learns of the halt through the store and not from the vehicle itself.
TEST_P(MovingOnPathBumpTest, ThePlayerHaltsItFourSecondsAndItsWheelsStop) {
    const Bumper b = GetParam();
    movingOnPath* m = nullptr;
    Yard y([&m, b](Scene& s) {
        m = pathVehicle(s, 0.05f);
        GameObject* p = s.createObject("Bumper");
        p->setTag(b.tag);
        p->transform().setPosition({0, 0, -20});
        auto* rb = p->addComponent<Rigidbody>();
        // A touch zone is moved by hand and can be kinematic; the solid bumper has to be a dynamic
        // body to collide with the kinematic vehicle.
        rb->isKinematic = b.trigger;
        // There is no floor in this scene, so with gravity on the solid bumper would fall away
        // before it is used.
        rb->useGravity = false;
        auto* col = p->addComponent<BoxCollider>();
        col->isTrigger = b.trigger;
    });
    y.frames(2);
    EXPECT_EQ(y.engine.store().getString("pcollides"), "NO");
    const Quat before = y.find("PathVehicle/Wheel")->transform().localRotation();
    y.frames(1);
    EXPECT_NE(y.find("PathVehicle/Wheel")->transform().localRotation(), before)
        << "the wheel turns while the vehicle goes";
    // The vehicle's box is 4 long, so 1.5 ahead of its centre is still inside it and the two
    // overlap at once.
    y.find("Bumper")->transform().setPosition(y.at("PathVehicle") + Vec3{0, 0, 1.5f});
    if (!b.trigger) {
        // Sends the solid bumper back against the vehicle, so that contact is made while it moves.
        y.find("Bumper")->getComponent<Rigidbody>()->setVelocity({0, 0, -5});
    }
    y.frames(3);
    EXPECT_EQ(m->Onetime, b.halts) << b.tag;
    // The remaining checks concern the halt and its end, which a tag that does not halt never
    // reaches.
    if (!b.halts) {
        return;
    }
    EXPECT_EQ(y.engine.store().getString("pcollides"), "playercollide");
    const Vec3 halted = y.at("PathVehicle");
    const Quat wheel = y.find("PathVehicle/Wheel")->transform().localRotation();
    y.seconds(2);
    // A second bump during the halt changes nothing: the halt still ends 4 s after the first.
    y.find("Bumper")->transform().setPosition({0, 0, -20});
    y.frames(3);
    y.find("Bumper")->transform().setPosition(y.at("PathVehicle") + Vec3{0, 0, 1.5f});
    y.frames(3);
    EXPECT_NEAR(distance(y.at("PathVehicle"), halted), 0, 1e-5f);
    EXPECT_EQ(y.find("PathVehicle/Wheel")->transform().localRotation(), wheel)
        << "the wheels stand still while it is halted";
    // About 4.15 s have now passed since the first bump but only some 2 s since the second. If the
    // second had started the wait anew, the state would still be "playercollide" here.
    y.seconds(2.0f);
    EXPECT_EQ(y.engine.store().getString("pcollides"), "NO");
    EXPECT_FALSE(m->Onetime);
    y.frames(2);
    // Two frames at 0.05 per frame cover 0.1 units, above the 0.05 asked for.
    EXPECT_GT(distance(y.at("PathVehicle"), halted), 0.05f) << "on its way again";
}

INSTANTIATE_TEST_SUITE_P(
    Tags, MovingOnPathBumpTest,
    ::testing::Values(Bumper{"Player", true, true}, Bumper{"Player", false, true},
                      Bumper{"innocent", true, true}, Bumper{"player", true, false},
                      Bumper{"Bus", false, false}),
    [](const auto& info) {
        // The suffix keeps the two "Player" cases apart as PlayerTouch and PlayerBody; the test
        // framework needs a unique name for each parameter.
        return std::string(info.param.tag) + (info.param.trigger ? "Touch" : "Body");
    });

// --- WaypointRider -----------------------------------------------------------------------

TEST(WaypointRiderTest, ItRidesTheChildrenInOrderAndStaysAtTheLast) {
    // No points are handed to the rider: it has to find the object named "Waypoints" by itself and
    // take its children in order. The two legs of 3 units take 2 s at speed 3, so at 2.5 s it is
    // already standing at the last.
    Yard y([](Scene& s) {
        GameObject* w = s.createObject("Waypoints");
        point(s, "A", {0, 0, 3})->setParent(w);
        point(s, "B", {3, 0, 3})->setParent(w);
        s.createObject("Rider")->addComponent<WaypointRider>()->movementSpeed = 3;
    });
    y.seconds(2.5f);
    auto* r = y.find("Rider")->getComponent<WaypointRider>();
    // The index stays on the last child and does not run one past it, unlike the patrolling
    // walker's.
    EXPECT_EQ(r->_targetWaypoint, 1);
    EXPECT_LT(distance(y.at("Rider"), y.at("Waypoints/B")), 0.1f);
    const Quat facing = y.find("Rider")->transform().rotation();
    const Vec3 there = y.at("Rider");
    y.seconds(2);
    EXPECT_EQ(r->_targetWaypoint, 1);
    EXPECT_NEAR(distance(y.at("Rider"), there), 0, 1e-5f) << "stays at the last point";
    EXPECT_EQ(y.find("Rider")->transform().rotation(), facing) << "and no longer turns";
    EXPECT_GT((facing * Vec3::forward()).x, 0) << "it faced along the last leg";
}

// --- babyrun -----------------------------------------------------------------------------

TEST(BabyRunTest, BumpedByThePlayerItRunsOffToPointOneOrTwoNeverZero) {
    // Index 0 is the place the child starts from and must not be drawn. Twelve fixed seeds with
    // three bumps each keep the run repeatable while giving both other points the chance to come
    // up.
    std::set<int> picked;
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        babyrun* b = nullptr;
        Yard y([&b](Scene& s) {
            GameObject* c = s.createObject("Child");
            auto* rb = c->addComponent<Rigidbody>();
            rb->isKinematic = true;
            auto* col = c->addComponent<CapsuleCollider>();
            col->isTrigger = true;
            b = c->addComponent<babyrun>();
            b->points = {point(s, "Home", {0, 0, 0}), point(s, "One", {8, 0, 0}),
                         point(s, "Two", {-8, 0, 0})};
            GameObject* p = s.createObject("Kid");
            p->setTag("player");
            p->transform().setPosition({0, 0, -20});
            auto* prb = p->addComponent<Rigidbody>();
            prb->isKinematic = true;
            p->addComponent<BoxCollider>()->isTrigger = true;
        });
        // Seeded before the first frame, so the picks that follow depend on the seed alone.
        y.engine.random().seed(seed);
        y.frames(2);
        EXPECT_EQ(b->currPt, 0);
        for (int bump = 0; bump < 3; ++bump) {
            y.find("Kid")->transform().setPosition(y.at("Child"));
            y.frames(2);
            EXPECT_TRUE(b->currPt == 1 || b->currPt == 2) << "seed " << seed;
            picked.insert(b->currPt);
            // Taking the bumper away ends the contact; without this the next round would be one
            // long touch and not a new one.
            y.find("Kid")->transform().setPosition({0, 0, -20});
            y.frames(2);
        }
        // The three rounds take 12 frames, in which the child gets at most 2 units from the
        // middle. The point last picked is then at most about 10 away, which takes 1 s at its
        // speed, so 1.5 s is enough even if it has to turn back.
        y.seconds(1.5f);
        EXPECT_LT(distance(y.at("Child"), y.at(b->currPt == 1 ? "One" : "Two")), 1e-3f)
            << "it ran there, 10 m a second";
    }
    // Gathered over all seeds, because a single seed might draw the same point three times.
    EXPECT_EQ(picked, (std::set<int>{1, 2})) << "both are picked";
}

// --- Waypoint ----------------------------------------------------------------------------

TEST(WaypointTest, MarkersAreInvisibleInPlay) {
    // The renderer must remain on the object with its visible flag off; a removed component would
    // fail here as well.
    Yard y([](Scene& s) {
        GameObject* m = s.createObject("Marker");
        m->addComponent<MeshRenderer>(Mesh::box(), nullptr);
        m->addComponent<Waypoint>();
    });
    y.frames(1);
    EXPECT_FALSE(y.find("Marker")->getComponent<MeshRenderer>()->visible);
}

// --- running characters ------------------------------------------------------------------

template <class T>
T* runner(Scene& s) {
    // Shared by both running characters, which have the same `chara` field. The Animator sits on a
    // child model, so it is linked by hand, and its integer "chara" selects the clip: 0 runs, 1 is
    // slow.
    GameObject* r = s.createObject("Runner");
    r->transform().setPosition({0, 0.05f, 0});
    auto* cc = r->addComponent<CharacterController>();
    cc->center = {0, 1, 0};
    cc->radius = 0.3f;
    cc->height = 1.8f;
    auto* anim = s.createObject("Model", r)->addComponent<Animator>();
    anim->addState(clips::still("run"));
    anim->addState(clips::still("slow"));
    anim->mapInteger("chara", {{0, "run"}, {1, "slow"}});
    T* c = r->addComponent<T>();
    c->chara = anim;
    return c;
}

// Yaw in degrees. Compare it through deltaAngle, since the same heading may read as 275 or as -85.
float heading(Yard& y) {
    return y.find("Runner")->transform().eulerAngles().y;
}

// Checks 0.1 s around the turns. The first character turns by 5 degrees at 2 s and then by 15
// every 2 s: 5, 20, 35, 50. The second turns by 95 at 4 s and then by half a turn every 4 s, which
// makes it alternate between 95 and 275.
TEST(RunningCharacterTest, TheirRingsTurnThemOnTime) {
    struct Case {
        std::function<Component*(Scene&)> make;
        std::vector<std::pair<float, float>> headings;  // after seconds, degrees
    };
    const Case cases[] = {
        {[](Scene& s) { return runner<CharacterMove>(s); },
         {{1.9f, 0}, {2.1f, 5}, {4.1f, 20}, {6.1f, 35}, {8.1f, 50}}},
        {[](Scene& s) { return runner<CharacterMove1>(s); },
         {{3.9f, 0}, {4.1f, 95}, {8.1f, 275}, {12.1f, 95}, {16.1f, 275}}},
    };
    for (const Case& c : cases) {
        Yard y([&c](Scene& s) { c.make(s); }, true);
        float t = 0;
        for (auto [at, deg] : c.headings) {
            // The listed times count from the start, while the Yard runs on from the last check,
            // so only the difference is simulated.
            y.seconds(at - t);
            t = at;
            EXPECT_NEAR(deltaAngle(heading(y), deg), 0, 0.01f) << at << " s";
        }
    }
}

// Touches the runner twice: each touch must add a log line, but the speed must drop to 5 once and
// not be reduced again by the second.
TEST(RunningCharacterTest, TouchedByThePlayerItSlowsForGoodAndLogsEachTouch) {
    CharacterMove* r = nullptr;
    Yard y(
        [&r](Scene& s) {
            r = runner<CharacterMove>(s);
            GameObject* p = s.createObject("Rider");
            p->setTag("player");
            p->transform().setPosition({0, 1, -30});
            auto* rb = p->addComponent<Rigidbody>();
            rb->isKinematic = true;
            auto* col = p->addComponent<BoxCollider>();
            col->isTrigger = true;
            col->size = {2, 2, 2};
        },
        true);
    // One second is before the first turn at 2 s, so the whole distance lies along z.
    y.seconds(1);
    EXPECT_NEAR(y.at("Runner").z, 10, 0.2f) << "10 m a second along its heading";
    auto* anim = y.find("Runner/Model")->getComponent<Animator>();
    for (int touch = 1; touch <= 2; ++touch) {
        // The box is 2 long and the runner covers about 0.3 units in two frames, so it cannot
        // leave the box before the touch is noticed.
        y.find("Rider")->transform().setPosition(y.at("Runner") + Vec3{0, 1, 0});
        y.frames(2);
        y.find("Rider")->transform().setPosition({0, 1, -30});
        y.frames(2);
        // Quieting the log in the Yard does not stop it from keeping its lines, which this count
        // relies on.
        int logged = 0;
        for (const auto& line : y.engine.log().lines()) {
            logged += line.find("playersssssssssssssssssssssssss") != std::string::npos;
        }
        EXPECT_EQ(logged, touch);
    }
    EXPECT_EQ(r->runSpeed, 5);
    EXPECT_EQ(anim->getInteger("chara"), 1);
    // About 7.3 s have passed in all by the end of this wait, after the turn at 6 s and before the
    // one at 8 s.
    y.seconds(6.2f);  // the third step of the ring ends the slow animation
    EXPECT_EQ(anim->getInteger("chara"), 0);
    EXPECT_EQ(r->runSpeed, 5) << "the runner stays slow";
}

// This character's own first turn comes at 4 s, so a change of heading within 2 s can come only
// from the tree. The tree's near face is at z 2.5; at speed 4 an unhindered runner would be at 8.
TEST(RunningCharacterTest, PressingAgainstATreeTurnsItAway) {
    Yard y(
        [](Scene& s) {
            runner<CharacterMove1>(s)->runSpeed = 4;
            GameObject* tree = s.createObject("Tree");
            tree->setTag("tree");
            tree->transform().setPosition({0, 1, 3});
            tree->addComponent<BoxCollider>()->size = {6, 2, 1};
        },
        true);
    y.seconds(2);
    EXPECT_GT(std::fabs(deltaAngle(0, heading(y))), 10) << "turned away from the tree";
    EXPECT_LT(y.at("Runner").z, 2.5f) << "it did not pass through";
}

}  // namespace
