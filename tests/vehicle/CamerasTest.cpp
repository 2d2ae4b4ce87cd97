// The follow cameras, the orbit and the dolly, the checkpoint arrow, the yaw follower, the
// prop spinners and the exhaust.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "VehicleRig.h"
#include "platform/physics/Particles.h"
#include "platform/store/Store.h"
#include "state/Keys.h"
#include "vehicle/Cameramove.h"
#include "vehicle/RMCSmoothFollow.h"
#include "vehicle/RMCSmoothFollowGP.h"
#include "vehicle/RotationHandler.h"
#include "vehicle/cammove.h"
#include "vehicle/camsmoothfollow.h"
#include "vehicle/fanrotat.h"
#include "vehicle/lookscript.h"
#include "vehicle/rotationsss.h"
#include "vehicle/smokeParticles.h"

using namespace fg;
using namespace fg::test;

namespace {

/// Moves its object one unit along x in every update.
class Pusher : public Component {
    FG_COMPONENT(Pusher)
public:
    void update() override { transform().translate({1, 0, 0}, true); }
};
FG_REFLECT(Pusher, b) {}

// Lets one test body run over several camera classes: add() attaches the concrete component and
// returns it as the shared base.
struct FollowKind {
    const char* name;
    std::function<SmoothFollowCamera*(GameObject&)> add;
};

// The order matters: the test of late and early cameras takes entry 0 as the late one and entry 1
// as the early one.
const std::vector<FollowKind>& chaseKinds() {
    static const std::vector<FollowKind> kinds{
        {"RMCSmoothFollow",
         [](GameObject& o) -> SmoothFollowCamera* { return o.addComponent<RMCSmoothFollow>(); }},
        {"camsmoothfollow",
         [](GameObject& o) -> SmoothFollowCamera* { return o.addComponent<camsmoothfollow>(); }},
    };
    return kinds;
}

// Leaves out y, because the chase cameras keep their distance on the ground plane while the height
// is damped separately.
float horizontalDistance(Vec3 a, Vec3 b) {
    return Vec2(a.x - b.x, a.z - b.z).length();
}

class CamerasTest : public ::testing::Test {
protected:
    void SetUp() override { engine.log().setQuiet(true); }
    // Creates the object in the active scene, at the origin and unrotated unless told otherwise.
    GameObject* object(const char* name, Vec3 at = {}, Vec3 euler = {}) {
        GameObject* o = engine.activeScene().createObject(name);
        o->transform().setPosition(at);
        o->transform().setEulerAngles(euler);
        return o;
    }
    Engine engine;
};

}  // namespace

TEST_F(CamerasTest, ChaseCamerasHaveTheirOwnDefaults) {
    struct Case {
        SmoothFollowCamera* cam;
        float distance, height, heightDamping, rotationDamping;
    };
    GameObject* o = object("Cams");
    for (Case c : {Case{o->addComponent<RMCSmoothFollow>(), 10, 5, 2, 3},
                   Case{o->addComponent<camsmoothfollow>(), 15, 5, 3, 3},
                   Case{o->addComponent<RMCSmoothFollowGP>(), 30, 5, 2, 3}}) {
        SCOPED_TRACE(c.cam->classInfo().name());
        EXPECT_EQ(c.cam->distance, c.distance);
        EXPECT_EQ(c.cam->height, c.height);
        EXPECT_EQ(c.cam->heightDamping, c.heightDamping);
        EXPECT_EQ(c.cam->rotationDamping, c.rotationDamping);
        // The target must also be reachable by name through reflection, not only as a C++ member.
        EXPECT_NE(c.cam->classInfo().field("target"), nullptr);
    }
}

TEST_F(CamerasTest, ChaseYawClosesTheShorterWayAndSnapsWhenTheFrameIsLong) {
    struct Case {
        float cameraYaw, targetYaw, damping, dt, yaw;
        float heightDamping = 2;
    };
    // The yaw moves by the difference times damping times frame time. With damping 3 and a frame
    // of 1/60 s the factor is 0.05: from 10 to 350 the short way is -20, which gives 9, and from
    // 10 to 100 it is 90, which gives 14.5.
    const Case cases[] = {
        {10, 350, 3, kFrame, 9},  // through 0, not through 180
        {350, 10, 3, kFrame, 351},    {10, 100, 3, kFrame, 14.5f},
        {10, 350, 4, 0.3f, 350, 5},    // factors 1.2 and 1.5 clamped to 1
        {200, 100, 3, 1.0f / 3, 100},  // exactly 1
    };
    for (const FollowKind& kind : chaseKinds()) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(kind.name) + " from " + std::to_string(c.cameraYaw) + " to " +
                         std::to_string(c.targetYaw));
            GameObject* target = object("Target", {3, 1, 4}, {0, c.targetYaw, 0});
            GameObject* camObject = object("Camera", {0, 20, 0}, {0, c.cameraYaw, 0});
            SmoothFollowCamera* cam = kind.add(*camObject);
            cam->target = target;
            cam->rotationDamping = c.damping;
            cam->heightDamping = c.heightDamping;
            engine.runFrame(c.dt);
            const Transform& t = camObject->transform();
            EXPECT_NEAR(t.eulerAngles().y, c.yaw, 1e-2f);
            // Distance is not damped. The camera starts 5 units from the target on the ground
            // plane and stands at its full distance after a single frame.
            EXPECT_NEAR(horizontalDistance(t.position(), {3, 1, 4}), cam->distance, 1e-3f);
            const float wantedHeight = 1 + cam->height;
            // Height closes by the same kind of clamped factor. With damping 2 and a frame of 1/60
            // s, k is 1/30, so y goes from 20 towards 6 and reaches about 19.53. With damping 5
            // and 0.3 s it arrives at once.
            const float k = std::min(cam->heightDamping * c.dt, 1.0f);
            EXPECT_NEAR(t.position().y, 20 + (wantedHeight - 20) * k, 1e-3f);
            EXPECT_NEAR(dot(t.forward(), (Vec3{3, 1, 4} - t.position()).normalized()), 1, 1e-5f)
                << "looks at the target";
            // Both objects go before the next case, which creates its own pair under the same
            // names.
            engine.destroy(target);
            engine.destroy(camObject);
        }
    }
}

TEST_F(CamerasTest, WithoutATargetTheCamerasStayPut) {
    GameObject* o = object("Camera", {1, 2, 3}, {10, 20, 0});
    // All three cameras share one object, so a move or turn by any of them would show in the
    // checks below.
    o->addComponent<RMCSmoothFollow>();
    o->addComponent<camsmoothfollow>();
    o->addComponent<RMCSmoothFollowGP>();
    runFrames(engine, 10);
    EXPECT_EQ(o->transform().position(), (Vec3{1, 2, 3}));
    EXPECT_LT(angleBetween(o->transform().rotation(), Quat::euler(10, 20, 0)), 1e-3f);
}

TEST_F(CamerasTest, TheLateChaseSeesThisFramesTargetAndTheEarlyOneTheLastFrames) {
    struct Case {
        const FollowKind& kind;
        float lag;  // how far the target moved past what the camera saw
    };
    // RMCSmoothFollow follows after the target's update in the same frame. camsmoothfollow runs in
    // creation order ahead of the Pusher, so it works with a position one step old.
    for (Case c : {Case{chaseKinds()[0], 0}, Case{chaseKinds()[1], 1}}) {
        GameObject* camObject = object("Camera", {0, 5, -10});
        SmoothFollowCamera* cam = c.kind.add(*camObject);
        GameObject* target = object("Target");
        target->addComponent<Pusher>();  // created after the camera, so it updates later
        cam->target = target;
        runFrames(engine, 3);
        // After three frames the target stands at x = 3. The late camera has seen 3 and the early
        // one 2, so taking off the lag gives the point from which each camera keeps its distance.
        const Vec3 seen = target->transform().position() - Vec3{c.lag, 0, 0};
        EXPECT_NEAR(horizontalDistance(camObject->transform().position(), seen), cam->distance,
                    1e-3f)
            << c.kind.name;
        engine.destroy(camObject);
        engine.destroy(target);
    }
}

TEST_F(CamerasTest, TheGameplayCameraOnlyLooks) {
    GameObject* target = object("Target", {10, 0, 10});
    GameObject* camObject = object("Camera", {0, 5, 0});
    camObject->addComponent<RMCSmoothFollowGP>()->target = target;
    runFrames(engine, 5);
    EXPECT_EQ(camObject->transform().position(), (Vec3{0, 5, 0}));
    // The wanted direction is target minus camera, (10, 0, 10) - (0, 5, 0) = (10, -5, 10). A dot
    // product of 1 between unit vectors means that they point the same way.
    EXPECT_NEAR(dot(camObject->transform().forward(), Vec3{10, -5, 10}.normalized()), 1, 1e-5f);
}

TEST_F(CamerasTest, TheOrbitTurnsAFixedStepPerFrameWhateverTheFrameTime) {
    // Both frame times must give the same result: 20 frames turn the camera 10 degrees, half a
    // degree each.
    for (float dt : {kFrame, 0.1f}) {
        GameObject* centre = object("Centre", {5, 0, 5});
        GameObject* camObject = object("Camera", {5, 3, -5});
        auto* orbit = camObject->addComponent<Cameramove>();
        orbit->Target = centre;
        runFrames(engine, 20, dt);
        const Vec3 p = camObject->transform().position();
        // The camera starts at (5, 3, -5), an offset of (0, 3, -10) from the centre. Turning that
        // offset about the up axis keeps both the height and the radius.
        const Vec3 expected = Vec3{5, 0, 5} + Quat::angleAxis(10, Vec3::up()) * Vec3{0, 3, -10};
        EXPECT_LT(distance(p, expected), 1e-3f) << dt;
        EXPECT_NEAR(camObject->transform().eulerAngles().y, 10, 1e-2f) << dt;
        engine.destroy(centre);
        engine.destroy(camObject);
        // Destroyed objects are removed at the end of a frame, so one more frame clears them
        // before the next case.
        runFrames(engine, 1);
    }
}

TEST_F(CamerasTest, TheDollyArrivesAfterJourneyOverSpeedInGameTime) {
    struct Case {
        float timeScale;
        int frames;  // after the start frame
        float x;
    };
    // Markers 10 apart at 2 units per second: 5 s of game time.
    for (Case c : {Case{1, 150, 5}, Case{1, 299, 10 - 2 * kFrame}, Case{1, 300, 10},
                   Case{1, 420, 10}, Case{0.5f, 300, 5}, Case{0.5f, 600, 10}}) {
        SCOPED_TRACE("time scale " + std::to_string(c.timeScale) + ", " + std::to_string(c.frames) +
                     " frames");
        engine.setTimeScale(c.timeScale);
        GameObject* a = object("A", {0, 2, 0});
        GameObject* z = object("Z", {10, 2, 0});
        GameObject* look = object("Look", {5, -3, 5});
        GameObject* camObject = object("Camera");
        auto* dolly = camObject->addComponent<cammove>();
        dolly->startMarker = a;
        dolly->endMarker = z;
        dolly->charrick = look;
        dolly->speed = 2;
        // The extra frame is the one in which the dolly starts. Its journey is counted from there.
        runFrames(engine, 1 + c.frames);
        EXPECT_FLOAT_EQ(dolly->journeyLength, 10);
        const Vec3 p = camObject->transform().position();
        EXPECT_NEAR(p.x, c.x, 1e-3f);
        EXPECT_NEAR(p.y, 2, 1e-5f);
        // The view is checked from the position reached, so the dolly has to keep turning towards
        // charrick as it moves.
        EXPECT_NEAR(
            dot(camObject->transform().forward(), (look->transform().position() - p).normalized()),
            1, 1e-5f);
        for (GameObject* o : {a, z, look, camObject}) {
            engine.destroy(o);
        }
        runFrames(engine, 1);
    }
}

TEST_F(CamerasTest, TheArrowFollowsAReplacedCheckpoint) {
    struct Case {
        const char* how;
        bool destroy;  // else the old one is hidden and a hidden new one shown
    };
    for (Case c : {Case{"destroyed and created", true}, Case{"hidden and shown", false}}) {
        GameObject* first = object("First", {10, 0, 0});
        first->setTag("CheckPoint");
        const Ref<GameObject> firstRef = first;  // reads empty once destroyed
        GameObject* next = nullptr;
        if (!c.destroy) {
            // The hidden object has the same tag before the arrow first searches, so the check
            // that the arrow picks the first one also shows that inactive objects are passed over.
            next = object("Next", {0, 0, 10});
            next->setTag("CheckPoint");
            next->setActive(false);
        }
        GameObject* arrow = object("Arrow");
        auto* look = arrow->addComponent<lookscript>();
        runFrames(engine, 1);
        EXPECT_EQ(look->target.get(), first) << c.how;
        EXPECT_NEAR(dot(arrow->transform().forward(), Vec3::right()), 1, 1e-5f) << c.how;
        if (c.destroy) {
            engine.destroy(first);
            runFrames(engine, 1);  // removed at the end of the frame
            next = object("Next", {0, 0, 10});
            next->setTag("CheckPoint");
        } else {
            first->setActive(false);
            next->setActive(true);
        }
        runFrames(engine, 1);
        EXPECT_EQ(look->target.get(), next) << c.how;
        EXPECT_NEAR(dot(arrow->transform().forward(), Vec3::forward()), 1, 1e-5f) << c.how;
        // In the destroyed case firstRef has become empty and is skipped, where the raw pointer
        // would still hold the old address.
        for (const Ref<GameObject>& o : {firstRef, Ref<GameObject>(next), Ref<GameObject>(arrow)}) {
            if (o) {
                engine.destroy(o.get());
            }
        }
        runFrames(engine, 1);
    }
}

TEST_F(CamerasTest, TheYawFollowerSitsOnItsTargetWithFixedPitchAndRoll) {
    struct Case {
        Vec3 targetEuler;
        Vec3 fixed;
    };
    // The last row has a fixed y of 99, which must have no effect because the yaw comes from the
    // target.
    for (Case c : {Case{{30, 70, 10}, {5, 0, 15}}, Case{{0, 250, 0}, {0, 0, 0}},
                   Case{{-20, 120, 40}, {10, 99, 0}}}) {
        GameObject* target = object("Target", {1, 2, 3}, c.targetEuler);
        GameObject* o = object("Follower");
        auto* follower = o->addComponent<RotationHandler>();
        follower->_target = target;
        follower->_localRotation = c.fixed;
        runFrames(engine, 1);
        EXPECT_EQ(o->transform().position(), (Vec3{1, 2, 3}));
        // The yaw is read back from the target's rotation, so the check uses the same angle that
        // the transform reports to the follower.
        const Quat wanted = Quat::euler(c.fixed.x, target->transform().eulerAngles().y, c.fixed.z);
        EXPECT_LT(angleBetween(o->transform().rotation(), wanted), 1e-2f);
        engine.destroy(target);
        engine.destroy(o);
    }
}

TEST_F(CamerasTest, SpinnersTurnTwoHundredDegreesPerFrame) {
    struct Case {
        const char* pcollides;
        bool wheelTurns;
    };
    // Only "playercollide" stops the wheel. Both "NO" and an empty value let it turn, and the fan
    // turns in all three cases.
    for (Case c : {Case{"NO", true}, Case{"", true}, Case{"playercollide", false}}) {
        engine.store().setString(keys::pcollides, c.pcollides);
        GameObject* fan = object("Fan");
        fan->addComponent<fanrotat>();
        GameObject* wheel = object("Wheel");
        wheel->addComponent<rotationsss>();
        runFrames(engine, 2, kFrame);
        // Two short frames and a long one still make three steps of 200 degrees. An angle scaled
        // by frame time would differ here.
        runFrames(engine, 1, 0.25f);
        // 600 degrees is the same orientation as 240. Comparing rotations instead of angles makes
        // the whole turn drop out.
        EXPECT_LT(angleBetween(fan->transform().localRotation(), Quat::euler(0, 0, 600)), 1e-2f);
        const Quat turned = c.wheelTurns ? Quat::euler(600, 0, 0) : Quat::identity();
        EXPECT_LT(angleBetween(wheel->transform().localRotation(), turned), 1e-2f) << c.pcollides;
        engine.destroy(fan);
        engine.destroy(wheel);
    }
}

TEST_F(CamerasTest, ExhaustRateIsRevsTimesRate) {
    struct Case {
        float revs, rate;
        int least, most;  // particles after one second
    };
    // The wanted number is revs times rate over one second: 2 x 5 gives about 10 and 4 x 10 about
    // 40. The bounds leave a little room for where emissions fall between frames, but a zero
    // factor must emit nothing.
    for (Case c : {Case{0, 5, 0, 0}, Case{2, 0, 0, 0}, Case{2, 5, 9, 11}, Case{4, 10, 38, 42}}) {
        GameObject* o = object("Exhaust");
        auto* particles = o->addComponent<ParticleSystem>();
        // A lifetime of 10 seconds outlasts the one second run, so no particle expires before the
        // count.
        particles->startLifetime = 10;
        auto* smoke = o->addComponent<smokeParticles>();
        smoke->exhaust = particles;
        smoke->engineRevs = c.revs;
        smoke->exhaustRate = c.rate;
        runFrames(engine, 60);
        EXPECT_EQ(particles->rateOverTime, c.revs * c.rate);
        EXPECT_GE(particles->particleCount(), c.least) << c.revs << " x " << c.rate;
        EXPECT_LE(particles->particleCount(), c.most) << c.revs << " x " << c.rate;
        engine.destroy(o);
        runFrames(engine, 1);
    }
}
