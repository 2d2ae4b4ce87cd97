// Walking civilians: waiting, the straight walk to the vehicle, the yaw-only turn, and the
// arrival that wins the level (or, for the demo's civilian, hands over to another object).

#include <gtest/gtest.h>

#include <functional>

#include "actors/CivilianFemale.h"
#include "actors/CivilianFemaleDEMO.h"
#include "actors/CivilianMale.h"
#include "platform/engine/Engine.h"
#include "platform/graphics/Animation.h"
#include "state/SharedState.h"
#include "support/TestGame.h"

using namespace fg;

namespace {

constexpr float kFrame = 1.0f / 60;

using Maker = std::function<WalkingCivilian*(GameObject*)>;

template <class T>
Maker make() {
    // Hides the concrete type behind one signature, so a Kind can carry the way to build its
    // civilian and the same test can run over several classes.
    return [](GameObject* o) { return o->addComponent<T>(); };
}

// What differs between the civilians as far as the tests go: how one is made and which clips it
// should play when standing and when walking.
struct Kind {
    const char* name;
    Maker maker;
    const char* idle;
    const char* walk;
};

const Kind kMale{"CivilianMale", make<CivilianMale>(), "maleIdle", "maleWalk"};
const Kind kFemale{"CivilianFemale", make<CivilianFemale>(), "idle", "walk"};
const Kind kDemo{"CivilianFemaleDEMO", make<CivilianFemaleDEMO>(), "idle", "walk"};

/// A civilian at the origin facing +Z, its goal `goal` away, the vehicle off to one side and
/// a hidden stand-in; the clips sit on the model under the civilian.
class Street {
public:
    // Sets the level number before the scene loads, so the civilian sees it from its first frame.
    // The scene builder holds `kind` by reference, so pass an object that outlives the Street, as
    // the constants above do.
    Street(const Kind& kind, Vec3 goal, int level) {
        GuiManagersShared::lvlNumber = level;
        engine.addScene("GP1", [&kind, goal](Scene& s) {
            GameObject* rickshaw = s.createObject("Rickshaw");
            rickshaw->transform().setPosition({5, 0, 10});
            GameObject* point = s.createObject("ToVehicle");
            point->transform().setPosition(goal);
            GameObject* other = s.createObject("Other");
            other->setActive(false);
            GameObject* person = s.createObject("Civilian");
            auto* anim = s.createObject("Model", person)->addComponent<Animation>();
            // The model gets the clips of both sexes, so playing the wrong one shows up in the
            // checks and not as a missing clip.
            for (const char* clip : {"idle", "walk", "maleIdle", "maleWalk"}) {
                anim->addClip(clips::still(clip));
            }
            WalkingCivilian* c = kind.maker(person);
            c->vehicle = rickshaw;
            c->walkTarget = point;
            if (auto* demo = dynamic_cast<CivilianFemaleDEMO*>(c)) {
                demo->othergm = other;
            }
        });
        engine.loadScene(0);
    }
    void frames(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i) {
            engine.runFrame(dt);
        }
    }
    // Null once the civilian has been removed; a hidden one is still found.
    GameObject* person() { return engine.find("Civilian", true); }
    Vec3 where() {
        GameObject* p = person();
        if (!p) {
            // Records a failure and returns the origin, so a civilian that vanished too early
            // fails the test without crashing it.
            ADD_FAILURE() << "the civilian is gone";
            return {};
        }
        return p->transform().position();
    }
    Animation& anim() { return *engine.find("Civilian/Model", true)->getComponent<Animation>(); }
    WalkingCivilian& civ() { return *person()->getComponent<WalkingCivilian>(); }
    fg::testing::TestGame game;
    // Refers into game, so the order of these two members matters.
    Engine& engine = game.engine;
};

// Two separate flags are involved: the first alone must change nothing over two seconds, and the
// second must start the walk in the very next frame. The demo civilian is left out because she
// goes by her own timer.
TEST(WalkingCivilianTest, WaitsIdleUntilTheVehicleHasParked) {
    for (const Kind* k : {&kMale, &kFemale}) {
        Street st(*k, {0, 0, 6}, 2);
        ParkingManagerShared::bahrcivilian = true;  // parked, but not yet told to walk
        st.frames(120);
        EXPECT_EQ(st.where(), Vec3::zero()) << k->name;
        EXPECT_TRUE(st.anim().isPlaying(k->idle)) << k->name;
        EXPECT_FALSE(GameManagerShared::gamewin) << k->name;
        ParkingManagerShared::iscivilianwalk = true;
        st.frames(1);
        EXPECT_GT(st.where().z, 0) << k->name;
        EXPECT_TRUE(st.anim().isPlaying(k->walk)) << k->name;
    }
}

// Arrival needs a distance strictly below 1.5. At exactly 1.5 one step of 1.5 / 60 = 0.025 is
// taken, leaving 1.475, and the frame after that counts as arrived.
TEST(WalkingCivilianTest, ExactlyTheMinimumDistanceStillTakesAStep) {
    Street st(kMale, {0, 0, 1.5f}, 2);
    ParkingManagerShared::iscivilianwalk = true;
    st.frames(1);
    EXPECT_NEAR(st.where().z, 1.5f * kFrame, 1e-5f);
    EXPECT_FALSE(GameManagerShared::gamewin);
    st.frames(1);
    EXPECT_TRUE(GameManagerShared::gamewin) << "below the minimum now: arrived";
}

TEST(WalkingCivilianTest, SixMetresAtWalkingPaceTakeAboutThreeSeconds) {
    for (const Kind* k : {&kMale, &kFemale}) {
        // An even level keeps the civilian in the scene after arrival, so where() still works on
        // the winning frame.
        Street st(*k, {0, 0, 6}, 2);
        ParkingManagerShared::iscivilianwalk = true;
        int frames = 0;
        float lastZ = 0;
        // The frame limit ends the loop for a civilian that never arrives; the range check on
        // `frames` then fails.
        while (!GameManagerShared::gamewin && frames < 400) {
            st.frames(1);
            ++frames;
            const Vec3 p = st.where();
            ASSERT_GE(p.z, lastZ) << k->name;
            ASSERT_NEAR(p.x, 0, 1e-5f) << k->name << ": a straight walk";
            lastZ = p.z;
        }
        // 4.5 m at 1.5 m/s is 180 frames; the arrival is seen on the frame after the walk.
        EXPECT_GE(frames, 181) << k->name;
        EXPECT_LE(frames, 183) << k->name;
        EXPECT_GT(lastZ, 4.5f - 1.5f * kFrame) << k->name;
        EXPECT_LT(lastZ, 4.5f + 1.5f * kFrame) << k->name;
    }
}

// The stop distance is put below the 0.3 to the goal, since with the usual 1.5 the civilian would
// have arrived without a step. The step must then be cut from 0.5 to 0.3.
TEST(WalkingCivilianTest, ALongStepLandsOnThePointAndNeverPastIt) {
    Street st(kMale, {0.3f, 0, 0}, 2);
    // The scene needs one frame before civ() has a civilian to return.
    st.frames(1);
    st.civ().stopDistance = 0.2f;
    ParkingManagerShared::iscivilianwalk = true;
    st.frames(1, 1.0f / 3);  // a step of 0.5 m towards a point 0.3 m away
    EXPECT_EQ(st.where(), Vec3(0.3f, 0, 0));
    // The turn (5 x 1/3 s: all the way) still aims at the point it stepped onto.
    EXPECT_NEAR(st.person()->transform().localEulerAngles().y, 90, 0.01f);
}

// The goal is 3 higher than the civilian, so simply looking at it would tilt her upwards. Equal x
// and z make the wanted yaw 45 degrees, and the extra frame shows that the turn has settled.
TEST(WalkingCivilianTest, TurnsOnlyAboutTheVerticalTowardsItsGoal) {
    Street st(kFemale, {20, 3, 20}, 2);
    ParkingManagerShared::iscivilianwalk = true;
    st.frames(90);
    const Vec3 e = st.person()->transform().localEulerAngles();
    EXPECT_NEAR(deltaAngle(0, e.x), 0, 1e-3f) << "no pitch";
    EXPECT_NEAR(deltaAngle(0, e.z), 0, 1e-3f) << "no roll";
    EXPECT_NEAR(e.y, 45, 1.0f) << "facing the goal after a second and a half";
    st.frames(1);
    EXPECT_NEAR(st.person()->transform().localEulerAngles().y, e.y, 0.5f);
}

// The goal is 1 away, inside the stop distance, so arrival comes without walking. Levels 1 and 3
// remove the civilian; level 4 leaves the same civilian standing.
TEST(WalkingCivilianTest, ArrivalWinsAndLeavesOnOddLevelsOnly) {
    struct Case {
        const Kind* kind;
        int level;
        bool leaves;
    };
    for (Case c : {Case{&kMale, 3, true}, Case{&kMale, 4, false}, Case{&kFemale, 3, true},
                   Case{&kFemale, 4, false}, Case{&kFemale, 1, true}}) {
        Street st(*c.kind, {0, 0, 1}, c.level);
        ParkingManagerShared::iscivilianwalk = true;
        st.frames(2);
        SCOPED_TRACE(::testing::Message() << c.kind->name << " level " << c.level);
        EXPECT_TRUE(GameManagerShared::gamewin);
        ASSERT_EQ(st.person() == nullptr, c.leaves);
        // A removed civilian is null, and the checks below would dereference it.
        if (c.leaves) {
            continue;
        }
        EXPECT_EQ(st.where(), Vec3::zero()) << "within reach: no step";
        EXPECT_TRUE(st.anim().isPlaying(c.kind->idle));
        // On arrival the civilian faces the vehicle and no longer the goal straight ahead. It has
        // not moved from the origin, so the vehicle's position is also the direction to it.
        const Vec3 toRickshaw = Vec3(5, 0, 10).normalized();
        EXPECT_GT(dot(st.person()->transform().forward(), toRickshaw), 0.9999f);
        // Half a second more shows that the removal is not merely delayed on even levels.
        st.frames(30);
        EXPECT_NE(st.person(), nullptr);
    }
}

// Runs with both parking flags off and then on, and expects the same course each time. Level 3 is
// odd, yet she must end up hidden and not removed, and the win flag must stay down.
TEST(WalkingCivilianTest, DemoCivilianSetsOffAfterFiveSecondsWhateverTheParking) {
    for (bool parked : {false, true}) {
        Street st(kDemo, {0, 0, 6}, 3);
        ParkingManagerShared::iscivilianwalk = parked;
        ParkingManagerShared::bahrcivilian = parked;
        st.frames(290);  // 4.83 s
        SCOPED_TRACE(parked ? "parked" : "not parked");
        EXPECT_EQ(st.where(), Vec3::zero());
        EXPECT_TRUE(st.anim().isPlaying("idle"));
        EXPECT_FALSE(static_cast<CivilianFemaleDEMO&>(st.civ()).demoone);
        st.frames(20);  // past 5 s
        EXPECT_TRUE(static_cast<CivilianFemaleDEMO&>(st.civ()).demoone);
        EXPECT_GT(st.where().z, 0);
        EXPECT_TRUE(st.anim().isPlaying("walk"));
        const float before = st.where().z;
        st.frames(1);
        EXPECT_NEAR(st.where().z - before, 2.5f * kFrame, 1e-4f) << "her pace";
        // 5.5 m at 2.5 m/s: 2.2 s, then she hands over to the stand-in.
        int frames = 0;
        // Asks for null first, so a removed civilian ends the loop and is reported by the
        // assertion below. The walk needs about 132 frames, well under the limit of 300.
        while (st.person() && st.person()->activeSelf() && frames < 300) {
            st.frames(1);
            ++frames;
        }
        ASSERT_NE(st.person(), nullptr) << "hidden, not removed";
        EXPECT_GT(st.where().z, 6 - 0.5f) << "inside half a metre";
        // She stops in the first frame that finds her closer than 0.5, so she can be past 5.5 by
        // at most one step of 2.5 / 60, about 0.042.
        EXPECT_LE(st.where().z, 6 - 0.5f + 2.5f * kFrame + 1e-4f) << "by the last step";
        EXPECT_FALSE(st.person()->activeSelf());
        EXPECT_TRUE(st.engine.find("Other", true)->activeSelf());
        EXPECT_FALSE(GameManagerShared::gamewin) << "the demo never wins a level";
    }
}

}  // namespace
