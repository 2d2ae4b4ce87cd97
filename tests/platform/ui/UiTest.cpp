// The UI model: anchored layout at several screen sizes, hit testing, buttons, sliders and
// pointer-event triggers driven through the pointer path of real frames, the automation's
// click, keys holding on-screen pedals, and the gui pass picture.

#include "platform/ui/Ui.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Input.h"

using namespace fg;

namespace {

/// Stands in for the game's components that controls call: pedals, level buttons, sliders.
class Probe : public Component {
    FG_COMPONENT(Probe)
public:
    float RaceFactor = 0;
    int presses = 0;
    int picked = 0;
    // Starts at -1, outside the 0 to 1 that the tests send, so an untouched level can be told from
    // a reported 0.
    float level = -1;

    void onRace() { RaceFactor = 1; }
    void onLeave() { RaceFactor = 0; }
    void press() { ++presses; }
    void pick(int n) { picked = n; }
    void setLevel(float v) { level = v; }
};

// Bindings look operations up by these strings, so a name changed here must be changed in the
// tests that bind it. The counters are not registered; the tests read them straight from the
// object.
FG_REFLECT(Probe, b) {
    b.op("onRace", &Probe::onRace);
    b.op("onLeave", &Probe::onLeave);
    b.op("press", &Probe::press);
    b.op("pick", &Probe::pick);
    b.op("setLevel", &Probe::setLevel);
}

/// Shows a loading picture in the gui pass while its flag is set.
class Loader : public Component {
    FG_COMPONENT(Loader)
public:
    bool loadingbool = true;
    // Carries a name and no pixels, which is enough here: the test tells the picture by its name.
    Sprite loadingtex{"loading", nullptr};
    // Asks for the picture again on every call. The system keeps a draw for one frame only, so
    // clearing the flag is all it takes to make the picture go.
    void onGui() override {
        if (loadingbool) {
            engine().ui().drawFullScreen(loadingtex);
        }
    }
};

FG_REFLECT(Loader, b) {
    b.field("loadingbool", &Loader::loadingbool);
}

void expectRect(const Rect& got, const Rect& want) {
    // A hundredth of a pixel leaves room for float rounding at scales such as the square root of
    // 2, yet catches a rect that is off by a whole pixel.
    constexpr float eps = 1e-2f;
    EXPECT_NEAR(got.x, want.x, eps);
    EXPECT_NEAR(got.y, want.y, eps);
    EXPECT_NEAR(got.width, want.width, eps);
    EXPECT_NEAR(got.height, want.height, eps);
}

// Gives each test an engine of its own with one probe in the active scene. Tests build a tree with
// canvas, box and button, queue input, and run frames to have it handled; queuing alone changes
// nothing on the controls.
class UiTest : public ::testing::Test {
protected:
    UiTest() : input(engine.input()), ui(engine.ui()) {
        // Quiet does not mean lost: the log still holds its lines, and the broken-binding test
        // searches them afterwards.
        engine.log().setQuiet(true);
        // The probe's object sits at the scene root, outside every canvas. The layout test relies
        // on that when it expects an empty rect for it.
        probe = scene().createObject("Probe")->addComponent<Probe>();
    }

    // Looks the scene up at each call rather than storing it, because loading a scene changes
    // which one is active.
    Scene& scene() { return engine.activeScene(); }

    // Leaves the canvas at its default scaling. At 1280x720 one canvas unit is one pixel, so the
    // tests can use box coordinates directly as pointer positions.
    GameObject* canvas(const char* name, int order = 0) {
        GameObject* o = scene().createObject(name);
        o->addComponent<Canvas>()->sortOrder = order;
        return o;
    }
    /// An element whose bottom-left corner sits at (r.x, r.y) of its parent, in canvas units.
    GameObject* box(GameObject* parent, const char* name, Rect r, bool image = true) {
        // The bottom-left anchor serves as the pivot too, which is why r.x and r.y give the corner
        // and not the centre. Pass false for image to get an element that has nothing of its own
        // to take taps.
        GameObject* o = scene().createObject(name, parent);
        o->addComponent<RectTransform>()->anchorAt({0, 0}, {r.x, r.y}, {r.width, r.height});
        if (image) {
            o->addComponent<Image>();
        }
        return o;
    }
    // The image that box adds is what makes the button reachable: a Button without one is refused
    // by click, as the "Bare" case shows.
    Button* button(GameObject* parent, const char* name, Rect r) {
        return box(parent, name, r)->addComponent<Button>();
    }
    // Uses a fixed step of a sixtieth of a second, so the outcome does not hang on the speed of
    // the machine. The count matters: a press and release queued together need two frames to
    // become a click.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine.runFrame(1.0f / 60);
        }
    }
    // Queues both halves of a tap at one point. Follow it with at least two frames, since the
    // release is acted on a frame after the press.
    void tap(Vec2 p) {
        input.queuePointerDown(p.x, p.y);
        input.queuePointerUp(p.x, p.y);
    }
    // Turns a null hit into readable text, so a miss can stand in the same table as the names and
    // a failed comparison prints something useful.
    static std::string nameOf(const GameObject* o) { return o ? o->name() : "(nothing)"; }

    // Must stay declared before input and ui. Members are initialised in declaration order, and
    // both references are bound to parts of this engine.
    Engine engine;
    Input& input;
    UiSystem& ui;
    Probe* probe = nullptr;
};

// --- layout --------------------------------------------------------------------------------

TEST(UiLayoutTest, CanvasScaleBlendsWidthAndHeight) {
    struct Case {
        float w, h, match, scale;
    };
    // Match blends the two ratios as powers. For 2560x720 against 1280x720 the width ratio is 2
    // and the height ratio 1, so 0.5 gives the square root of 2, 0 takes the width's 2 and 1 the
    // height's 1. A zero width must yield 1 rather than a zero scale, and with both ratios at 1
    // even a match of 7 must give 1.
    const Case cases[] = {
        {1280, 720, 0.5f, 1},
        {2560, 1440, 0.5f, 2},
        {640, 360, 0.5f, 0.5f},
        {2560, 720, 0.5f, std::sqrt(2.0f)},
        {2560, 720, 0, 2},
        {2560, 720, 1, 1},
        {1280, 1440, 0.5f, std::sqrt(2.0f)},
        {0, 720, 0.5f, 1},
        {1280, 720, 7, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " match " +
                     std::to_string(c.match));
        EXPECT_NEAR(canvasScaleFactor(c.w, c.h, 1280, 720, c.match), c.scale, 1e-5f);
    }
}

// Builds one tree and measures it at four screen sizes. No frame is run in between, so screenRect
// has to work from the current screen size and not from a layout kept since the last frame.
TEST_F(UiTest, AnchoredRectsFollowTheScreenSize) {
    GameObject* c = canvas("Canvas");
    GameObject* pedal = scene().createObject("Pedal", c);
    // Anchor and pivot are both the bottom-right corner, so the offset leaves 20 units to the
    // right of the pedal and 20 below. At 2560x1440 the scale is 2 and the rect starts at x = 2560
    // - 340 = 2220, y = 40, and is 300 wide.
    pedal->addComponent<RectTransform>()->anchorAt({1, 0}, {-20, 20}, {150, 150});
    GameObject* panel = scene().createObject("Panel", c);
    panel->addComponent<RectTransform>()->stretch(10);
    GameObject* title = scene().createObject("Title", panel);
    auto* t = title->addComponent<RectTransform>();
    // Hangs the title from the middle of the panel's top edge. At 1280x720 that edge is at 710,
    // the offset of -5 puts the title's top at 705, and its height of 50 puts the bottom at 655,
    // which is H - 65.
    t->anchorMin = t->anchorMax = t->pivot = {0.5f, 1};
    t->anchoredPosition = {0, -5};
    t->sizeDelta = {200, 50};
    GameObject* fill = scene().createObject("Fill", panel);  // no rect transform: fills
    GameObject* grown = scene().createObject("Grown", c);
    grown->addComponent<RectTransform>()->anchorAt({0.5f, 0.5f}, {0, 0}, {100, 100});
    // Unscaled at 1280x720 it would span 590 to 690 across. Doubled about its centre at 640 it
    // spans 540 to 740, and the 10-unit badge in its corner starts at 540 and becomes 20 wide.
    grown->transform().setLocalScale({2, 2, 1});
    GameObject* badge = box(grown, "Badge", {0, 0, 10, 10}, false);

    struct Case {
        int w, h;
        float s;
    };
    // The last column is the canvas scale at match 0.5 against 1280x720, the values a canvas with
    // default settings is expected to use.
    const Case cases[] = {
        {1280, 720, 1}, {2560, 1440, 2}, {640, 360, 0.5f}, {2560, 720, std::sqrt(2.0f)}};
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.w) + "x" + std::to_string(k.h));
        input.setScreenSize(k.w, k.h);
        const float W = static_cast<float>(k.w), H = static_cast<float>(k.h), s = k.s;
        expectRect(ui.screenRect(*c), {0, 0, W, H});
        expectRect(ui.screenRect(*pedal), {W - 170 * s, 20 * s, 150 * s, 150 * s});
        expectRect(ui.screenRect(*panel), {10 * s, 10 * s, W - 20 * s, H - 20 * s});
        expectRect(ui.screenRect(*title), {W / 2 - 100 * s, H - 65 * s, 200 * s, 50 * s});
        // Compares with the panel's own rect, so the check holds whatever margin the panel is
        // given.
        expectRect(ui.screenRect(*fill), ui.screenRect(*panel));
        // Scaled about its pivot, and its children with it.
        expectRect(ui.screenRect(*grown), {W / 2 - 100 * s, H / 2 - 100 * s, 200 * s, 200 * s});
        expectRect(ui.screenRect(*badge), {W / 2 - 100 * s, H / 2 - 100 * s, 20 * s, 20 * s});
    }
    EXPECT_TRUE(ui.screenRect(*probe->gameObject()).empty()) << "not on a canvas";
}

// --- hit testing ---------------------------------------------------------------------------

TEST_F(UiTest, TheTopmostTapTargetWins) {
    GameObject* high = canvas("High", 5);  // made first: the sort order decides, not creation
    GameObject* low = canvas("Low", 0);
    GameObject* below = canvas("Below", -3);
    // Fills the whole screen on the lowest canvas, so it can be hit only once everything above it
    // is out of the way, as in the last check of this test.
    box(below, "Under", {0, 0, 1280, 720});
    box(high, "Popup", {1000, 500, 100, 100});
    box(low, "Back", {0, 0, 1280, 720});
    box(low, "Left", {100, 100, 200, 200});
    GameObject* right = box(low, "Right", {200, 100, 200, 200});
    box(right, "Badge", {0, 0, 50, 50});
    // Lies over both Left and Right. It takes no taps but is still drawn, so it must appear in the
    // element list below.
    box(low, "Ghost", {100, 100, 300, 200})->getComponent<Image>()->raycastTarget = false;
    box(low, "Hidden", {100, 100, 300, 200})->setActive(false);
    // Only the image is off, not the object. It stays in the element list, while a tap at (10,
    // 650) passes through it to Back.
    box(low, "Off", {0, 600, 100, 100})->getComponent<Image>()->setEnabled(false);
    GameObject* label = box(low, "Label", {600, 100, 100, 50}, false);
    // With no image on this object, its text is the only thing that can take the tap.
    label->addComponent<Text>()->raycastTarget = true;

    struct Case {
        Vec2 at;
        const char* hit;
    };
    // Overlaps decide most rows. Left spans 100 to 300 both ways and Right 200 to 400 across by
    // 100 to 300 up, so (250, 200) is in both. Badge takes the corner of Right, from 200 to 250
    // across and 100 to 150 up, so it has (210, 110) but not (250, 200).
    const Case cases[] = {
        {{150, 150}, "Left"},    // the ghost lets taps through, the hidden one is not there
        {{250, 200}, "Right"},   // a later sibling lies over an earlier one
        {{210, 110}, "Badge"},   // a child lies over its parent
        {{350, 150}, "Right"},   //
        {{1050, 550}, "Popup"},  // the higher canvas is on top
        {{10, 650}, "Back"},     // a switched-off image takes no taps
        {{650, 120}, "Label"},   // a text asked to take taps does
        {{-5, 10}, "(nothing)"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.hit);
        EXPECT_EQ(nameOf(ui.raycast(k.at)), k.hit);
    }

    std::vector<std::string> order;
    for (const UiElement& e : ui.elements()) {
        order.push_back(e.object->name());
    }
    // Canvases come by rising sort order: -3, 0, 5. Within one, each parent precedes its children
    // and siblings keep their creation order, so Badge follows Right before Ghost is reached. The
    // canvas objects themselves are listed too.
    const std::vector<std::string> drawn = {"Below", "Under", "Low", "Back",  "Left", "Right",
                                            "Badge", "Ghost", "Off", "Label", "High", "Popup"};
    EXPECT_EQ(order, drawn) << "back to front, inactive objects left out";

    // No frame runs after the change, so a raycast has to read the present sort order. At -10 the
    // popup falls beneath Back, which covers the same point.
    high->getComponent<Canvas>()->sortOrder = -10;
    EXPECT_EQ(nameOf(ui.raycast({1050, 550})), "Back");
    // A disabled canvas takes its whole tree out of hit testing. Left and Back both go, which
    // leaves Under.
    low->getComponent<Canvas>()->setEnabled(false);
    EXPECT_EQ(nameOf(ui.raycast({150, 150})), "Under");
}

// --- the canvases the system keeps ------------------------------------------------------------

TEST_F(UiTest, CanvasesComeAndGoWithTheirObjectsAndTheKeptOnesStay) {
    GameObject* kept = canvas("Kept");  // made first, kept across loads: drawn last
    // Covers 600 to 680 across and 320 to 400 up, so both points raycast at the end of the test
    // lie inside it.
    box(kept, "KeptBox", {600, 320, 80, 80});
    engine.dontDestroyOnLoad(kept);
    GameObject* first = canvas("First");
    GameObject* firstBox = box(first, "FirstBox", {0, 0, 1280, 720});
    // The builder runs when the scene is loaded in a later step. Until then neither Next nor
    // NextBox may show up in the list.
    engine.addScene("Next", [](Scene& s) {
        GameObject* c = s.createObject("Next");
        c->addComponent<Canvas>();
        GameObject* b = s.createObject("NextBox", c);
        b->addComponent<RectTransform>()->stretch();
        b->addComponent<Image>();
    });
    // Gets the first scene running before the steps, so that what they create counts as made in
    // play.
    frames(1);
    // Filled in by one step and used by later ones. The lambdas capture by reference for that
    // reason, and the steps work only in the order listed.
    GameObject* later = nullptr;
    GameObject* hidden = nullptr;

    struct Step {
        const char* what;
        std::function<void()> act;
        std::vector<std::string> drawn;
    };
    // Each list is the full draw order after that step and all those before it. Canvases with
    // equal sort order are drawn in creation order, except that the kept one comes after those of
    // the loaded scene although it was made first.
    const Step steps[] = {
        {"as built", [] {}, {"First", "FirstBox", "Kept", "KeptBox"}},
        {"a canvas made in play",
         [&] {
             later = canvas("Later");
             box(later, "LaterBox", {0, 0, 100, 100});
         },
         {"First", "FirstBox", "Later", "LaterBox", "Kept", "KeptBox"}},
        {"its object hidden",
         [&] { later->setActive(false); },
         {"First", "FirstBox", "Kept", "KeptBox"}},
        {"shown again",
         [&] { later->setActive(true); },
         {"First", "FirstBox", "Later", "LaterBox", "Kept", "KeptBox"}},
        {"its canvas switched off",
         [&] { later->getComponent<Canvas>()->setEnabled(false); },
         {"First", "FirstBox", "Kept", "KeptBox"}},
        {"switched on",
         [&] { later->getComponent<Canvas>()->setEnabled(true); },
         {"First", "FirstBox", "Later", "LaterBox", "Kept", "KeptBox"}},
        {"a canvas made under a hidden object",
         [&] {
             // Hides the parent before the canvas exists, so the system must pick the canvas up
             // when the parent is shown, not when it is created.
             hidden = scene().createObject("Hidden");
             hidden->setActive(false);
             GameObject* c = scene().createObject("Late", hidden);
             c->addComponent<Canvas>();
         },
         {"First", "FirstBox", "Later", "LaterBox", "Kept", "KeptBox"}},
        {"that object shown",
         [&] { hidden->setActive(true); },
         {"First", "FirstBox", "Later", "LaterBox", "Late", "Kept", "KeptBox"}},
        {"a canvas inside another's tree is drawn with it, once",
         [&] {
             // The sort order of 9 must have no effect. A nested canvas is drawn at its place in
             // the outer tree, right after FirstBox, and must not be listed a second time as a
             // canvas of its own.
             GameObject* inner = box(firstBox, "Inner", {0, 0, 50, 50}, false);
             inner->addComponent<Canvas>()->sortOrder = 9;
         },
         {"First", "FirstBox", "Inner", "Later", "LaterBox", "Late", "Kept", "KeptBox"}},
        {"destroyed",
         [&] {
             // Late goes along with its parent Hidden. Both pointers are dead after this step, and
             // no later step may use them.
             engine.destroy(later);
             engine.destroy(hidden);
         },
         {"First", "FirstBox", "Inner", "Kept", "KeptBox"}},
        {"another scene loaded",
         [&] { engine.loadScene("Next"); },
         {"Next", "NextBox", "Kept", "KeptBox"}},
        {"the kept canvas sorted below",
         [&] { kept->getComponent<Canvas>()->sortOrder = -1; },
         {"Kept", "KeptBox", "Next", "NextBox"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        // The frame lets a destroy or a scene load asked for by the step take effect before the
        // list is read.
        frames(1);
        std::vector<std::string> drawn;
        for (const UiElement& e : ui.elements()) {
            drawn.push_back(e.object->name());
        }
        EXPECT_EQ(drawn, step.drawn);
    }
    EXPECT_EQ(nameOf(ui.raycast({640, 360})), "NextBox") << "the kept box is drawn beneath now";
    EXPECT_EQ(nameOf(ui.raycast({620, 340})), "NextBox");
    // With equal sort orders again the kept canvas is back on top, and the raycast must show it
    // without a frame in between.
    kept->getComponent<Canvas>()->sortOrder = 0;
    EXPECT_EQ(nameOf(ui.raycast({620, 340})), "KeptBox");
}

// Pointer events of one frame are handled one after another, and each press is tested against the
// screen as the events before it left it. Pointer ids 1 and 2 stand for two fingers.
TEST_F(UiTest, AClickThatCoversTheScreenTakesTheNextTapOfTheSameFrame) {
    GameObject* c = canvas("Canvas");
    Button* open = button(c, "Open", {100, 100, 200, 100});
    // Reacts to the press itself, not to a click, so the count tells within the same frame whether
    // the second finger reached it.
    box(c, "Under", {700, 100, 200, 100})
        ->addComponent<EventTrigger>()
        ->addBinding(PointerEventType::PointerDown, probe, "press");
    GameObject* sheet = box(canvas("Top", 1), "Sheet", {0, 0, 1280, 720});
    bool opens = false;
    // The listener reads opens through its reference at the time of the click, so one listener
    // serves both rows.
    open->addListener([&] { sheet->setActive(opens); });

    struct Case {
        const char* what;
        bool opens;
        int underPresses;
    };
    const Case cases[] = {
        {"the click opens a sheet over everything", true, 0},
        {"the click opens nothing", false, 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        opens = k.opens;
        // Closes the sheet left open by the first row. Otherwise it would cover Open and the next
        // press would not reach it.
        sheet->setActive(false);
        probe->presses = 0;
        input.queuePointerDown(200, 150, 1);
        frames(1);
        // One finger lifts off Open while another lands on Under, in the same frame.
        input.queuePointerUp(200, 150, 1);
        // Must be queued after the release. The release runs the click, which may open the sheet,
        // and only then is this press tested: it lands on the sheet in the first row and on Under
        // in the second.
        input.queuePointerDown(800, 150, 2);
        frames(1);
        EXPECT_EQ(sheet->activeSelf(), k.opens);
        EXPECT_EQ(probe->presses, k.underPresses);
        // Lifts the second finger and lets it settle, so that no pointer is still down when the
        // next row starts.
        input.queuePointerUp(800, 150, 2);
        frames(2);
    }
}

// --- buttons -------------------------------------------------------------------------------

TEST_F(UiTest, ButtonClickCallsTheRegisteredOperation) {
    struct Case {
        const char* op;
        Value arg;
        int presses;
        int picked;
        float level;
    };
    // One row for each kind of argument: none, a whole number and a fraction. The columns that a
    // row does not concern keep their reset values, which shows that no other operation was
    // called.
    const Case cases[] = {
        {"press", {}, 1, 0, -1},
        {"pick", Value(7), 0, 7, -1},
        {"setLevel", Value(0.5f), 0, 0, 0.5f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.op);
        probe->presses = 0;
        probe->picked = 0;
        probe->level = -1;
        // Every row builds its own canvas and destroys it at the end, so a button from an earlier
        // row cannot lie in the same place.
        GameObject* c = canvas("Canvas");
        Button* b = button(c, "Go", {100, 100, 200, 100});
        b->addBinding(probe, k.op, k.arg);
        std::string why;
        // A true result means that the tap was accepted, not that the binding has run. That takes
        // the two frames below: one for the press and one for the release.
        ASSERT_TRUE(ui.click(*b->gameObject(), &why)) << why;
        frames(1);
        EXPECT_EQ(probe->presses + probe->picked, 0) << "the press lands, the click waits";
        frames(1);
        EXPECT_EQ(probe->presses, k.presses);
        EXPECT_EQ(probe->picked, k.picked);
        EXPECT_EQ(probe->level, k.level);
        frames(2);
        EXPECT_EQ(probe->presses, k.presses) << "one click only";
        engine.destroy(c);
    }
}

TEST_F(UiTest, ClickNeedsPressAndReleaseOnTheSameInteractableButton) {
    GameObject* c = canvas("Canvas");
    Button* play = button(c, "Play", {100, 100, 200, 100});
    play->addBinding(probe, "press");
    int heard = 0;
    // Counts apart from the binding, so the test can see that one click reaches both.
    play->addListener([&heard] { ++heard; });
    // Sits at 110 to 160 across and 110 to 130 up on the screen. A tap there hits the text first
    // and must still count as a click on the button it belongs to.
    GameObject* label = box(play->gameObject(), "Label", {10, 10, 50, 20}, false);
    label->addComponent<Text>()->raycastTarget = true;
    // Spans 150 to 190 across and 120 to 160 up. It refuses clicks but still takes the tap at
    // (160, 130), so nothing gets through to Play beneath.
    Button* locked = button(c, "Locked", {150, 120, 40, 40});  // over Play
    locked->interactable = false;

    struct Case {
        const char* name;
        Vec2 down, up;
        bool openAtPress, openAtRelease;  // whether Play is interactable then
        int clicks;
    };
    // Play spans 100 to 300 across and 100 to 200 up, so (600, 500) is off it and (290, 190) just
    // inside. A click needs Play under both ends of the tap and interactable at both, so either
    // flag being false gives 0.
    const Case cases[] = {
        {"a tap on the button", {250, 150}, {250, 150}, true, true, 1},
        {"a tap on its label", {115, 115}, {115, 115}, true, true, 1},
        {"lifted inside after moving", {250, 150}, {290, 190}, true, true, 1},
        {"slid off before lifting", {250, 150}, {600, 500}, true, true, 0},
        {"pressed elsewhere, lifted on it", {600, 500}, {250, 150}, true, true, 0},
        {"locked while held", {250, 150}, {250, 150}, true, false, 0},
        {"unlocked while held", {250, 150}, {250, 150}, false, true, 0},
        {"a locked button on top blocks it", {160, 130}, {160, 130}, true, true, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        probe->presses = 0;
        heard = 0;
        play->interactable = k.openAtPress;
        input.queuePointerDown(k.down.x, k.down.y);
        frames(1);
        // Changes the flag between the frame of the press and that of the release, which is what
        // the two locking rows are about.
        play->interactable = k.openAtRelease;
        input.queuePointerMove(k.up.x, k.up.y);
        input.queuePointerUp(k.up.x, k.up.y);
        frames(2);
        EXPECT_EQ(probe->presses, k.clicks);
        EXPECT_EQ(heard, k.clicks) << "listeners follow the bindings";
    }
}

TEST_F(UiTest, ClickIsRefusedWithAReason) {
    GameObject* c = canvas("Canvas");
    button(c, "Play", {100, 100, 200, 100})->addBinding(probe, "press");
    // Has no image and is hidden, so it covers nothing. Inner is active itself, and the reason
    // must therefore name the hidden parent.
    GameObject* closed = box(c, "Closed", {0, 0, 1280, 720}, false);
    button(closed, "Inner", {500, 500, 50, 50});
    closed->setActive(false);
    button(c, "Hidden", {300, 300, 50, 50})->gameObject()->setActive(false);
    GameObject* plain = box(c, "Plain", {400, 400, 50, 50});
    button(c, "Locked", {600, 100, 50, 50})->interactable = false;
    GameObject* covered = button(c, "Covered", {700, 100, 50, 50})->gameObject();
    // Made after Covered, so it lies on top, and its span of 690 to 790 by 90 to 190 takes in the
    // button's centre at (725, 125).
    box(c, "Cover", {690, 90, 100, 100});
    GameObject* away = button(c, "Away", {2000, 100, 50, 50})->gameObject();
    GameObject* loose = scene().createObject("Loose");
    loose->addComponent<Image>();
    loose->addComponent<Button>();
    // Has a Button but no image, so a tap at its centre, (925, 125), would find nothing of this
    // object to hit.
    GameObject* bare = box(c, "Bare", {900, 100, 50, 50}, false);
    bare->addComponent<Button>();

    struct Case {
        GameObject* object;
        const char* reason;
    };
    const Case cases[] = {
        {c->findChild("Hidden"), "'Canvas/Hidden' is inactive"},
        {closed->findChild("Inner"),
         "'Canvas/Closed/Inner' is inactive: 'Canvas/Closed' is hidden"},
        {plain, "'Canvas/Plain' has no Button"},
        {c->findChild("Locked"), "'Canvas/Locked' is not interactable"},
        {covered, "'Canvas/Covered' is covered by 'Canvas/Cover'"},
        {away, "'Canvas/Away' is not on the screen"},
        {loose, "'Loose' is on no canvas"},
        {bare, "'Canvas/Bare' has no image that takes taps at its centre"},
    };
    for (const Case& k : cases) {
        ASSERT_NE(k.object, nullptr) << k.reason;
        SCOPED_TRACE(k.object->name());
        std::string why;
        EXPECT_FALSE(ui.click(*k.object, &why));
        // Looks for the reason as a part of the message, so more text around it does not fail the
        // test.
        EXPECT_NE(why.find(k.reason), std::string::npos) << why;
        EXPECT_FALSE(input.hasPendingEvents()) << "a refused click taps nothing";
    }
    // Gives a tap that had been queued by mistake the two frames it needs to show up as a press.
    frames(2);
    EXPECT_EQ(probe->presses, 0);
    // The same canvas still accepts a click on the one button with nothing in its way, so the
    // refusals were due to each object. The reason argument may be left out.
    ASSERT_TRUE(ui.click(*c->findChild("Play")));
    frames(2);
    EXPECT_EQ(probe->presses, 1);
}

// The sound binding is added last, so it runs only if none of the three before it cuts the round
// short.
TEST_F(UiTest, BrokenBindingsAreLoggedAndTheRestStillRun) {
    GameObject* c = canvas("Canvas");
    Button* b = button(c, "Broken", {100, 100, 200, 100});
    Probe* gone = scene().createObject("Gone")->addComponent<Probe>();
    b->addBinding(probe, "nosuch");
    b->addBinding(probe, "pick", Value(std::string("abc")));
    b->addBinding(gone, "press");
    b->addBinding(probe, "press");
    // Destroys the target after it was bound. The binding has to notice that by itself when the
    // click comes, and gone must not be used from here on.
    engine.destroy(gone->gameObject());
    ASSERT_TRUE(ui.click(*b->gameObject()));
    frames(2);
    EXPECT_EQ(probe->presses, 1);
    // Each line gives the button's path and the operation, which is enough to find the faulty
    // binding in a scene.
    const char* lines[] = {
        "button 'Canvas/Broken': Probe has no operation 'nosuch' taking no argument",
        "button 'Canvas/Broken': Probe.pick does not take the argument abc",
        "button 'Canvas/Broken': the target of 'press' is gone",
    };
    for (const char* line : lines) {
        EXPECT_TRUE(engine.log().contains(line)) << line;
    }
}

// --- pointer-event triggers ----------------------------------------------------------------

TEST_F(UiTest, EventTriggerGetsDownDragAndUpWithPositions) {
    GameObject* c = canvas("Canvas");
    GameObject* wheel = box(c, "Wheel", {500, 200, 200, 200});
    auto* trigger = wheel->addComponent<EventTrigger>();
    std::vector<std::string> got;
    // Builds a listener that records its event as text, such as "drag 620,310 d20 from 600": the
    // position, the horizontal move since the last event and the x of the press. The inner lambda
    // outlives this call, so it copies what and refers only to got.
    auto note = [&got](const char* what) {
        return [&got, what](const PointerEvent& e) {
            got.push_back(std::string(what) + " " + std::to_string(int(e.position.x)) + "," +
                          std::to_string(int(e.position.y)) + " d" +
                          std::to_string(int(e.delta.x)) + " from " +
                          std::to_string(int(e.pressPosition.x)));
        };
    };
    trigger->addListener(PointerEventType::PointerDown, note("down"));
    trigger->addListener(PointerEventType::Drag, note("drag"));
    trigger->addListener(PointerEventType::PointerUp, note("up"));
    Probe* owner = scene().createObject("Owner")->addComponent<Probe>();
    // This listener belongs to owner, which is destroyed before the first step. The word "orphan"
    // is in none of the expected lists, so the system must drop it without being told.
    trigger->addListener(PointerEventType::PointerDown, note("orphan"), owner);
    engine.destroy(owner->gameObject());

    struct Step {
        char action;  // 'd' down, 'm' move, 'u' up, '-' nothing
        Vec2 at;
        std::vector<std::string> heard;
    };
    // The press decides who gets the rest: a pointer that went down beside the wheel is not heard
    // at all, and one that went down on it is followed off it. Deltas count from the previous
    // position, so 620 to 900 gives d280, while "from" stays at 600.
    const Step steps[] = {
        {'d', {100, 100}, {}},  // a press beside the wheel
        {'m', {600, 300}, {}},  // sliding onto it drags nothing
        {'u', {600, 300}, {}},
        {'d', {600, 300}, {"down 600,300 d0 from 600"}},
        {'m', {620, 310}, {"drag 620,310 d20 from 600"}},
        {'-', {}, {}},                                      // a resting finger does not drag
        {'m', {900, 600}, {"drag 900,600 d280 from 600"}},  // off the wheel, still its drag
        {'u', {950, 650}, {"up 950,650 d50 from 600"}},
    };
    int i = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(++i);
        if (s.action == 'd')
            input.queuePointerDown(s.at.x, s.at.y);
        if (s.action == 'm')
            input.queuePointerMove(s.at.x, s.at.y);
        if (s.action == 'u')
            input.queuePointerUp(s.at.x, s.at.y);
        // Emptied right before the frame, so that got holds only what this step caused.
        got.clear();
        frames(1);
        EXPECT_EQ(got, s.heard);
    }
}

// --- sliders -------------------------------------------------------------------------------

TEST_F(UiTest, SliderFollowsThePointerAndReportsChanges) {
    GameObject* c = canvas("Canvas");
    GameObject* o = box(c, "Slider", {100, 100, 200, 20});
    auto* slider = o->addComponent<Slider>();
    slider->addBinding(probe, "setLevel");
    std::vector<float> heard;
    slider->addListener([&heard](float v) { heard.push_back(v); });

    struct Step {
        char action;
        float x;
        float value;
    };
    // The slider spans 100 to 300 across, so the value is (x - 100) / 200: 150 gives 0.25 and 250
    // gives 0.75. At 400 the sum would be 1.5 and is held at 1. The release counts as well, taking
    // the value to 0 at x = 100.
    const Step steps[] = {
        {'d', 150, 0.25f}, {'m', 250, 0.75f}, {'m', 400, 1}, {'m', 450, 1}, {'u', 100, 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.x);
        if (s.action == 'd')
            input.queuePointerDown(s.x, 110);
        if (s.action == 'm')
            input.queuePointerMove(s.x, 110);
        if (s.action == 'u')
            input.queuePointerUp(s.x, 110);
        frames(1);
        EXPECT_FLOAT_EQ(slider->value, s.value);
        EXPECT_FLOAT_EQ(probe->level, s.value) << "the binding gets the new value";
    }
    // Five steps but four reports: the move from 400 to 450 leaves the value at 1.
    EXPECT_EQ(heard, (std::vector<float>{0.25f, 0.75f, 1, 0})) << "no report without a change";

    slider->interactable = false;
    // On a working slider this tap would set 0.75, so a value still at 0 shows that it was
    // ignored.
    tap({250, 110});
    frames(2);
    EXPECT_FLOAT_EQ(slider->value, 0);

    slider->minValue = 0;
    slider->maxValue = 10;
    slider->wholeNumbers = true;
    struct Set {
        float in, out;
    };
    // Values are rounded to the nearest whole number and held within 0 to 10. The slider is still
    // not interactable here, which stops the pointer but not setValue.
    for (Set k : {Set{3.4f, 3}, Set{3.6f, 4}, Set{-2, 0}, Set{12, 10}}) {
        slider->setValue(k.in);
        EXPECT_FLOAT_EQ(slider->value, k.out) << k.in;
    }
    // The last row left the value at 10, the top of the range, so its share of the range is 1.
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 1);
}

// --- keys on on-screen controls ------------------------------------------------------------

TEST_F(UiTest, HeldArrowKeyHoldsTheOnScreenPedal) {
    GameObject* c = canvas("Canvas");
    GameObject* accel = box(c, "Accel", {1100, 20, 150, 150});
    auto* pedal = accel->addComponent<EventTrigger>();
    // Down and up form a pair: a press that lands must be followed by its release, or RaceFactor
    // would stay at 1.
    pedal->addBinding(PointerEventType::PointerDown, probe, "onRace");
    pedal->addBinding(PointerEventType::PointerUp, probe, "onLeave");
    GameObject* wheel = box(c, "Wheel", {100, 50, 300, 300});
    int drags = 0;
    wheel->addComponent<EventTrigger>()->addListener(PointerEventType::Drag,
                                                     [&drags](const PointerEvent&) { ++drags; });
    // Takes a function rather than an object, so the pedal is looked up by its path when it is
    // needed.
    input.bindKeyToPointerTarget("up", [this] { return engine.find("Canvas/Accel"); });

    input.queueKeyDown("up");
    frames(1);
    EXPECT_EQ(probe->RaceFactor, 1) << "the key pressed the pedal";
    input.queuePointerDown(250, 200);  // a finger on the wheel meanwhile
    // Moves the finger once and then rests for the remaining frames, so exactly one drag is
    // expected. The key's press must be tracked apart from the finger's for the pedal to stay
    // down.
    input.queuePointerMove(300, 200);
    frames(3);
    EXPECT_EQ(drags, 1);
    EXPECT_EQ(probe->RaceFactor, 1) << "the finger does not lift the held pedal";
    input.queuePointerUp(300, 200);
    input.queueKeyUp("up");
    frames(1);
    EXPECT_EQ(probe->RaceFactor, 0) << "letting the key go lifts the pedal";

    // The binding now reaches the pedal even while hidden, so the UI has to refuse it.
    input.bindKeyToPointerTarget("up", [accel] { return accel; });
    accel->setActive(false);  // controls hidden, as in the pause panel
    input.queueKeyDown("up");
    frames(1);
    EXPECT_EQ(probe->RaceFactor, 0) << "a hidden pedal is not pressed";
    accel->setActive(true);
    // onLeave would set this to 0, so a value still at -1 proves that letting the key go did not
    // call it.
    probe->RaceFactor = -1;  // meanwhile a finger holds the brake
    input.queueKeyUp("up");
    frames(2);
    EXPECT_EQ(probe->RaceFactor, -1) << "a press that never landed lifts nothing";

    // Made last and so on top. It spans 1000 to 1280 by 0 to 250, which takes in the whole pedal
    // at 1100 to 1250 by 20 to 170.
    GameObject* cover = box(c, "Cover", {1000, 0, 280, 250});  // a panel over the pedal
    probe->RaceFactor = 0;
    input.queueKeyDown("up");
    frames(1);
    EXPECT_EQ(probe->RaceFactor, 0) << "a covered pedal is out of a key's reach, as a finger's";
    input.queueKeyUp("up");
    frames(1);
    cover->setActive(false);

    Button* pause = button(c, "Pause", {600, 600, 80, 80});
    pause->addBinding(probe, "press");
    input.bindKeyToPointerTarget("space", [pause] { return pause->gameObject(); });
    input.queueKeyDown("space");
    // Both key events are queued for one frame, yet the release waits for the next, so even the
    // shortest key stroke is seen as a press and then a click.
    input.queueKeyUp("space");
    frames(1);
    EXPECT_EQ(probe->presses, 0) << "a button clicks on release";
    frames(1);
    EXPECT_EQ(probe->presses, 1);
}

// --- what the automation and the renderer read ---------------------------------------------

TEST_F(UiTest, TextAndInteractableAsTheAutomationReadsThem) {
    GameObject* c = canvas("Canvas");
    Button* play = button(c, "Play", {100, 100, 200, 100});
    GameObject* label = box(play->gameObject(), "Label", {0, 0, 200, 100}, false);
    label->addComponent<Text>()->text = "PLAY";
    // Hidden before any of the checks, so both findText and the path lookup of findChild must
    // reach inactive objects.
    label->setActive(false);
    EXPECT_EQ(ui.findText(*play->gameObject())->text, "PLAY") << "a hidden label still reads";
    EXPECT_EQ(ui.findText(*label), label->getComponent<Text>());
    EXPECT_EQ(ui.findText(*c->findChild("Play/Label")), ui.findText(*play->gameObject()));
    // An object with no text on it or beneath it gives null, so callers have to check before
    // reading.
    EXPECT_EQ(ui.findText(*box(c, "Blank", {0, 0, 1, 1})), nullptr);

    Slider* slider = box(c, "Volume", {0, 0, 100, 20})->addComponent<Slider>();
    struct Case {
        const char* name;
        bool buttonOn, buttonEnabled, sliderOn;
        bool playWants, sliderWants;
    };
    // A control counts as interactable only when its flag is set and its component is enabled. The
    // last row keeps the button's flag on and turns off just the component. The slider follows its
    // own flag, whatever the button does.
    const Case cases[] = {
        {"all on", true, true, true, true, true},
        {"flags off", false, true, false, false, false},
        {"button component off", true, false, true, false, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        play->interactable = k.buttonOn;
        play->setEnabled(k.buttonEnabled);
        slider->interactable = k.sliderOn;
        EXPECT_EQ(ui.isInteractable(*play->gameObject()), k.playWants);
        EXPECT_EQ(ui.isInteractable(*slider->gameObject()), k.sliderWants);
    }
    EXPECT_FALSE(ui.isInteractable(*label)) << "no control, nothing to interact with";
}

TEST_F(UiTest, GuiPassPictureLastsOneFrame) {
    Loader* loader = scene().createObject("Loading")->addComponent<Loader>();
    Loader* idle = scene().createObject("Idle")->addComponent<Loader>();
    // Its flag is still set, so only the inactive object keeps it from drawing. If it drew, the
    // count below would be 2.
    idle->gameObject()->setActive(false);

    frames(1);
    ASSERT_EQ(ui.fullScreenDraws().size(), 1u) << "only the active loader draws";
    EXPECT_EQ(ui.fullScreenDraws()[0].sprite.name, "loading");
    frames(1);
    EXPECT_EQ(ui.fullScreenDraws().size(), 1u) << "drawn anew each frame, not piled up";
    loader->loadingbool = false;
    frames(1);
    EXPECT_TRUE(ui.fullScreenDraws().empty());

    // Pixels take four bytes each, so 2 by 2 needs 16. With 15 the sprite comes back without
    // pixels instead of reading past the end of the data.
    EXPECT_TRUE(Sprite::fromPixels("bad", 2, 2, std::vector<uint8_t>(15)).pixels == nullptr);
    // 2 by 1 at four bytes each is exactly 8, so this one is accepted.
    Sprite ok = Sprite::fromPixels("ok", 2, 1, std::vector<uint8_t>(8, 255));
    ASSERT_TRUE(ok.pixels != nullptr);
    EXPECT_EQ(ok.pixels->width, 2);
}

}  // namespace
