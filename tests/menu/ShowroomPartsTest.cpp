// The colour showroom, the placement components, the touch turntable and the task-level
// menu's dialogues.

#include "MenuFixture.h"
#include "menu/CarSelectionManager.h"
#include "menu/ObjectRotate.h"
#include "menu/carpositions.h"
#include "menu/carpositionss.h"
#include "menu/mainmenuScript.h"

namespace fg::testing {
namespace {

class ShowroomPartsTest : public MenuTest {};

TEST_F(ShowroomPartsTest, ColourChoiceWritesTheLastShownMarkerAndGoesBack) {
    struct Case {
        const char* shown;  // blue, white, red
        int car;            // 0: not written
    };
    // The value written is the index of the last active marker plus 2: "101" has markers 0 and 2
    // on, so 2 + 2 = 4. With no marker on, nothing is written.
    for (Case c : {Case{"100", 2}, Case{"010", 3}, Case{"001", 4}, Case{"101", 4}, Case{"110", 3},
                   Case{"000", 0}}) {
        // Clearing the key for every case keeps the previous choice from passing as this one's,
        // and makes 0 mean "not written".
        engine.store().setInt("car", 0);
        open([c](Scene& s) {
            auto* m = s.createObject("Colours")->addComponent<CarSelectionManager>();
            for (int i = 0; i < 3; ++i) {
                GameObject* marker = s.createObject("Marker" + std::to_string(i));
                marker->setActive(c.shown[i] == '1');
                m->pos.push_back(marker);
            }
        });
        auto* m = engine.findObjectOfType<CarSelectionManager>();
        call(m, "nextv");
        EXPECT_TRUE(m->onetime);
        call(m, "CarslectionBtn");
        EXPECT_EQ(prefs().getInt("car"), c.car) << c.shown;
        // The Ref turns false once its object is destroyed, which is how the reload is detected.
        // The raw pointer `m` must not be used after the next frame.
        Ref<CarSelectionManager> before = m;
        frames(1);
        EXPECT_FALSE(before) << "the main menu was loaded again";
    }
}

TEST_F(ShowroomPartsTest, PlacementCopiesTheTaggedObjectsPlace) {
    // Set away from 1 before the scene opens, so the value of 1 checked at the end has to come
    // from opening it.
    engine.setTimeScale(0.5f);
    open([](Scene& s) {
        GameObject* spot = s.createObject("Spot");
        spot->setTag("pos");
        spot->transform().setPosition({3, 0, -2});
        spot->transform().setEulerAngles({0, 90, 0});
        GameObject* spot2 = s.createObject("Spot2");
        // The two components look for different tags: carpositions takes the place of "pos",
        // carpositionss that of "carPos".
        spot2->setTag("carPos");
        spot2->transform().setPosition({-4, 1, 5});
        s.createObject("Car")->addComponent<carpositions>();
        s.createObject("Car2")->addComponent<carpositionss>();
    });
    EXPECT_EQ(engine.findObjectOfType<carpositions>()->carps.get(), engine.find("Spot"));
    EXPECT_FLOAT_EQ(engine.find("Car")->transform().position().x, 3);
    EXPECT_NEAR(engine.find("Car")->transform().eulerAngles().y, 90, 1e-3f);
    EXPECT_FLOAT_EQ(engine.find("Car2")->transform().position().z, 5);
    EXPECT_FLOAT_EQ(engine.time().timeScale, 1);
}

TEST(ObjectRotateTest, SwipeAngleWrapsOnceThenClamps) {
    // One axis unit turns the object by -1.75 degrees.
    struct Case {
        float x;
        float degrees;
        float minLimit, maxLimit;
        float expected;
    };
    // 350 + 20 = 370 is past 360, so one turn comes off and 10 is left. 10 + 30 = 40 is then held
    // at the upper limit of 20. Exactly 360 is not wrapped.
    for (Case c :
         {Case{350, 20, -360, 360, 10}, Case{-350, -20, -360, 360, -10}, Case{0, 35, -360, 360, 35},
          Case{10, 30, -20, 20, 20}, Case{-10, -30, -20, 20, -20}, Case{360, 0, -360, 360, 360}}) {
        // Dividing by -1.75 turns the wanted degrees into axis units: 35 degrees are -20 units.
        EXPECT_NEAR(ObjectRotate::swipedAngle(c.x, c.degrees / -1.75f, c.minLimit, c.maxLimit),
                    c.expected, 1e-3f)
            << c.x << " + " << c.degrees;
    }
}

TEST_F(ShowroomPartsTest, TurntableSpinsIdleFollowsAMovingTouchAndReverses) {
    open([](Scene& s) { s.createObject("Table")->addComponent<ObjectRotate>()->speed = 30; });
    auto* table = engine.findObjectOfType<ObjectRotate>();
    Transform& t = table->transform();
    frames(60);
    // Sixty frames make one second, so speed 30 gives 30 degrees. The tolerance is a little over
    // one frame's turn of 0.5, since open() has already run a frame.
    EXPECT_NEAR(t.eulerAngles().y, 30, 0.6f);
    call(table, "rotateRight");
    EXPECT_FLOAT_EQ(table->speed, -30);
    call(table, "rotateLeft");
    // rotateLeft leaves the speed at -30 here: it does not undo the rotateRight before it.
    EXPECT_FLOAT_EQ(table->speed, -30);

    Input& in = engine.input();
    in.queuePointerDown(600, 300);
    frames(1);
    // Read after the frame that sees the touch, so the idle spin before it does not count.
    const float held = t.eulerAngles().y;
    frames(3);
    EXPECT_FLOAT_EQ(t.eulerAngles().y, held) << "a resting finger changes nothing";
    in.queuePointerMove(580, 300);  // 20 px = 2 axis units to the left
    frames(1);
    // -2 axis units times -1.75 gives 3.5. The table's angle is set to this swipe value rather
    // than added to the roughly 30 degrees it had spun.
    EXPECT_NEAR(table->x, 3.5f, 1e-3f);
    EXPECT_NEAR(t.eulerAngles().y, 3.5f, 1e-3f);
    in.queuePointerUp(580, 300);
    frames(2);
}

TEST_F(ShowroomPartsTest, TaskMenuEscapeClosesHelpBeforeItTogglesQuit) {
    // A value of 10 here makes the menu open with the selections showing. The menu then puts the
    // key back to 0, as checked below.
    prefs().setInt("succcessful", 10);
    open([](Scene& s) {
        auto* m = s.createObject("Menu")->addComponent<mainmenuScript>();
        m->loading = s.createObject("Loading");
        m->quitdialogue = s.createObject("Quit");
        m->helpdialogue = s.createObject("Help");
        m->selectionsDialogue = s.createObject("Selections");
        // Only this dialogue is hidden by the builder. The other three start active, so finding
        // them hidden shows that the menu closed them at start.
        m->selectionsDialogue->setActive(false);
    });
    auto* m = engine.findObjectOfType<mainmenuScript>();
    EXPECT_FALSE(shown("Loading"));
    EXPECT_FALSE(shown("Quit"));
    EXPECT_FALSE(shown("Help"));
    EXPECT_TRUE(shown("Selections")) << "back from a task scene's finish light";
    EXPECT_EQ(prefs().getInt("succcessful"), 0);

    call(m, "help");
    // back hides the dialogue but leaves helpbool set, so the next escape is spent on clearing the
    // flag. From then on escape toggles the quit dialogue.
    call(m, "back");
    EXPECT_FALSE(shown("Help"));
    EXPECT_TRUE(m->helpbool);
    press("escape");
    EXPECT_FALSE(m->helpbool);
    EXPECT_FALSE(shown("Quit")) << "the first escape only clears the help flag";
    press("escape");
    EXPECT_TRUE(shown("Quit"));
    press("escape");
    EXPECT_FALSE(shown("Quit"));
    call(m, "quit");
    call(m, "onNO");
    EXPECT_FALSE(shown("Quit"));
    // onNO hides the dialogue while quitbool stays true, so the flag does not tell whether the
    // dialogue is visible.
    EXPECT_TRUE(m->quitbool);
    call(m, "onYes");
    EXPECT_TRUE(engine.quitRequested());
}

}  // namespace
}  // namespace fg::testing
