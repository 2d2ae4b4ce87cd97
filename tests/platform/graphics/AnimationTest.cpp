// Animation: procedural clips played by name with their own speed, and an animator whose
// parameters pick the state by the rules the scene sets up.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/engine/Engine.h"
#include "platform/graphics/Animation.h"

using namespace fg;

namespace {

// Seconds per frame. The expected times below are frame counts times this, such as 13 frames for
// 0.26 s.
constexpr float kFrame = 0.02f;

class AnimationTest : public ::testing::Test {
protected:
    void SetUp() override { engine.log().setQuiet(true); }
    // The rest position is away from the origin on each axis, so a clip that replaced the position
    // instead of adding to it would be noticed.
    GameObject* rider() {
        GameObject* o = engine.activeScene().createObject("Rider");
        o->transform().setLocalPosition({1, 2, 3});
        return o;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine.runFrame(kFrame);
        }
    }
    Engine engine;
};

TEST_F(AnimationTest, ClipsMoveTheObjectFromItsRestPoseAtTheirSpeed) {
    struct Case {
        AnimationClip clip;
        float speed;
        Vec3 position;  // expected after 0.25 s
        Quat rotation;
    };
    // After 0.25 s a bob of height 0.5 and period 1 is at sin(90 degrees) = 1, so y is 2 + 0.5. At
    // speed 2 it has reached 0.5 s, where the sine is back at 0, and at speed -1 it is at the
    // opposite peak, y = 1.5. The spin makes 360 * 0.25 = 90 degrees, and the swing is at its full
    // 30.
    const Case cases[] = {
        {clips::bob("bob", Vec3::up(), 0.5f, 1), 1, {1, 2.5f, 3}, Quat::identity()},
        {clips::bob("bob", Vec3::up(), 0.5f, 1), 2, {1, 2, 3}, Quat::identity()},  // half a wave
        {clips::bob("bob", Vec3::up(), 0.5f, 1), -1, {1, 1.5f, 3}, Quat::identity()},
        {clips::spin("pedal", Vec3::right(), 360),
         1,
         {1, 2, 3},
         Quat::angleAxis(90, Vec3::right())},
        {clips::swing("leg", Vec3::right(), 30, 1),
         1,
         {1, 2, 3},
         Quat::angleAxis(30, Vec3::right())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clip.name + " x" + std::to_string(c.speed));
        // Each case runs in an engine of its own, so no earlier rider or clip is still being
        // animated.
        Engine e;
        e.log().setQuiet(true);
        GameObject* o = e.activeScene().createObject("Rider");
        o->transform().setLocalPosition({1, 2, 3});
        auto* anim = o->addComponent<Animation>();
        anim->addClip(c.clip);
        anim->setSpeed(c.clip.name, c.speed);
        ASSERT_TRUE(anim->play(c.clip.name));
        // Ten frames of 0.025 s make the 0.25 s that the table expects.
        for (int i = 0; i < 10; ++i) {
            e.runFrame(0.025f);
        }
        EXPECT_TRUE(anim->isPlaying(c.clip.name));
        EXPECT_LT(distance(o->transform().localPosition(), c.position), 1e-4f);
        EXPECT_LT(angleBetween(o->transform().localRotation(), c.rotation), 0.05f);
    }
}

TEST_F(AnimationTest, PlayingOneClipStopsTheOthersAndReplayingGoesOn) {
    GameObject* o = rider();
    auto* anim = o->addComponent<Animation>();
    anim->addClip(clips::bob("idle", Vec3::up(), 0.1f, 2));
    anim->addClip(clips::spin("pedal", Vec3::right(), 90));
    // Only the default clip is named here; no call to play is made before the frames run.
    anim->clip = "idle";
    frames(2);  // start plays the default clip
    EXPECT_TRUE(anim->isPlaying("idle"));
    EXPECT_FALSE(anim->play("fly"));
    ASSERT_TRUE(anim->play("pedal"));
    EXPECT_FALSE(anim->isPlaying("idle"));
    for (int i = 0; i < 10; ++i) {
        anim->play("pedal");  // as game code does every frame
        frames(1);
    }
    // Ten frames of 0.02 s. If play restarted a clip that is already running, the time would never
    // get past a single frame.
    EXPECT_NEAR(anim->time("pedal"), 0.2f, 1e-4f);
}

TEST_F(AnimationTest, OnceOnlyClipStopsOnItsLastPose) {
    GameObject* o = rider();
    auto* anim = o->addComponent<Animation>();
    AnimationClip wave = clips::spin("wave", Vec3::up(), 90);
    wave.length = 0.5f;
    wave.loop = false;
    anim->addClip(wave);
    anim->play("wave");
    // 40 frames are 0.8 s, well past the clip's 0.5 s. The pose must hold at 90 * 0.5 = 45
    // degrees, neither running on to 72 nor falling back to rest.
    frames(40);
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_LT(angleBetween(o->transform().localRotation(), Quat::angleAxis(45, Vec3::up())), 0.05f);
}

TEST_F(AnimationTest, AnimatorStateFollowsItsParameters) {
    GameObject* o = rider();
    auto* anim = o->addComponent<Animator>();
    anim->addState(clips::still("Idle"));
    anim->addState(clips::bob("Walk", Vec3::up(), 0.2f, 1));
    anim->addState(clips::bob("Run", Vec3::up(), 0.4f, 0.5f));
    anim->addState(clips::spin("Wave", Vec3::up(), 180));
    // The value 2 is left out on purpose of the script below, which checks that an unmapped value
    // leaves the state alone.
    anim->mapInteger("walk", {{0, "Idle"}, {1, "Walk"}});
    anim->addTransition("Walk", "Run", "speed", Animator::Test::Greater, 3);
    // The empty source name stands for any state: the script fires this from Idle, for which no
    // rule of its own exists. No transition leads out of Wave, so only the integer rule can end
    // it.
    anim->addTransition("", "Wave", "hello", Animator::Test::Trigger);

    struct Step {
        const char* what;
        int walk;
        float speed;
        bool hello;
        const char* state;
    };
    // One animator runs through all the steps, so each starts in the state the previous one left
    // and their order matters. Speed 5 gives Run when coming from Walk, but does nothing two steps
    // later, when the state is Idle.
    const Step script[] = {
        {"default state", 0, 0, false, "Idle"},
        {"int selects walk", 1, 0, false, "Walk"},
        {"float rule from walk", 1, 5, false, "Run"},
        {"int rule from any state wins", 0, 5, false, "Idle"},
        {"float rule only leaves walk", 0, 5, false, "Idle"},
        {"walk value without a state", 2, 0, false, "Idle"},
        {"trigger", 2, 0, true, "Wave"},
        {"trigger is used up and nothing leaves wave", 2, 0, false, "Wave"},
        {"int rule leaves wave", 0, 0, false, "Idle"},
    };
    for (const Step& s : script) {
        SCOPED_TRACE(s.what);
        anim->setInteger("walk", s.walk);
        anim->setFloat("speed", s.speed);
        // The trigger is only ever set here, never cleared, so the step after it passes only if
        // the animator uses it up itself.
        if (s.hello) {
            anim->setTrigger("hello");
        }
        // More than one frame, so that a state which does not hold is caught. In the Run step walk
        // is still 1, and the integer rule must not pull the state back to Walk.
        frames(3);
        EXPECT_EQ(anim->currentState(), s.state);
    }
    EXPECT_EQ(anim->getInteger("walk"), 0);
    EXPECT_FALSE(anim->getBool("hello"));

    // The state's clip moves the object, from the rest pose and from the state's start.
    anim->setInteger("walk", 1);
    // Speed has to stay at or below 3, or the rule from Walk would move on to Run during the
    // frames that follow.
    anim->setFloat("speed", 0);
    frames(13);  // 0.26 s, counted from the frame of the switch
    EXPECT_EQ(anim->currentState(), "Walk");
    EXPECT_NEAR(anim->stateTime(), 0.26f, 1e-4f);
    // Walk bobs by 0.2 with a period of 1 s, so at 0.26 s y is about 2 + 0.2 * 0.998 = 2.1996.
    EXPECT_NEAR(o->transform().localPosition().y, 2 + 0.2f * std::sin(2 * kPi * 0.26f), 1e-4f);
}

}  // namespace
