// Menus without a pointer: where the focus starts, how the arrows, the d-pad, the stick and
// Tab move it, Enter and the pad's A pressing through the pointer path, dialogs taking the
// focus and giving it back, keys left to on-screen controls, shortcut keys and sliders.

#include "platform/ui/UiFocus.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/engine/Engine.h"
#include "platform/ui/FocusStart.h"
#include "platform/ui/Input.h"
#include "platform/ui/KeyShortcut.h"
#include "platform/ui/Ui.h"

using namespace fg;

namespace {

// Runs a real Engine frame by frame and checks which control holds the focus and which buttons
// were clicked. Tests lay out boxes on a canvas, run a frame so that the focus can settle, then
// queue keys, axes or taps on the engine's Input and run further frames. Buttons made by the
// fixture report to one shared Clicks component, whose log lists their names in the order they
// fired. Focus moves by geometry and by what can be tapped, so the positions, the creation order
// and the covering panels in each test are part of what it checks.
class Clicks : public Component {
    FG_COMPONENT(Clicks)
public:
    std::vector<std::string> log;
    void pressed(const std::string& name) { log.push_back(name); }
};

// Button bindings find the method by the text "pressed", so this name and the one given to
// addBinding must stay equal.
FG_REFLECT(Clicks, b) {
    b.op("pressed", &Clicks::pressed);
}

class UiFocusTest : public ::testing::Test {
protected:
    // input and focus are references into the engine, which works because engine is declared
    // before them and so is built first.
    UiFocusTest() : input(engine.input()), focus(engine.ui().focus()) {
        engine.log().setQuiet(true);
        clicks = scene().createObject("Clicks")->addComponent<Clicks>();
        root = scene().createObject("Canvas");
        // Without scaling, canvas units are screen pixels, so the rectangles in the tests can be
        // compared directly with tap positions.
        root->addComponent<Canvas>()->scaleWithScreenSize = false;
    }

    Scene& scene() { return engine.activeScene(); }

    // Places the box by its lower left corner, measured from the parent's lower left. The image is
    // what makes a box cover things beneath it; a box without one only groups its children.
    GameObject* box(GameObject* parent, const std::string& name, Rect r, bool image = true) {
        GameObject* o = scene().createObject(name, parent);
        o->addComponent<RectTransform>()->anchorAt({0, 0}, {r.x, r.y}, {r.width, r.height});
        if (image) {
            o->addComponent<Image>();
        }
        return o;
    }
    Button* button(GameObject* parent, const std::string& name, Rect r) {
        Button* b = box(parent, name, r)->addComponent<Button>();
        // The button's own name is passed as the argument, so a single log can tell all buttons
        // apart.
        b->addBinding(clicks, "pressed", name);
        return b;
    }
    /// A full-screen panel; with a backdrop it covers what lies beneath.
    GameObject* panel(const std::string& name, bool backdrop) {
        return box(root, name, {0, 0, 1280, 720}, backdrop);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine.runFrame(1.0f / 60);
        }
    }
    // Both events are queued at once, but a key's release is held back to the next frame, hence
    // two frames. The key is held far too briefly to start repeating.
    void key(const std::string& k) {
        input.queueKeyDown(k);
        input.queueKeyUp(k);
        frames(2);
    }
    std::string focused() {
        GameObject* o = focus.focused();
        return o ? o->name() : "(nothing)";
    }
    bool shown() { return focus.view().visible; }

    /// A 3 x 3 grid of 100-pixel buttons 150 apart, "B00" bottom-left to "B22" top-right,
    /// and a wide button "Wide" below it, off to the right.
    void grid() {
        // Row 0 is the lowest because y grows upwards. B00 is also created first, which makes it
        // the default start in the tests below.
        for (int row = 0; row < 3; ++row) {
            for (int col = 0; col < 3; ++col) {
                button(root, "B" + std::to_string(row) + std::to_string(col),
                       {200.0f + 150.0f * col, 200.0f + 150.0f * row, 100, 100});
            }
        }
        button(root, "Wide", {420, 40, 400, 80});
    }

    Engine engine;
    Input& input;
    UiFocus& focus;
    Clicks* clicks = nullptr;
    GameObject* root = nullptr;
};

}  // namespace

TEST_F(UiFocusTest, ArrowsMoveToTheNearestButtonThatWay) {
    grid();
    struct Case {
        const char* from;
        const char* key;
        const char* to;
    };
    // Wide spans x 420 to 820, so it overlaps B01 (350 to 450) but lies wholly to the right of B00
    // (200 to 300): Down from B01 reaches it, while Down from B00 finds nothing and stays. Left
    // from Wide gives B01, whose middle is 220 to the left, and not B02, which is only 70 to the
    // left and mostly above. At the edges of the grid the focus does not wrap.
    const Case cases[] = {
        {"B11", "up", "B21"},       {"B11", "down", "B01"},   {"B11", "left", "B10"},
        {"B11", "right", "B12"},    {"B22", "up", "B22"},     {"B22", "right", "B22"},
        {"B00", "left", "B00"},     {"B01", "down", "Wide"},  {"B00", "down", "B00"},
        {"Wide", "up", "B02"},      {"Wide", "left", "B01"},  {"B20", "pad:right", "B21"},
        {"B21", "pad:down", "B11"}, {"B10", "pad:up", "B20"}, {"B12", "pad:left", "B11"},
    };
    frames(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " " + c.key);
        // Each row sets its own starting button, so a wrong move in one row does not spoil the
        // next.
        ASSERT_TRUE(focus.focus(engine.find(std::string("Canvas/") + c.from)));
        key(c.key);
        EXPECT_EQ(focused(), c.to);
        EXPECT_TRUE(shown());
    }
    EXPECT_TRUE(clicks->log.empty()) << "moving presses nothing";
}

TEST_F(UiFocusTest, StartsOnTheFirstButtonAndSkipsWhatCannotBeTapped) {
    grid();
    engine.find("Canvas/B00")->getComponent<Button>()->interactable = false;
    engine.find("Canvas/B01")->setActive(false);
    // Created after the grid, so it is drawn on top. It spans 480 to 620 by 180 to 320 and hides
    // all of B02, which stays active and interactable.
    box(root, "Cover", {480, 180, 140, 140});  // drawn above B02's middle
    frames(1);
    EXPECT_EQ(focused(), "B10") << "B00 is not interactable, B01 hidden, B02 covered";
    EXPECT_TRUE(shown()) << "a menu shows its focus from the start";
    // With the bottom row out of reach, the search goes past it to Wide, 370 right and 320 down
    // from B10.
    key("down");
    EXPECT_EQ(focused(), "Wide") << "nothing reachable in the bottom row";
    engine.find("Canvas/Cover")->setActive(false);
    key("up");
    EXPECT_EQ(focused(), "B02") << "uncovered, it takes the focus again";
}

TEST_F(UiFocusTest, EnterSpaceAndPadAPressThroughThePointerPath) {
    grid();
    frames(1);
    for (const char* k : {"return", "space", "pad:a"}) {
        SCOPED_TRACE(k);
        clicks->log.clear();
        // Press and release get a frame each here, instead of one key() call, to show that the
        // click belongs to the release.
        input.queueKeyDown(k);
        frames(1);
        EXPECT_TRUE(clicks->log.empty()) << "a button clicks when the key comes up";
        input.queueKeyUp(k);
        frames(1);
        EXPECT_EQ(clicks->log, std::vector<std::string>{"B00"});
    }
    clicks->log.clear();
    input.queueKeyDown("return");
    frames(1);
    // The button vanishes between press and release. The release must neither click it nor pass to
    // another button.
    engine.find("Canvas/B00")->setActive(false);  // the press was lost with its button
    input.queueKeyUp("return");
    frames(1);
    EXPECT_TRUE(clicks->log.empty());
}

TEST_F(UiFocusTest, ADialogTakesTheFocusAndGivesItBackToItsOpener) {
    grid();
    frames(1);
    // Focus is put on a button other than the default, so that returning to B12 later cannot be
    // mistaken for a fresh start on B00.
    ASSERT_TRUE(focus.focus(engine.find("Canvas/B12")));
    GameObject* dialog = panel("Dialog", true);
    button(dialog, "Yes", {400, 300, 200, 90});
    // Yes is created first and would otherwise be the start; the FocusStart component moves it to
    // No.
    button(dialog, "No", {700, 300, 200, 90})->gameObject()->addComponent<FocusStart>();
    frames(1);
    EXPECT_EQ(focused(), "No") << "the dialog says where its focus starts";
    key("left");
    EXPECT_EQ(focused(), "Yes");
    key("up");
    EXPECT_EQ(focused(), "Yes") << "the buttons beneath are covered";
    dialog->setActive(false);
    frames(1);
    EXPECT_EQ(focused(), "B12") << "back on the button that held it";

    // Shown again, the dialog starts on its own button once more.
    dialog->setActive(true);
    frames(1);
    EXPECT_EQ(focused(), "No");
}

TEST_F(UiFocusTest, ADialogASliderOpensTakesTheNextKeyOfTheSameFrame) {
    Slider* volume = box(root, "Volume", {200, 300, 400, 60})->addComponent<Slider>();
    volume->value = 0.4f;
    GameObject* dialog = panel("Dialog", true);
    button(dialog, "Yes", {400, 300, 200, 90});
    button(dialog, "No", {700, 300, 200, 90})->gameObject()->addComponent<FocusStart>();
    // Hidden before the first frame, so the slider and not the dialog gets the focus at the start.
    dialog->setActive(false);
    // One press of Right adds 0.1, taking the value from 0.4 to 0.5, past the 0.45 at which the
    // dialog appears.
    volume->addListener([dialog](float v) { dialog->setActive(v > 0.45f); });
    frames(1);
    ASSERT_EQ(focused(), "Volume");
    // Right moves the slider up, and its listener shows the dialog; Enter, going down in
    // the same frame, presses the dialog's button.
    input.queueKeyDown("right");
    // Both keys are handled in one frame, in queued order. The focus has to be worked out again
    // between them; otherwise Enter would still go to the slider beneath the dialog.
    input.queueKeyDown("return");
    frames(1);
    input.queueKeyUp("right");
    input.queueKeyUp("return");
    frames(1);
    EXPECT_NEAR(volume->value, 0.5f, 1e-5f);
    EXPECT_EQ(clicks->log, std::vector<std::string>{"No"});
    EXPECT_EQ(focused(), "No");
}

TEST_F(UiFocusTest, AStartHintPicksTheLastOpenLevel) {
    // Made without an image: the container covers the whole screen and exists only to group the
    // levels for the start hint.
    GameObject* levels = box(root, "Levels", {0, 0, 1280, 720}, false);
    for (int n = 1; n <= 8; ++n) {
        Button* b = button(levels, "Level" + std::to_string(n),
                           {100.0f + 130.0f * static_cast<float>(n - 1), 400, 110, 80});
        b->interactable = n <= 3;
    }
    button(root, "Back", {20, 620, 160, 70});
    // The hint looks for the last button under its own object that can take focus. Levels 4 to 8
    // are not interactable, which leaves Level3, and Back is outside the container although it was
    // created last.
    levels->addComponent<FocusStart>()->pick = FocusStart::Pick::LastBelow;
    frames(1);
    EXPECT_EQ(focused(), "Level3");
    key("right");
    EXPECT_EQ(focused(), "Level3") << "locked levels take no focus";
    key("left");
    EXPECT_EQ(focused(), "Level2");
    key("return");
    EXPECT_EQ(clicks->log, std::vector<std::string>{"Level2"});
}

TEST_F(UiFocusTest, TabGoesInReadingOrderAndWraps) {
    grid();
    frames(1);
    ASSERT_TRUE(focus.focus(engine.find("Canvas/B20")));
    std::vector<std::string> seen;
    // There are ten buttons, nine in the grid and Wide, so ten Tabs visit each once and end on B20
    // again. The order runs by position, top row first, not by creation.
    for (int i = 0; i < 10; ++i) {
        key("tab");
        seen.push_back(focused());
    }
    const std::vector<std::string> want = {"B21", "B22", "B10", "B11",  "B12",
                                           "B00", "B01", "B02", "Wide", "B20"};
    EXPECT_EQ(seen, want);
    // Shift is never released, so it is still held when Tab goes down. Going back from B20, the
    // first in reading order, wraps round to Wide.
    input.queueKeyDown("shift");
    key("tab");
    EXPECT_EQ(focused(), "Wide") << "shift goes back";
}

TEST_F(UiFocusTest, ATapHidesTheFocusAndTheNextKeyOnlyShowsIt) {
    grid();
    frames(1);
    // The point lies beyond the grid, which ends at x = 600, and above Wide, so the tap clicks
    // nothing and only hides the focus.
    input.queuePointerDown(1000, 600);  // a tap on nothing
    input.queuePointerUp(1000, 600);
    frames(2);
    EXPECT_FALSE(shown());
    key("right");
    EXPECT_TRUE(shown());
    // Had Right moved the focus as well, it would be on B01. The key is used up by showing the
    // focus.
    EXPECT_EQ(focused(), "B00") << "the first key shows the focus where it is";
    key("return");
    EXPECT_EQ(clicks->log, std::vector<std::string>{"B00"});
}

TEST_F(UiFocusTest, KeysOfOnScreenControlsAreLeftToThem) {
    grid();
    GameObject* pedal = box(root, "Pedal", {1100, 20, 150, 200});
    pedal->addComponent<EventTrigger>();
    GameObject* wheel = box(root, "Wheel", {20, 20, 150, 150});
    wheel->addComponent<EventTrigger>();
    // "up" and "space" press the pedal through a binding, while "left" is only claimed. Both ways
    // keep a key from the menu as long as its control can be reached.
    input.bindKeyToPointerTarget("up", [pedal] { return pedal; });
    input.bindKeyToPointerTarget("space", [pedal] { return pedal; });
    input.claimKey("left", [wheel] { return wheel; });
    frames(1);
    EXPECT_FALSE(shown()) << "a driving screen shows no focus until the player moves it";
    input.queueKeyDown("up");
    // Half a second is longer than the repeat delay, so a held key must not leak into the focus as
    // a repeat either.
    frames(30);
    input.queueKeyUp("up");
    key("left");
    key("space");
    EXPECT_FALSE(shown());
    EXPECT_TRUE(clicks->log.empty());
    key("tab");
    EXPECT_TRUE(shown()) << "Tab shows it";
    EXPECT_EQ(focused(), "B00");
    // Claims are made per key: "left" and "up" are taken, but the d-pad has its own names and
    // still moves the menu.
    key("pad:right");
    EXPECT_EQ(focused(), "B01") << "the d-pad is nobody's";
    key("return");
    EXPECT_EQ(clicks->log, std::vector<std::string>{"B01"});

    // A panel over the controls (the level's settings) has the keys: a finger could not
    // reach the pedals either.
    GameObject* settings = panel("Settings", true);
    button(settings, "Lights", {300, 400, 200, 80});
    button(settings, "Close", {300, 200, 200, 80});
    frames(1);
    EXPECT_EQ(focused(), "Lights");
    key("down");
    EXPECT_EQ(focused(), "Close");
    key("space");
    EXPECT_EQ(clicks->log, (std::vector<std::string>{"B01", "Close"}));
    settings->setActive(false);

    pedal->setActive(false);  // the controls hide, as on the pause panel
    wheel->setActive(false);
    // The focus went back to B01 when the panel closed, and with the pedal hidden "up" is free
    // again, so it moves to B11.
    key("up");
    EXPECT_EQ(focused(), "B11") << "the arrows are the menu's again";
}

TEST_F(UiFocusTest, AHeldDirectionRepeatsAfterADelay) {
    for (int i = 0; i < 12; ++i) {
        // The rows are 55 apart and 50 high, one column from top to bottom, so each step down is
        // exactly one row.
        button(root, "Row" + std::to_string(i), {100, 650.0f - 55.0f * i, 200, 50});
    }
    frames(1);
    ASSERT_EQ(focused(), "Row0");
    input.queueKeyDown("down");
    frames(1);
    EXPECT_EQ(focused(), "Row1") << "the press moves at once";
    // The times count from the press: 22 frames are 0.367 s, three more make 0.417 s and pass the
    // 0.4 s delay, and a further seven, 0.117 s, bring one more step.
    frames(22);  // 0.367 s held
    EXPECT_EQ(focused(), "Row1");
    frames(3);  // past 0.4 s
    EXPECT_EQ(focused(), "Row2");
    frames(7);  // one repeat interval more
    EXPECT_EQ(focused(), "Row3");
    input.queueKeyUp("down");
    // Long enough for several repeats, which shows that the release stops them.
    frames(30);
    EXPECT_EQ(focused(), "Row3");

    engine.setTimeScale(0.0001f);  // a paused game still repeats in real time
    input.queueKeyDown("up");
    // The press moves from Row3 to Row2 at once, and the 25 frames after it pass the delay for one
    // repeat, to Row1. Measured in scaled game time, almost nothing would have passed.
    frames(26);
    EXPECT_EQ(focused(), "Row1");
}

TEST_F(UiFocusTest, TheLeftStickPointsWithSomePlay) {
    grid();
    frames(1);
    ASSERT_TRUE(focus.focus(engine.find("Canvas/B11")));
    struct Step {
        float x, y;
        const char* focus;
    };
    // The steps share one stick state and must stay in order. A push moves once, and the stick has
    // to come back to rest before it can move again: 0.5 after 0.9 does nothing. The final
    // diagonal starts from B22, where going left would give B21 and going down gives B12.
    const Step steps[] = {
        {0.3f, 0, "B11"},     // inside the push threshold
        {0.9f, 0.1f, "B12"},  // pushed right
        {0.5f, 0, "B12"},     // eased off but not at rest: still the same push
        {0, 0, "B12"},        // at rest
        {0, -0.8f, "B22"},    // up is negative, as pads report it
        {0, 0, "B22"},
        {-0.7f, 0.7f, "B12"},  // a diagonal with down as much as left goes down
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::to_string(s.x) + ", " + std::to_string(s.y));
        // Both axes are queued in every step, since an axis keeps its last value until told
        // otherwise.
        input.queueAxis("pad:leftx", s.x);
        input.queueAxis("pad:lefty", s.y);
        frames(1);
        EXPECT_EQ(focused(), s.focus);
    }
}

TEST_F(UiFocusTest, ShortcutKeysPressTheirButtonWhileItCanBeTapped) {
    grid();
    Button* pause = button(root, "Pause", {20, 640, 70, 70});
    // Either key alone presses the button, by the same rules as a tap and without moving the focus
    // to it.
    pause->gameObject()->addComponent<KeyShortcut>()->keys = {"pad:start", "p"};
    frames(1);
    key("pad:start");
    key("p");
    EXPECT_EQ(clicks->log, (std::vector<std::string>{"Pause", "Pause"}));
    EXPECT_EQ(focused(), "B00") << "the focus stays where it was";
    GameObject* cover = panel("Cover", true);
    key("pad:start");
    EXPECT_EQ(clicks->log.size(), 2u) << "a covered button is out of reach";
    // The cover is removed before the button is disabled, so each refusal has a single cause.
    cover->setActive(false);
    pause->interactable = false;
    key("pad:start");
    EXPECT_EQ(clicks->log.size(), 2u);
}

TEST_F(UiFocusTest, ASliderTakesLeftAndRightAndPassesUpAndDown) {
    GameObject* track = box(root, "Volume", {400, 400, 400, 40});
    Slider* slider = track->addComponent<Slider>();
    // One key press moves a tenth of the range, here 2 of 20: 10 goes to 12, then two presses of
    // Left give 8.
    slider->maxValue = 20;
    slider->wholeNumbers = true;
    slider->value = 10;
    button(root, "Close", {500, 200, 200, 80});
    frames(1);
    ASSERT_EQ(focused(), "Volume");
    key("right");
    EXPECT_EQ(slider->value, 12);
    key("left");
    key("left");
    EXPECT_EQ(slider->value, 8);
    // The slider has no use for Down, so the key moves the focus to the button below and the value
    // stays as it is.
    key("down");
    EXPECT_EQ(focused(), "Close");
    EXPECT_EQ(slider->value, 8);
}
