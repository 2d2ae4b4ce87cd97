// Keys, touches and the pointer axis as game code reads them frame by frame, and keys that
// hold on-screen controls.

#include "platform/ui/Input.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/engine/Engine.h"

using namespace fg;

namespace {

// Feeds raw key, axis and pointer events into an Input and checks what a game would read after
// each beginFrame. The queue calls only record events; beginFrame applies them in order and stops
// where a key or finger would change twice in one frame, leaving the rest for the next call.
// Getters therefore describe the latest frame, and one burst of events may need several beginFrame
// calls to drain. The last tests use a fixture with an Engine, because bound keys resolve to scene
// objects and come out as virtual presses instead of touches.
TEST(InputKeysTest, KeyNamesAreCanonical) {
    struct Case {
        const char* name;
        const char* canonical;  // nullptr: unknown
    };
    // Case is ignored and some names are aliases: "back" becomes "escape", "enter" becomes
    // "return", and the pad's "south" and "east" become "a" and "b". A stick axis such as
    // "pad:leftx" is no key, so it has no key name, while a trigger has one.
    const Case cases[] = {
        {"escape", "escape"},
        {"Escape", "escape"},
        {"back", "escape"},
        {"A", "a"},
        {"7", "7"},
        {"enter", "return"},
        {"F12", "f12"},
        {"Left", "left"},
        {"", nullptr},
        {"banana", nullptr},
        {"f13", nullptr},
        {"-", nullptr},
        {"pad:a", "pad:a"},
        {"Pad:Start", "pad:start"},
        {"pad:south", "pad:a"},
        {"pad:east", "pad:b"},
        {"pad:up", "pad:up"},
        {"pad:righttrigger", "pad:righttrigger"},
        {"pad:z", nullptr},
        {"pad:", nullptr},
        {"pad:leftx", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto got = Input::keyName(c.name);
        if (c.canonical) {
            // The assertion must come before the dereference below, since reading an empty
            // optional is undefined.
            ASSERT_TRUE(got.has_value());
            EXPECT_EQ(*got, c.canonical);
        } else {
            EXPECT_FALSE(got.has_value());
        }
    }
    Input input;
    EXPECT_FALSE(input.queueKeyDown("banana"));
    // The trigger names passed keyName above, yet they cannot be queued as keys. A refused call
    // leaves nothing in the queue, which the last check here confirms.
    EXPECT_FALSE(input.queueKeyDown("pad:lefttrigger")) << "a trigger is pressed by its axis";
    EXPECT_FALSE(input.queueKeyUp("pad:righttrigger"));
    EXPECT_FALSE(input.hasPendingEvents());
}

TEST(InputPadTest, TheEastButtonIsTheBackKey) {
    Input input;
    input.queueKeyDown("pad:b");
    input.beginFrame();
    // One queued event is read under two keys: "pad:b" itself and "escape", which "back" also
    // names. The release below is shared in the same way.
    EXPECT_TRUE(input.getKeyDown("escape"));
    EXPECT_TRUE(input.getKey("back"));
    EXPECT_TRUE(input.getKeyDown("pad:b"));
    EXPECT_FALSE(input.getKeyDown("pad:a"));
    input.queueKeyUp("pad:b");
    input.beginFrame();
    EXPECT_TRUE(input.getKeyUp("escape"));
    EXPECT_FALSE(input.getKey("escape"));
    // The link runs one way only. Code that asks for "pad:b" must not react to the keyboard's
    // escape.
    input.queueKeyDown("escape");
    input.beginFrame();
    EXPECT_FALSE(input.getKeyDown("pad:b")) << "escape itself is no pad button";
}

TEST(InputPadTest, SticksHaveARoundDeadZoneAndTriggersAThreshold) {
    struct Case {
        float x, y;
        float readX, readY;
    };
    const float dz = Input::kStickDeadZone;
    // The dead zone is measured on the length of the (x, y) pair, not per axis. (0.15, 0.1) has
    // length 0.18 and reads as zero, while in (0.05, -1) the small x survives because the pair is
    // long. Outside the zone the length is rescaled, so readings start from 0 at its edge and
    // reach 1 at full push. A length over 1 is cut to 1 with the direction kept: (0.05, -1) is
    // divided by 1.00125.
    const Case sticks[] = {
        {0, 0, 0, 0},
        {0.15f, 0.1f, 0, 0},  // inside the dead zone together
        {1, 0, 1, 0},
        {-1, 0, -1, 0},
        {0.6f, 0, (0.6f - dz) / (1 - dz), 0},
        {0, -0.6f, 0, -(0.6f - dz) / (1 - dz)},
        {0.05f, -1, 0.05f / std::sqrt(1.0025f), -1 / std::sqrt(1.0025f)},  // up with a bit of play
        {2, 0, 1, 0},                                                      // clamped
    };
    for (const Case& c : sticks) {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
        // A new Input for each row keeps a reading held from the row before out of the result.
        Input input;
        EXPECT_TRUE(input.queueAxis("pad:leftx", c.x));
        EXPECT_TRUE(input.queueAxis("Pad:LeftY", c.y));
        input.beginFrame();
        EXPECT_NEAR(input.getAxis("pad:leftx"), c.readX, 1e-5f);
        EXPECT_NEAR(input.getAxis("pad:lefty"), c.readY, 1e-5f);
        EXPECT_EQ(input.getAxis("pad:rightx"), 0) << "the other stick rests";
        // No event is queued for this frame. A stick's reading is a level that stays until a new
        // value arrives, unlike the pointer axis, which drops to 0.
        input.beginFrame();
        EXPECT_NEAR(input.getAxis("pad:leftx"), c.readX, 1e-5f) << "an axis holds its reading";
    }
    Input input;
    EXPECT_FALSE(input.queueAxis("pad:wheel", 1));
    // NaN is refused at the queue, so it never reaches the dead zone arithmetic.
    EXPECT_FALSE(input.queueAxis("pad:leftx", std::nanf("")));
    EXPECT_FALSE(input.hasPendingEvents());

    // The trigger's key presses from 0.3 down and lets go only below 0.2.
    struct Squeeze {
        float value;
        bool held, down, up;
    };
    // The rows form one sequence on one Input, so their order matters. 0.25 on the way up is not
    // held, because 0.3 has not been reached; 0.22 on the way down is still held, because it has
    // not fallen below 0.2. The gap between the two limits keeps a trigger resting near one value
    // from flickering.
    const Squeeze squeezes[] = {
        {0.04f, false, false, false}, {0.25f, false, false, false}, {0.3f, true, true, false},
        {0.22f, true, false, false},  {1.0f, true, false, false},   {0.1f, false, false, true},
        {0.0f, false, false, false},
    };
    for (const Squeeze& q : squeezes) {
        SCOPED_TRACE(q.value);
        input.queueAxis("pad:righttrigger", q.value);
        input.beginFrame();
        EXPECT_EQ(input.getKey("pad:righttrigger"), q.held);
        EXPECT_EQ(input.getKeyDown("pad:righttrigger"), q.down);
        EXPECT_EQ(input.getKeyUp("pad:righttrigger"), q.up);
        EXPECT_FALSE(input.getKey("pad:lefttrigger"));
    }
    // Three values arrive before a single frame. Each crosses a key limit, so each beginFrame
    // takes just one of them, and the raw axis steps 1, 0, 1 together with the key instead of
    // jumping to the last value.
    input.queueAxis("pad:lefttrigger", 1);
    input.queueAxis("pad:lefttrigger", 0);
    input.queueAxis("pad:lefttrigger", 1);
    input.beginFrame();
    EXPECT_TRUE(input.getKeyDown("pad:lefttrigger"));
    EXPECT_EQ(input.getAxisRaw("pad:lefttrigger"), 1);
    input.beginFrame();
    EXPECT_TRUE(input.getKeyUp("pad:lefttrigger"))
        << "a quick squeeze is still seen, frame by frame";
    EXPECT_EQ(input.getAxisRaw("pad:lefttrigger"), 0);
    input.beginFrame();
    EXPECT_TRUE(input.getKeyDown("pad:lefttrigger"));
}

TEST(InputPadTest, AViewAboveTheGameTakesTheKeysGoingDown) {
    Input input;
    bool covering = false;
    std::vector<std::string> taken;
    // The filter gets the canonical key name and returns true to take the press away from the
    // game. Recording the names shows which events were offered to it while covering.
    input.setKeyFilter([&](const std::string& k) {
        if (covering) {
            taken.push_back(k);
        }
        return covering;
    });
    input.queueKeyDown("space");
    input.beginFrame();
    EXPECT_TRUE(input.getKey("space")) << "held before the view came";
    covering = true;
    // Three kinds of event meet the filter in one frame: a pad button, a trigger pressed through
    // its axis, and the release of a key held earlier. The first two are offered to it and taken;
    // the release is not offered at all.
    input.queueKeyDown("pad:b");
    input.queueAxis("pad:righttrigger", 1);
    input.queueKeyUp("space");
    input.beginFrame();
    EXPECT_FALSE(input.getKeyDown("escape"));
    EXPECT_FALSE(input.getKey("pad:righttrigger"));
    EXPECT_TRUE(input.getKeyUp("space")) << "a key held before still comes up";
    // "pad:b" is offered once under its own name, with no second call for the "escape" it also
    // stands for.
    EXPECT_EQ(taken, (std::vector<std::string>{"pad:b", "pad:righttrigger"}));
    // The filter now lets everything through, so the missing release below comes from the key
    // never having gone down for the game, not from the filter.
    covering = false;
    input.queueKeyUp("pad:b");
    input.beginFrame();
    EXPECT_FALSE(input.getKeyUp("escape")) << "the release of a taken key is none either";
}

TEST(InputKeysTest, DownHeldAndUpOverFrames) {
    struct Step {
        std::vector<std::string> queue;  // "+k" down, "-k" up, queued before the frame
        bool down, held, up;             // of key "a" in that frame
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    // In the first case both events are queued at once, but the frame stops before "-a": "a" still
    // reads as held in frame 1 and comes up in frame 2. In the last case "+a", "-a", "+a" take one
    // frame each, though nothing more is queued after the first.
    const Case cases[] = {
        {"a tap is down one frame and up the next",
         {{{"+a", "-a"}, true, true, false}, {{}, false, false, true}, {{}, false, false, false}}},
        {"a hold stays held without new presses",
         {{{"+a"}, true, true, false},
          {{}, false, true, false},
          {{"+a"}, false, true, false},  // a repeat while held is no press
          {{"-a"}, false, false, true}}},
        {"a release of a key that is up does nothing",
         {{{"-a"}, false, false, false}, {{"+a"}, true, true, false}}},
        {"aliases and case reach the same key",
         {{{"+A"}, true, true, false}, {{"-a"}, false, false, true}}},
        {"down, up, down again spread over three frames",
         {{{"+a", "-a", "+a"}, true, true, false},
          {{}, false, false, true},
          {{}, true, true, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Held keys and leftover events live in the Input, so each case needs its own.
        Input input;
        int frame = 0;
        for (const Step& s : c.steps) {
            ++frame;
            for (const std::string& q : s.queue) {
                // The queue calls return whether the name is known, not whether the key will
                // change. Releasing a key that is up is accepted here and has no effect later.
                ASSERT_TRUE(q[0] == '+' ? input.queueKeyDown(q.substr(1))
                                        : input.queueKeyUp(q.substr(1)));
            }
            input.beginFrame();
            EXPECT_EQ(input.getKeyDown("a"), s.down) << "frame " << frame;
            EXPECT_EQ(input.getKey("a"), s.held) << "frame " << frame;
            EXPECT_EQ(input.getKeyUp("a"), s.up) << "frame " << frame;
        }
    }
}

TEST(InputKeysTest, KeysKeepTheirQueuedOrder) {
    // "a" taps while "b" goes down behind it: b must not overtake a's release.
    Input input;
    input.queueKeyDown("a");
    input.queueKeyUp("a");
    input.queueKeyDown("b");
    input.beginFrame();
    EXPECT_TRUE(input.getKeyDown("a"));
    EXPECT_FALSE(input.getKey("b"));
    // The release of "a" and the press of "b" concern different keys, so both fit into this second
    // frame. Only the second change of "a" had to wait, and "b" waited behind it.
    input.beginFrame();
    EXPECT_TRUE(input.getKeyUp("a"));
    EXPECT_TRUE(input.getKeyDown("b"));
}

TEST(InputTouchTest, PhasesFollowTheFinger) {
    struct Step {
        char action;  // 'd' down, 'm' move, 'u' up, '-' nothing, at (x, 100)
        float x;
        int count;
        TouchPhase phase;
        float deltaX;
    };
    // Deltas are measured from the position in the previous frame: the release at 125 after a move
    // to 110 gives 15. A move to the same place counts as Stationary. A finger stays listed for
    // the frame in which it ends and is gone in the next, where the row's phase is not checked.
    const Step steps[] = {
        {'d', 100, 1, TouchPhase::Began, 0},    {'m', 110, 1, TouchPhase::Moved, 10},
        {'-', 0, 1, TouchPhase::Stationary, 0}, {'m', 110, 1, TouchPhase::Stationary, 0},
        {'u', 125, 1, TouchPhase::Ended, 15},   {'-', 0, 0, TouchPhase::Ended, 0},
    };
    Input input;
    int frame = 0;
    for (const Step& s : steps) {
        ++frame;
        SCOPED_TRACE(frame);
        if (s.action == 'd')
            input.queuePointerDown(s.x, 100);
        if (s.action == 'm')
            input.queuePointerMove(s.x, 100);
        if (s.action == 'u')
            input.queuePointerUp(s.x, 100);
        input.beginFrame();
        ASSERT_EQ(input.touchCount(), s.count);
        if (s.count > 0) {
            Touch t = input.getTouch(0);
            EXPECT_EQ(t.phase, s.phase);
            EXPECT_FLOAT_EQ(t.deltaPosition.x, s.deltaX);
            EXPECT_EQ(t.fingerId, 0);
        }
    }
    EXPECT_EQ(input.getTouch(0).fingerId, -1) << "out of range gives a default touch";
}

TEST(InputTouchTest, TapSpansTwoFramesAndFingersAreSeparate) {
    Input input;
    // Finger 1 goes down before finger 0, so a list sorted by id would fail the order check below.
    input.queuePointerDown(500, 300, 1);
    input.queuePointerDown(10, 20, 0);
    input.queuePointerUp(10, 20, 0);
    input.beginFrame();
    ASSERT_EQ(input.touchCount(), 2);
    EXPECT_EQ(input.getTouch(0).fingerId, 1) << "touches keep the order they began in";
    EXPECT_EQ(input.getTouch(0).position, Vec2(500, 300));
    EXPECT_EQ(input.getTouch(1).phase, TouchPhase::Began);
    // Two of the three queued events are delivered: both presses. Finger 0's release waits, so the
    // tap is seen as Began before it is seen as Ended.
    ASSERT_EQ(input.pointerEvents().size(), 2u);
    input.beginFrame();
    ASSERT_EQ(input.touchCount(), 2);
    EXPECT_EQ(input.getTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(input.getTouch(1).phase, TouchPhase::Ended);
    ASSERT_EQ(input.pointerEvents().size(), 1u);
    EXPECT_EQ(input.pointerEvents()[0].action, PointerAction::Up);
    EXPECT_EQ(input.pointerEvents()[0].pointerId, 0);
    input.beginFrame();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.getTouch(0).fingerId, 1);
    EXPECT_TRUE(input.pointerEvents().empty());
}

TEST(InputTouchTest, FreePointerIdAvoidsHeldAndQueuedFingers) {
    Input input;
    EXPECT_EQ(input.freePointerId(), 0);
    input.queuePointerDown(1, 1, 0);
    // No frame has begun yet, so the answer must come from the queued events as well as from the
    // fingers already down.
    EXPECT_EQ(input.freePointerId(), 1) << "finger 0 will be down";
    input.beginFrame();
    input.queuePointerDown(2, 2, 1);
    EXPECT_EQ(input.freePointerId(), 2);
    input.queuePointerUp(1, 1, 0);
    // Finger 0 is still down in the current frame and finger 1 is only queued. Counting the queued
    // release makes 0 the lowest free id again.
    EXPECT_EQ(input.freePointerId(), 0) << "finger 0 will be up again";
}

TEST(InputAxisTest, PointerAxisIsThisFramesHorizontalMovement) {
    struct Case {
        const char* name;
        float scale;
        std::vector<float> moves;  // x positions of pointer 0 queued before the frame
        float axis;
    };
    // The axis is the sum of the steps times the scale. For 100, 150, 130 that is (50 - 20) * 0.1
    // = 3. The very first position has nothing to be measured from and adds 0.
    const Case cases[] = {
        {"first position only sets the start", 0.1f, {100}, 0},
        {"moves sum within a frame", 0.1f, {100, 150, 130}, 3.0f},
        {"no movement, no axis", 0.1f, {100, 100}, 0},
        {"the scale converts pixels", 1.0f, {100, 70}, -30.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Input input;
        input.setPointerAxisScale(c.scale);
        for (float x : c.moves) {
            // Moves are queued without a press, so the axis works for a mouse that merely hovers.
            input.queuePointerMove(x, 50);
        }
        input.beginFrame();
        EXPECT_NEAR(input.pointerAxisX(), c.axis, 1e-5f);
        EXPECT_NEAR(input.getAxis("Mouse X"), c.axis, 1e-5f);
        input.beginFrame();
        EXPECT_EQ(input.pointerAxisX(), 0) << "the axis is per frame";
    }
    Input input;
    input.queuePointerMove(100, 50, 1);
    input.queuePointerMove(200, 50, 1);
    input.beginFrame();
    EXPECT_EQ(input.pointerAxisX(), 0) << "a second finger does not drive the axis";
}

TEST(InputScreenTest, SizeAndWindowRows) {
    Input input;
    EXPECT_EQ(input.screenWidth(), 1280);
    EXPECT_EQ(input.screenHeight(), 720);
    // Input positions count up from the bottom edge, so with the default height row 700 becomes
    // 720 - 700 = 20.
    EXPECT_EQ(input.fromWindow(10, 700), Vec2(10, 20)) << "window rows count from the top";
    // Zero and negative sizes are raised to 1, which keeps divisions by the screen size defined.
    input.setScreenSize(0, -5);
    EXPECT_EQ(input.screenWidth(), 1);
    EXPECT_EQ(input.screenHeight(), 1);
}

// Supplies two scene objects to act as on-screen pedals. The Input is a separate one, not the
// engine's own, so a test decides itself when beginFrame runs and engine frames do not consume its
// events.
class InputBindingTest : public ::testing::Test {
protected:
    InputBindingTest() {
        engine.log().setQuiet(true);
        accel = engine.activeScene().createObject("Accel");
        brake = engine.activeScene().createObject("Brake");
    }
    Engine engine;
    Input input;
    GameObject* accel = nullptr;
    GameObject* brake = nullptr;
};

TEST_F(InputBindingTest, HeldKeyPressesItsControlOnceAndReleasesIt) {
    // Two keys share one target. The resolver is a function so that the object is looked up when
    // needed, not when the key is bound.
    ASSERT_TRUE(input.bindKeyToPointerTarget("up", [this] { return accel; }));
    ASSERT_TRUE(input.bindKeyToPointerTarget("w", [this] { return accel; }));
    ASSERT_TRUE(input.bindKeyToPointerTarget("down", [this] { return brake; }));
    EXPECT_FALSE(input.bindKeyToPointerTarget("nokey", [this] { return brake; }));

    input.queueKeyDown("up");
    input.queueKeyDown("down");
    input.beginFrame();
    ASSERT_EQ(input.virtualPresses().size(), 2u);
    // Copied, because the list is rebuilt by the next beginFrame and the id is compared again at
    // the end.
    const VirtualPress accelDown = input.virtualPresses()[0];
    EXPECT_TRUE(accelDown.down);
    EXPECT_EQ(accelDown.target.get(), accel);
    // Ids for keys start at their own base and differ per control, so that two held pedals can be
    // told apart.
    EXPECT_GE(accelDown.pointerId, Input::kFirstVirtualPointerId);
    EXPECT_NE(input.virtualPresses()[1].pointerId, accelDown.pointerId);
    EXPECT_TRUE(input.getKey("up")) << "the key itself still reads as held";
    EXPECT_EQ(input.touchCount(), 0) << "a key is no finger on the screen";

    // Holding is counted per target, not per key: neither the second key down nor the first key up
    // changes the pedal. Only the last key to let go sends the release, under the id of the
    // original press.
    input.queueKeyDown("w");  // a second key on the same pedal
    input.beginFrame();
    EXPECT_TRUE(input.virtualPresses().empty());
    input.queueKeyUp("up");
    input.beginFrame();
    EXPECT_TRUE(input.virtualPresses().empty()) << "w still holds the pedal";
    input.queueKeyUp("w");
    input.beginFrame();
    ASSERT_EQ(input.virtualPresses().size(), 1u);
    EXPECT_FALSE(input.virtualPresses()[0].down);
    EXPECT_EQ(input.virtualPresses()[0].pointerId, accelDown.pointerId);
}

TEST_F(InputBindingTest, KeysAreClaimedWhileTheirControlShows) {
    input.bindKeyToPointerTarget("up", [this] { return accel; });
    EXPECT_TRUE(input.claimKey("left", [this] { return brake; }));
    // A claim accepts an axis name too, although "pad:leftx" is not a key that can be pressed.
    EXPECT_TRUE(input.claimKey("pad:leftx", [this] { return brake; }));
    EXPECT_FALSE(input.claimKey("nokey", [this] { return brake; }));
    EXPECT_TRUE(input.keyClaimed("up"));
    EXPECT_TRUE(input.keyClaimed("Left"));
    EXPECT_TRUE(input.keyClaimed("pad:leftx"));
    EXPECT_FALSE(input.keyClaimed("down"));
    // keyClaimed looks at the target's present state, so hiding the control frees its key without
    // any call to Input.
    brake->setActive(false);
    EXPECT_FALSE(input.keyClaimed("left")) << "a hidden control has no keys";
    EXPECT_TRUE(input.keyClaimed("up"));
    Ref<GameObject> held = accel;  // what may die is held by a checked handle
    // The earlier resolvers return the fixture's raw pointer, which would dangle once the object
    // is destroyed. A Ref gives null instead, and a null target claims nothing.
    input.bindKeyToPointerTarget("up", [held] { return held.get(); });
    input.claimKey("left", [held] { return held.get(); });  // a later claim replaces it
    EXPECT_TRUE(input.keyClaimed("left"));
    engine.destroy(accel);
    engine.runFrame(1.0f / 60);
    EXPECT_FALSE(input.keyClaimed("up")) << "nor a destroyed one";
    EXPECT_FALSE(input.keyClaimed("left"));
}

TEST_F(InputBindingTest, ResolverRunsAtThePressAndDroppedBindingsRelease) {
    // Captured by reference, so the test can change what the resolver returns between presses.
    GameObject* current = nullptr;
    input.bindKeyToPointerTarget("space", [&current] { return current; });
    input.queueKeyDown("space");
    input.beginFrame();
    // The key goes down while the resolver returns null. No press is made, and so its later
    // release must not produce one either.
    EXPECT_TRUE(input.virtualPresses().empty()) << "nothing to press";
    input.queueKeyUp("space");
    input.beginFrame();
    EXPECT_TRUE(input.virtualPresses().empty());

    current = brake;
    input.queueKeyDown("space");
    input.beginFrame();
    ASSERT_EQ(input.virtualPresses().size(), 1u);
    current = accel;  // the release goes to what was pressed
    // Clearing the bindings while the key is held must still free the control. The release comes
    // with the next frame although no key event was queued, and it names brake, the object stored
    // at the press, not what the resolver would return now.
    input.clearKeyBindings();
    input.beginFrame();
    ASSERT_EQ(input.virtualPresses().size(), 1u);
    EXPECT_FALSE(input.virtualPresses()[0].down);
    EXPECT_EQ(input.virtualPresses()[0].target.get(), brake);
}

}  // namespace
