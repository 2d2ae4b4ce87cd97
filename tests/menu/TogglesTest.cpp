// The settings and world toggles: weather cycles, drivers, lamps, the frame-counted slider
// and the looping fill.

#include "MenuFixture.h"
#include "menu/DaylightSky.h"
#include "menu/LightSwitch.h"
#include "menu/RAINACTIVE.h"
#include "menu/changedriver.h"
#include "menu/changedriverSelected.h"
#include "menu/controlchangers.h"
#include "menu/imageColor.h"
#include "menu/rainonoff.h"
#include "menu/sliderr.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/Light.h"

namespace fg::testing {
namespace {

// Drives small menu components through scenes that the tests build by hand. A test opens a scene
// from a lambda, links the component to plain objects by pointer or tag, lets frames pass at 60 to
// the second and then checks what is shown, lit or filled. Opening already runs the first frame,
// so starting preferences are set before it and frame counts begin at one. User actions go through
// call() with the method's name. Weather and driver cycles share expectTimeline, which turns
// seconds into frame counts.
struct Sample {
    float seconds;  // since the scene started
    bool shown;
};

class TogglesTest : public MenuTest {
protected:
    /// Runs to each sample time in turn and checks whether `path` is shown there.
    void expectTimeline(const std::string& path, std::initializer_list<Sample> samples) {
        // Holds the frame reached so far, so each sample runs just the difference: a first sample
        // at 0.5 s means frame 30 and 29 more frames. Samples must therefore be in rising order,
        // or the difference turns negative. The count knows nothing of frames the test ran itself
        // before the call.
        int at = 1;  // opening the scene ran its first frame
        for (Sample s : samples) {
            const int frame = static_cast<int>(s.seconds * 60);
            frames(frame - at);
            at = frame;
            EXPECT_EQ(shown(path), s.shown) << path << " at " << s.seconds << " s";
        }
    }
};

TEST_F(TogglesTest, SnowWeatherIsOnFiveSecondsOffTen) {
    prefs().setInt("modeselect", 4);
    open([](Scene& s) {
        s.createObject("Weather")->addComponent<RAINACTIVE>()->RAINGO = s.createObject("Snow");
    });
    // The cycle lasts 15 s, so the samples sit 0.1 s either side of the changes at 5, 15 and 20 s.
    // The last two prove that the second round keeps the same lengths.
    expectTimeline("Snow", {{0.5f, true},
                            {4.9f, true},
                            {5.1f, false},
                            {14.9f, false},
                            {15.1f, true},
                            {19.9f, true},
                            {20.1f, false}});
}

TEST_F(TogglesTest, SnowWeatherStaysOffInOtherModesAndStopsWhenTheModeChanges) {
    for (int mode : {0, 1, 2, 3}) {
        prefs().setInt("modeselect", mode);
        open([](Scene& s) {
            s.createObject("Weather")->addComponent<RAINACTIVE>()->RAINGO = s.createObject("Snow");
        });
        // At 16 s a running cycle would have passed its off phase and be on again, so a cycle
        // started by mistake would show up here.
        expectTimeline("Snow", {{0.5f, false}, {16, false}});
    }
    prefs().setInt("modeselect", 4);
    open([](Scene& s) {
        s.createObject("Weather")->addComponent<RAINACTIVE>()->RAINGO = s.createObject("Snow");
    });
    // These 60 frames are not known to expectTimeline, so its samples fall one second later than
    // labelled: 5.1 stands for about 6.1 s. That is past the five-second mark at which mode 4
    // would have hidden the snow. The snow was on when the mode changed, and it stays on.
    frames(60);
    prefs().setInt("modeselect", 1);
    expectTimeline("Snow", {{2, true}, {5.1f, true}, {30, true}});
}

TEST_F(TogglesTest, RainIsOnTwentySecondsOffFive) {
    open([](Scene& s) {
        s.createObject("Weather")->addComponent<rainonoff>()->rainobjectz = s.createObject("Rain");
    });
    // One round is 20 s on and 5 s off, so the second switch-off is due at 25 + 20 = 45 s.
    expectTimeline("Rain", {{0.5f, true},
                            {19.9f, true},
                            {20.1f, false},
                            {24.9f, false},
                            {25.1f, true},
                            {44.9f, true},
                            {45.1f, false}});
}

TEST_F(TogglesTest, DriversTakeFiveSecondTurns) {
    open([](Scene& s) {
        auto* c = s.createObject("Drivers")->addComponent<changedriver>();
        c->driver = {s.createObject("First"), s.createObject("Second")};
        // Both figures may be active at the start; the component has to sort out whose turn it is.
        c->driver[1]->setActive(true);
    });
    expectTimeline("First", {{0.5f, true}, {5.1f, false}, {10.1f, true}, {15.1f, false}});
    // Checked at 15.1 s, where the timeline stopped: the first driver has just been hidden, so the
    // second must have taken over.
    EXPECT_TRUE(shown("Second"));
}

TEST_F(TogglesTest, DriverChoiceShowsItsPairAndTheHornSounds) {
    open([](Scene& s) {
        auto* c = s.createObject("Choice")->addComponent<changedriverSelected>();
        for (const char* n : {"Male", "Female", "WithFemale", "WithMale"}) {
            c->charselected.push_back(s.createObject(n));
        }
    });
    auto* choice = engine.findObjectOfType<changedriverSelected>();
    // Packs the four visibilities into one string in list order, so a failure shows the whole
    // state. In "0110" Female and WithFemale are shown, and both others are hidden.
    auto state = [&] {
        std::string out;
        for (const char* n : {"Male", "Female", "WithFemale", "WithMale"}) {
            out += shown(n) ? '1' : '0';
        }
        return out;
    };
    call(choice, "femalechar");
    EXPECT_EQ(state(), "0110");
    call(choice, "malechar");
    EXPECT_EQ(state(), "1001");
    // The expected clip is read from the shared sound script, so the test holds whichever clip is
    // assigned there.
    const AudioClip* horn = Bgsoundscript::Instance(engine)->hornsound;
    call(choice, "horn");
    EXPECT_TRUE(engine.audio().startedSince(horn, 0));
}

TEST_F(TogglesTest, AChosenDriverStaysThroughTheTurnsOfTheCab) {
    open([](Scene& s) {
        auto* turns = s.createObject("Cab")->addComponent<changedriver>();
        // The same two figures belong to the cab's turns and to the choice below, so both
        // components can change their visibility. The turns link tells the choice which cycle it
        // has to overrule.
        turns->driver = {s.createObject("Male"), s.createObject("Female")};
        auto* c = s.createObject("Choice")->addComponent<changedriverSelected>();
        c->charselected = {turns->driver[0], turns->driver[1], s.createObject("WithFemale"),
                           s.createObject("WithMale")};
        c->turns = turns;
    });
    frames(2 * 60);
    call(engine.findObjectOfType<changedriverSelected>(), "femalechar");
    // Three more turns of five seconds would have swapped the figures back and forth.
    for (float t : {4.0f, 9.0f, 14.0f, 19.0f}) {
        // Five seconds is a whole turn, so each pass crosses one change of driver wherever in the
        // turn the choice was made. The values of t just label failures.
        frames(5 * 60);
        EXPECT_TRUE(shown("Female")) << t;
        EXPECT_FALSE(shown("Male")) << t;
    }
    call(engine.findObjectOfType<changedriverSelected>(), "malechar");
    // Six seconds is longer than one turn, so a cycle revived by the second choice would have had
    // time to swap the figures.
    frames(6 * 60);
    EXPECT_TRUE(shown("Male"));
    EXPECT_FALSE(shown("Female"));
}

TEST_F(TogglesTest, TheNightDarkensTheSkyAndTheAmbientLight) {
    open([](Scene& s) {
        GameObject* sun = s.createObject("Sun");
        sun->setTag("dir");
        sun->addComponent<Light>();
        for (const char* n : {"LampL", "LampR"}) {
            GameObject* lamp = s.createObject(n);
            lamp->setTag("Spotlight");
            lamp->addComponent<Light>()->setEnabled(false);
        }
        // The switch gets no references: the sun and the lamps are marked by their tags alone. The
        // sky, by contrast, is given its light, settings and camera directly.
        s.createObject("Switch")->addComponent<LightSwitch>();
        auto* sky = s.createObject("Sky")->addComponent<DaylightSky>();
        sky->daylight = sun->getComponent<Light>();
        sky->lighting = s.createObject("Lighting")->addComponent<RenderSettings>();
        GameObject* cam = s.createObject("Camera");
        sky->skies = {cam->addComponent<Camera>()};
    });
    auto* sky = engine.findObjectOfType<DaylightSky>();
    Camera* cam = engine.find("Camera")->getComponent<Camera>();
    auto brightness = [](Color c) { return (c.r + c.g + c.b) / 3; };
    frames(1);
    EXPECT_GT(brightness(cam->backgroundColor), 0.6f) << "a day sky";
    EXPECT_FLOAT_EQ(RenderSettings::ambient(engine).r, RenderSettings::kDefaultAmbient.r);

    call(engine.findObjectOfType<LightSwitch>(), "Switch");  // lamps on, daylight 0
    // The switch changes the lights, and the sky takes the new daylight over in a later frame, so
    // one must pass before the colours are read.
    frames(1);
    EXPECT_FLOAT_EQ(sky->dayAmount(), 0);
    EXPECT_LT(brightness(cam->backgroundColor), 0.1f) << "a night sky";
    EXPECT_NEAR(RenderSettings::ambient(engine).r, RenderSettings::kDefaultAmbient.r * 0.2f, 1e-4f);

    call(engine.findObjectOfType<LightSwitch>(), "Switch");  // lamps off, daylight 0.6
    frames(1);
    // A sun intensity of 0.6 already counts as full day, so dayAmount is a scaled value and not
    // the raw intensity.
    EXPECT_FLOAT_EQ(sky->dayAmount(), 1);
    EXPECT_GT(brightness(cam->backgroundColor), 0.6f);
    EXPECT_FLOAT_EQ(RenderSettings::ambient(engine).r, RenderSettings::kDefaultAmbient.r);
}

TEST_F(TogglesTest, LampsSwapAgainstDaylightAndTheLastLampDecides) {
    struct Case {
        bool first, second;  // lamps before
        float daylight;      // after
    };
    // Each lamp flips by itself, and the second one's new state sets the daylight. With {true,
    // false} the second lamp goes on, so the sun drops to 0; with {false, true} it goes off and
    // the sun gets 0.6.
    for (Case c : {Case{false, false, 0}, Case{true, true, 0.6f}, Case{true, false, 0},
                   Case{false, true, 0.6f}}) {
        open([c](Scene& s) {
            GameObject* sun = s.createObject("Sun");
            sun->setTag("dir");
            // 0.3 is neither of the two results, so a switch that left the sun alone would fail in
            // each case.
            sun->addComponent<Light>()->intensity = 0.3f;
            for (const char* n : {"Lamp1", "Lamp2", "Lamp3"}) {
                GameObject* lamp = s.createObject(n);
                lamp->setTag("Spotlight");
                lamp->addComponent<Light>();
            }
            s.find("Lamp1")->getComponent<Light>()->setEnabled(c.first);
            s.find("Lamp2")->getComponent<Light>()->setEnabled(c.second);
            s.createObject("Switch")->addComponent<LightSwitch>();
        });
        call(engine.findObjectOfType<LightSwitch>(), "Switch");
        auto on = [&](const char* n) { return engine.find(n)->getComponent<Light>()->enabled(); };
        EXPECT_EQ(on("Lamp1"), !c.first);
        EXPECT_EQ(on("Lamp2"), !c.second);
        EXPECT_TRUE(on("Lamp3")) << "only the first two lamps switch";
        EXPECT_FLOAT_EQ(engine.find("Sun")->getComponent<Light>()->intensity, c.daylight);
    }
}

TEST_F(TogglesTest, SliderCountsFramesUpToAHundred) {
    struct Case {
        int start;
        std::vector<int> shown;  // slider values of the first frames
        int after;               // num after them
    };
    // The slider receives num before it is counted up and capped. From 98 it shows 98, 99, 100,
    // 100; from 150 it shows 150 once, and then the cap brings num to 100.
    for (const Case& c : {Case{0, {0, 1, 2}, 3}, Case{98, {98, 99, 100, 100}, 100},
                          Case{150, {150, 100, 100}, 100}}) {
        open([](Scene& s) {
            GameObject* o = s.createObject("Bar");
            auto* bar = o->addComponent<Slider>();
            // The range lies well above 100, so the stop at 100 must come from the counter and not
            // from the slider's own limit.
            bar->maxValue = 1000;
            auto* counter = o->addComponent<sliderr>();
            counter->slider = bar;
        });
        auto* counter = engine.findObjectOfType<sliderr>();
        // Set after opening, because the scene's first frame has already counted once.
        counter->num = c.start;
        for (int v : c.shown) {
            frames(1);
            EXPECT_FLOAT_EQ(engine.find("Bar")->getComponent<Slider>()->value,
                            static_cast<float>(v))
                << "from " << c.start;
        }
        EXPECT_EQ(counter->num, c.after);
    }
}

TEST_F(TogglesTest, FillStartsAfterOneSecondAndLoops) {
    open([](Scene& s) {
        auto* fill = s.createObject("Loader")->addComponent<imageColor>();
        fill->ima = s.createObject("Bar")->addComponent<Image>();
        fill->image = s.createObject("Caption");
        fill->images = s.createObject("Frame");
    });
    Image* bar = engine.find("Bar")->getComponent<Image>();
    frames(29);  // 0.5 s
    EXPECT_FALSE(shown("Caption"));
    EXPECT_FALSE(shown("Frame"));
    EXPECT_FLOAT_EQ(bar->fillAmount, 0);
    // Frame 65 is about 1.08 s, just after the start, so the bar has begun to fill but is still
    // under a tenth.
    frames(35);
    EXPECT_TRUE(shown("Caption"));
    EXPECT_TRUE(shown("Frame"));
    EXPECT_GT(bar->fillAmount, 0);
    EXPECT_LT(bar->fillAmount, 0.1f);
    float highest = 0;
    bool restarted = false;
    // Two seconds cover more than one filling of about 1.6 s, so a restart must fall inside the
    // loop. It shows as a value lower than the one a frame earlier.
    for (int i = 0; i < 120; ++i) {
        const float before = bar->fillAmount;
        frames(1);
        highest = std::max(highest, bar->fillAmount);
        restarted = restarted || bar->fillAmount < before;
    }
    EXPECT_TRUE(restarted) << "full in about 1.6 s, then from empty again";
    EXPECT_LT(highest, 0.98f);
}

TEST_F(TogglesTest, SettingsPanelStartsHiddenAndOpens) {
    open([](Scene& s) {
        s.createObject("Settings")->addComponent<controlchangers>()->settingPanel =
            s.createObject("SettingsPanel");
    });
    // The test never hides the panel itself, so the component must have done it by the end of the
    // first frame.
    EXPECT_FALSE(shown("SettingsPanel"));
    call(engine.findObjectOfType<controlchangers>(), "setingtex");
    EXPECT_TRUE(shown("SettingsPanel"));
}

}  // namespace
}  // namespace fg::testing
