// The on-screen steering wheel, driven through the engine's pointer path: bearings, the
// side rule, the dead zone, the limits, the spring-back and the turned image.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "VehicleRig.h"
#include "platform/ui/Input.h"
#include "platform/ui/Ui.h"
#include "vehicle/SteeringScriptCS.h"

using namespace fg;
using namespace fg::test;

namespace {

// The wheel's rectangle is 300 pixels square with its bottom-left corner at (250, 200).
constexpr Vec2 kCentre{400, 350};

// Builds a fresh engine with one wheel image for each test and drives it only through queued
// input, so a turn is checked from pointer event to angle. Positions passed to the helpers are
// offsets in pixels from the wheel's centre, with y pointing up.
class SteeringTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.log().setQuiet(true);
        Scene& s = engine.activeScene();
        GameObject* canvas = s.createObject("Canvas");
        // Without scaling, the canvas units are screen pixels, which keeps the wheel's centre at
        // kCentre whatever the screen size.
        canvas->addComponent<Canvas>()->scaleWithScreenSize = false;
        GameObject* image = s.createObject("WheelImage", canvas);
        image->addComponent<RectTransform>()->anchorAt({0, 0}, {250, 200}, {300, 300});
        wheel = s.createObject("Steer")->addComponent<SteeringScriptCS>();
        wheel->UI_Element = image->addComponent<Image>();
        // The image has to be assigned before this first frame, because the script's start-up
        // reads the centre from it and adds the event trigger to it.
        runFrames(engine, 1);
    }

    // Pointer events at offsets from the wheel's centre, one frame each.
    void press(Vec2 at) {
        step([&] { engine.input().queuePointerDown(kCentre.x + at.x, kCentre.y + at.y); });
    }
    void drag(Vec2 at) {
        step([&] { engine.input().queuePointerMove(kCentre.x + at.x, kCentre.y + at.y); });
    }
    void release(Vec2 at) {
        step([&] { engine.input().queuePointerUp(kCentre.x + at.x, kCentre.y + at.y); });
    }
    // Queues the input and then runs one frame, so every event is handled alone and a spring-back,
    // if due, advances by exactly one frame.
    template <class F>
    void step(F queue) {
        queue();
        engine.runFrame(kFrame);
    }

    /// Drags round a 100-pixel ring in 5-degree steps, clockwise when `steps` > 0; the
    /// points stay off the vertical line through the centre.
    void circle(int steps) {
        for (int i = 0; i < std::abs(steps); ++i) {
            drag(ringPoint(ringAngle + (steps > 0 ? 5.0f : -5.0f)));
        }
    }
    // Also records the angle in ringAngle, so pressing at a ring point sets where circle() goes on
    // from.
    Vec2 ringPoint(float clockwiseFromTop) {
        ringAngle = clockwiseFromTop;
        const float r = clockwiseFromTop * kDeg2Rad;
        // Sine gives x and cosine gives y because the angle runs clockwise from the top: 90 gives
        // (100, 0), the right-hand side.
        return {100 * std::sin(r), 100 * std::cos(r)};
    }

    Engine engine;
    SteeringScriptCS* wheel = nullptr;
    // In degrees and not wrapped: two turns clockwise from 7.5 leave it at 727.5.
    float ringAngle = 0;
};

}  // namespace

TEST(SteeringBearing, IsTheUnsignedAngleFromScreenUp) {
    struct Case {
        Vec2 point;
        float bearing;
    };
    const Vec2 c{10, 20};
    // Points 50 to the right and 50 to the left both give 90, so a bearing alone cannot tell the
    // sides apart. The centre itself gives 0, and the last offset, (1, √3), gives 30.
    for (Case k : {Case{{10, 70}, 0}, Case{{60, 20}, 90}, Case{{-40, 20}, 90}, Case{{10, -30}, 180},
                   Case{{60, 70}, 45}, Case{{-40, -30}, 135}, Case{{10, 20}, 0},
                   Case{{10 + 1, 20 + std::sqrt(3.0f)}, 30}}) {
        EXPECT_NEAR(SteeringScriptCS::bearing(c, k.point), k.bearing, 1e-3f)
            << k.point.x << "," << k.point.y;
    }
}

TEST_F(SteeringTest, StartRegistersThePointerEventsAndFindsTheCentre) {
    // The corner (250, 200) plus half of the 300-pixel side gives (400, 350).
    EXPECT_EQ(wheel->centerPoint, kCentre);
    EXPECT_EQ(wheel->rectT.get(), wheel->UI_Element->gameObject()->getComponent<RectTransform>());
    const EventTrigger* trigger = wheel->UI_Element->gameObject()->getComponent<EventTrigger>();
    ASSERT_NE(trigger, nullptr);
    ASSERT_EQ(trigger->entries.size(), 3u);
    EXPECT_EQ(trigger->entries[0].type, PointerEventType::PointerDown);
    EXPECT_EQ(trigger->entries[1].type, PointerEventType::Drag);
    EXPECT_EQ(trigger->entries[2].type, PointerEventType::PointerUp);
}

TEST_F(SteeringTest, TurnsByTheBearingChangeSignedByTheSideOfTheCentre) {
    struct Case {
        const char* what;
        Vec2 pressAt;
        std::vector<Vec2> drags;
        float angle;
    };
    // The bearing of (10, 100) is about 5.71, so each side contributes 45 - 5.71 = 39.29 and the
    // total is about 78.58, not 90. The step from (-10, 100) to (10, 100) adds nothing because
    // both bearings are equal.
    const float across = 2 * (45 - SteeringScriptCS::bearing({}, {10, 100}));
    // The side is that of the new point: on the right the bearing's change is added, on the left
    // it is subtracted. For "left half upwards" the bearing falls from 135 to 90, and subtracting
    // -45 turns the wheel by +45.
    const std::vector<Case> cases{
        {"top to right", {0, 100}, {{100, 0}}, 90},
        {"top to left", {0, 100}, {{-100, 0}}, -90},
        {"right half upwards", {100, 0}, {{100, 100}}, -45},
        {"left half upwards, clockwise", {-100, -100}, {{-100, 0}}, 45},
        {"onto the line below the centre, which counts as left", {100, -100}, {{0, -100}}, -45},
        {"across the top, left to right", {-100, 100}, {{-10, 100}, {10, 100}, {100, 100}}, across},
        {"across the top, right to left",
         {100, 100},
         {{10, 100}, {-10, 100}, {-100, 100}},
         -across},
    };
    for (const Case& c : cases) {
        // The previous case's release has already started the spring-back, so the angle is cleared
        // before the next press.
        wheel->wheelAngle = 0;
        press(c.pressAt);
        EXPECT_TRUE(wheel->wheelBeingHeld) << c.what;
        EXPECT_EQ(wheel->wheelAngle, 0.0f) << c.what << ": a press does not turn";
        for (Vec2 d : c.drags) {
            drag(d);
        }
        EXPECT_NEAR(wheel->wheelAngle, c.angle, 1e-3f) << c.what;
        EXPECT_EQ(wheel->GetAngle(), wheel->wheelAngle);
        // Releasing where the last drag ended adds no further turn.
        release(c.drags.back());
    }
}

TEST_F(SteeringTest, WithinTwentyPixelsTheWheelHoldsButTheBearingIsTaken) {
    struct Case {
        Vec2 inZone;
        float angle;  // after going on to the right of the centre
    };
    // Each press is at bearing 0, so a zone that ignored the bearing would end at 90 every time.
    // Going through (10, 5), at bearing 63.43, leaves only 26.57. The point (12, 16) lies exactly
    // 20 pixels out and shows that the edge belongs to the zone.
    for (Case c : {Case{{10, 5}, 90 - SteeringScriptCS::bearing({}, {10, 5})},
                   Case{{12, 16}, 90 - SteeringScriptCS::bearing({}, {12, 16})}, Case{{0, 0}, 90},
                   Case{{-5, -5}, 90 - 135}}) {
        wheel->wheelAngle = 0;
        press({0, 100});
        drag(c.inZone);
        EXPECT_EQ(wheel->wheelAngle, 0.0f) << c.inZone.x << "," << c.inZone.y;
        drag({100, 0});
        EXPECT_NEAR(wheel->wheelAngle, c.angle, 1e-3f) << c.inZone.x << "," << c.inZone.y;
        release({100, 0});
    }
    wheel->wheelAngle = 0;
    press({0, 100});
    drag({21, 0});  // just outside
    EXPECT_NEAR(wheel->wheelAngle, 90, 1e-3f);
}

TEST_F(SteeringTest, StopsAtTheLimitAndTurnsBackFromItAtOnce) {
    struct Case {
        int steps;  // two turns either way
        float limit;
    };
    // 144 steps of 5 degrees make 720. The four steps that cross the vertical line add nothing,
    // which still leaves far more than the 200 needed to reach the limit.
    for (Case c : {Case{144, 200}, Case{-144, -200}}) {
        wheel->wheelAngle = 0;
        press(ringPoint(7.5f));  // so the step back stays on the right half
        circle(c.steps);
        EXPECT_EQ(wheel->wheelAngle, c.limit);
        EXPECT_EQ(wheel->GetClampedValue(), c.limit / 200);
        circle(c.steps > 0 ? -1 : 1);  // one step back
        // The drag beyond the limit is not stored up: one step back gives 195 or -195 immediately.
        EXPECT_NEAR(wheel->wheelAngle, c.limit - std::copysign(5.0f, c.limit), 1e-3f);
        release(ringPoint(ringAngle));
    }
}

TEST_F(SteeringTest, ReleaseCountsTheLastMoveThenSpringsBackToExactlyZeroInAboutASecond) {
    press({0, 100});
    release({100, 0});
    EXPECT_FALSE(wheel->wheelBeingHeld);
    // The release turns the wheel to 90 and the spring takes 200 / 60 = 3.33 in the same frame,
    // leaving about 86.67.
    EXPECT_NEAR(wheel->wheelAngle, 90 - 200 * kFrame, 1e-3f) << "the release's move counted";

    // The wheel is still turned from the first release; the two turns take it to the limit from
    // there.
    press(ringPoint(2.5f));
    circle(144);
    release(ringPoint(ringAngle));
    ASSERT_NEAR(wheel->wheelAngle, 200 - 200 * kFrame, 1e-3f);
    float previous = wheel->wheelAngle;
    // Starts at one because the release frame has already sprung back once.
    int frames = 1;
    // The cap of 120 frames ends the loop if the wheel never reaches zero, and the check after it
    // then fails.
    while (wheel->wheelAngle != 0 && frames < 120) {
        engine.runFrame(kFrame);
        ++frames;
        EXPECT_LT(wheel->wheelAngle, previous);
        EXPECT_GE(wheel->wheelAngle, 0.0f) << "never past straight";
        previous = wheel->wheelAngle;
    }
    EXPECT_EQ(wheel->wheelAngle, 0.0f);
    // 200 degrees at 200 degrees per second is 60 frames; the two frames of tolerance leave room
    // for rounding.
    EXPECT_NEAR(frames * kFrame, 1.0f, 2 * kFrame);
    // Further frames show that the wheel rests at zero and does not swing to the other side.
    runFrames(engine, 5);
    EXPECT_EQ(wheel->wheelAngle, 0.0f);
}

TEST_F(SteeringTest, HeldItKeepsItsAngleAndTheImageShowsIt) {
    press({0, 100});
    drag({100, 0});
    // Half a second without pointer events would be enough for the spring to undo all 90 degrees
    // if the wheel were not held.
    runFrames(engine, 30);
    EXPECT_NEAR(wheel->wheelAngle, 90, 1e-3f);
    const Quat shown = wheel->rectT->transform().localRotation();
    // A positive wheel angle is clockwise, while a positive rotation about z is anticlockwise,
    // hence -90.
    EXPECT_LT(angleBetween(shown, Quat::euler(0, 0, -90)), 0.01f) << "turned clockwise";
    const std::vector<UiElement> elements = engine.ui().elements();
    ASSERT_FALSE(elements.empty());
    EXPECT_NEAR(elements.back().rotation, -90, 0.01f) << "drawn turned clockwise on screen";
}

TEST_F(SteeringTest, DesktopKeysTurnTheWheelAndLetItSpringBack) {
    struct Case {
        const char* key;
        float sign;
    };
    for (Case c : {Case{"right", 1}, Case{"d", 1}, Case{"left", -1}, Case{"a", -1}}) {
        engine.input().queueKeyDown(c.key);
        runFrames(engine, 30);
        // 30 frames at 200 degrees per second give 100; the tolerance is one frame's turn, about
        // 3.33.
        EXPECT_NEAR(wheel->wheelAngle, c.sign * 100, 200 * kFrame) << c.key;
        engine.input().queueKeyUp(c.key);
        // 40 frames can undo about 133 degrees, so the wheel is back at zero before the next key
        // is tried.
        runFrames(engine, 40);
        EXPECT_EQ(wheel->wheelAngle, 0.0f) << c.key;
    }
}
