// Delayed loaders, timed overlays and the phone cut-scene on small scenes.

#include <gtest/gtest.h>

#include <functional>
#include <type_traits>

#include "flow/Fading.h"
#include "flow/demoscene.h"
#include "flow/handactivee.h"
#include "flow/introo.h"
#include "flow/loading.h"
#include "flow/loadingz.h"
#include "flow/nextcalling.h"
#include "flow/nxtlvl.h"
#include "flow/onstarttt.h"
#include "flow/start.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Ui.h"
#include "state/SharedState.h"
#include "support/TestGame.h"

using namespace fg;

namespace {

/// An engine whose build order is: 0 "Boot" (the fixture), 1 "MainMenu", 2 "Other".
struct Fixture {
    // Scenes get their index in the order they are added, so the boot scene must come first. It is
    // loaded here, but its frames run only when a test asks for them.
    explicit Fixture(std::function<void(Scene&)> boot, float dt = 1.0f / 60) : dt(dt) {
        engine.addScene("Boot", std::move(boot));
        engine.addScene("MainMenu", [](Scene& s) { s.createObject("menu"); });
        engine.addScene("Other", [](Scene& s) { s.createObject("other"); });
        engine.loadScene(0);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine.runFrame(dt);
        }
    }
    /// Runs frames until the active scene is `name`; returns the game time it took from
    /// the first frame of the boot scene.
    double secondsUntil(const std::string& name, int maxFrames = 2000) {
        // The limit of 2000 frames is about 33 seconds at the default frame time. If the scene is
        // not reached, the result is -1, which fails any lower bound on the delay.
        for (int i = 0; i < maxFrames && engine.activeScene().name() != name; ++i) {
            engine.runFrame(dt);
        }
        return engine.activeScene().name() == name ? engine.time().time : -1;
    }
    fg::testing::TestGame game;
    Engine& engine = game.engine;
    float dt;
};

template <class Loader>
std::function<void(Scene&)> withLoader(bool startActive = true) {
    // The flag is captured by value, because the builder runs after this function has returned.
    return [startActive](Scene& s) {
        GameObject* o = s.createObject("loader");
        o->addComponent<Loader>();
        o->setActive(startActive);
    };
}

// The synchronous and asynchronous loaders share one table. The allowance of 0.1 s is six frames
// at 60 frames a second.
TEST(DelayedLoaderTest, EachLoaderGoesToTheMainMenuAfterItsDelay) {
    struct Case {
        const char* name;
        std::function<void(Scene&)> boot;
        double seconds;
    };
    for (const Case& c :
         {Case{"start", withLoader<start>(), 3.5}, Case{"loading", withLoader<loading>(), 3.0},
          Case{"loadingz", withLoader<loadingz>(), 4.0},
          Case{"nextcalling", withLoader<nextcalling>(), 3.0}}) {
        Fixture f(c.boot);
        double t = f.secondsUntil("MainMenu");
        // Asynchronous loads take a few frames more than the synchronous one.
        EXPECT_GE(t, c.seconds) << c.name;
        EXPECT_LE(t, c.seconds + 0.1) << c.name;
    }
}

// The delay is measured from the activation. A clock that ran while the object was hidden would
// have used up two of the 3.5 seconds and arrived after 1.5.
TEST(DelayedLoaderTest, ClockStartsWhenTheObjectBecomesActive) {
    Fixture f(withLoader<start>(false));
    f.frames(120);  // two seconds hidden
    EXPECT_EQ(f.engine.activeScene().name(), "Boot");
    f.engine.find("loader", true)->setActive(true);
    double shownAt = f.engine.time().time;
    double t = f.secondsUntil("MainMenu");
    EXPECT_NEAR(t - shownAt, 3.5, 0.1);
}

// At half speed the first 300 frames give 2.5 s, which is less than the delay of 3 s. Another 80
// frames add about 0.67 s and bring the total to about 3.17 s.
TEST(DelayedLoaderTest, LoaderIsSlowedByTheTimeScale) {
    Fixture f(withLoader<nextcalling>());
    f.engine.setTimeScale(0.5f);
    f.frames(300);  // 5 s of real time = 2.5 s of game time
    EXPECT_EQ(f.engine.activeScene().name(), "Boot");
    f.frames(80);
    EXPECT_EQ(f.engine.activeScene().name(), "MainMenu");
}

// This loader counts frames and not seconds, so the result must be the same for short and long
// frames: 83 frames last about 1.4 s at 1/60 but 20.75 s at 0.25.
TEST(NxtlvlTest, LoadsAfterExactly81FrameWaitsAtAnyFrameTime) {
    for (float dt : {1.0f / 60, 1.0f / 20, 0.25f}) {
        Fixture f(withLoader<nxtlvl>(), dt);
        f.frames(1);  // the loader starts counting on this frame
        // 81 waits end on frame 82; the synchronous load lands at the start of frame 83.
        f.frames(81);
        EXPECT_EQ(f.engine.activeScene().name(), "Boot") << dt;
        f.frames(1);
        EXPECT_EQ(f.engine.activeScene().name(), "MainMenu") << dt;
        EXPECT_EQ(f.engine.time().frameCount, 83u) << dt;
    }
}

// One overlay and its expected visibility. The times must ascend, because the test only moves its
// clock forward.
struct Overlay {
    const char* name;
    std::function<void(Scene&)> boot;
    // Visibility at these seconds after start.
    std::vector<std::pair<double, bool>> visible;
};

TEST(TimedOverlayTest, OverlaysShowAndHideOnTime) {
    // Turns a type into a scene builder. The type_identity tag carries the type alone, so no
    // component has to be constructed to name it.
    auto make = [](auto tag) {
        using T = typename decltype(tag)::type;
        return [](Scene& s) { s.createObject("overlay")->addComponent<T>(); };
    };
    for (const Overlay& c : {
             Overlay{"introo",
                     make(std::type_identity<introo>{}),
                     {{1.0, true}, {2.9, true}, {3.1, false}}},
             Overlay{"handactivee",
                     make(std::type_identity<handactivee>{}),
                     {{4.9, true}, {5.1, false}}},
             Overlay{"onstarttt",
                     make(std::type_identity<onstarttt>{}),
                     {{0.5, false},
                      {1.9, false},
                      {2.1, true},
                      {4.9, true},
                      {5.1, false},
                      {9.0, false}}},
         }) {
        Fixture f(c.boot);
        for (auto [at, shown] : c.visible) {
            // Stops at the first frame at or after the wanted time. The samples lie 0.1 s or more
            // from a switch, which is six frames, so rounding of the clock does not matter.
            while (f.engine.time().time < at) {
                f.frames(1);
            }
            // Inactive objects are included, because the overlay hides itself and a plain search
            // would not find it then.
            GameObject* o = f.engine.find("overlay", true);
            ASSERT_NE(o, nullptr);
            EXPECT_EQ(o->activeSelf(), shown) << c.name << " at " << at << " s";
        }
    }
}

class CutSceneTest : public ::testing::Test {
protected:
    static void build(Scene& s) {
        GameObject* cut = s.createObject("cutscene");
        auto* d = cut->addComponent<demoscene>();
        // The order is the contract: demoscene finds its objects by their position in
        // onstartfalse. Positions 0 to 2 are the interface, 3 is the view, 4 the object shown
        // afterwards, 5 the ringing and 6 the answered call.
        const char* names[] = {"ui0", "ui1", "ui2", "view", "after", "ring", "answered"};
        for (const char* n : names) {
            d->onstartfalse.push_back(s.createObject(n));
        }
    }
    bool on(Fixture& f, const char* name) { return f.engine.find(name, true)->activeSelf(); }
    void runTo(Fixture& f, double t) {
        while (f.engine.time().time < t) {
            f.frames(1);
        }
    }
};

TEST_F(CutSceneTest, OddLevelPlaysThePhoneCall) {
    // The level number is static and outlives the engine, so each test sets its own value before
    // the scene is built.
    GuiManagersShared::lvlNumber = 1;
    Fixture f(build);
    f.frames(1);
    EXPECT_FALSE(on(f, "ui0"));
    EXPECT_TRUE(on(f, "view"));
    EXPECT_FALSE(on(f, "ring"));
    // The extra 0.05 s is three frames, enough for a step due at 4 s to have run.
    runTo(f, 4.05);
    EXPECT_TRUE(on(f, "ring")) << "the phone rings at 4 s";
    EXPECT_FALSE(on(f, "answered"));
    runTo(f, 7.05);
    EXPECT_TRUE(on(f, "answered")) << "the call is answered at 7 s";
    EXPECT_FALSE(on(f, "ui0"));
    runTo(f, 15.05);
    EXPECT_TRUE(on(f, "ui0")) << "the interface returns at 15 s";
    EXPECT_TRUE(on(f, "ui2"));
    EXPECT_TRUE(on(f, "after"));
    EXPECT_FALSE(on(f, "view"));
    EXPECT_FALSE(on(f, "cutscene"));
}

// An even level skips the call. One frame is enough to reach the end state that the odd level
// reaches at 15 s: interface and "after" on, view and cut-scene off.
TEST_F(CutSceneTest, EvenLevelHasTheInterfaceFromTheFirstFrame) {
    GuiManagersShared::lvlNumber = 2;
    Fixture f(build);
    f.frames(1);
    EXPECT_TRUE(on(f, "ui0"));
    EXPECT_TRUE(on(f, "ui1"));
    EXPECT_FALSE(on(f, "view"));
    EXPECT_TRUE(on(f, "after"));
    EXPECT_FALSE(on(f, "cutscene"));
}

// Skipping switches the cut-scene's object off, yet its timed steps go on. The ring still appears
// at 4 s, and the step at 15 s meets an interface that is already back and must leave it so.
TEST_F(CutSceneTest, SkipAtSecondTwoRestoresTheInterfaceAndPendingStepsStillRun) {
    GuiManagersShared::lvlNumber = 3;
    Fixture f(build);
    runTo(f, 2.0);
    f.engine.find("cutscene")->getComponent<demoscene>()->skip();
    EXPECT_TRUE(on(f, "ui0"));
    EXPECT_FALSE(on(f, "view"));
    EXPECT_FALSE(on(f, "cutscene"));
    runTo(f, 4.05);
    EXPECT_TRUE(on(f, "ring")) << "skipping cancels nothing";
    runTo(f, 15.05);
    EXPECT_TRUE(on(f, "ui0"));
    EXPECT_FALSE(on(f, "view"));
}

}  // namespace

namespace {

// Builds the overlay and returns its root. The fader receives this function as its prefab, and
// alpha() finds the image by the two names given here, so they must stay in step.
GameObject* fadeOverlay(Scene& s) {
    GameObject* canvas = s.createObject("FadeCanvas");
    canvas->addComponent<Canvas>()->sortOrder = 100;
    GameObject* img = s.createObject("FadeImage", canvas);
    img->addComponent<RectTransform>()->stretch();
    img->addComponent<Image>()->color = Color(0, 0, 0, 1);
    return canvas;
}

class FaderTest : public ::testing::Test {
protected:
    static void build(Scene& s) {
        s.createObject("Fader")->addComponent<Fading>()->FadePrefab = fadeOverlay;
    }
    float alpha(Fixture& f) {
        return f.engine.find("FadeCanvas/FadeImage")->getComponent<Image>()->color.a;
    }
};

// The fade runs from opaque to clear in about 60 frames: near 0.5 after 31 and finished by 66.
TEST_F(FaderTest, FadesInOverAboutASecondWhenItStarts) {
    Fixture f(build);
    f.frames(1);
    ASSERT_NE(Fading::Instance(f.engine), nullptr);
    EXPECT_GT(alpha(f), 0.9f);
    f.frames(30);
    EXPECT_NEAR(alpha(f), 0.5f, 0.05f);
    f.frames(35);
    // An inequality, because the last step may carry the value slightly past 0.
    EXPECT_LE(alpha(f), 0.0f);
    EXPECT_FALSE(Fading::Instance(f.engine)->b_DoFade);
}

// The first StartFade comes after 10 frames, in the middle of the opening fade, and is dropped:
// type and scene name stay as they were. The second comes after 80 frames, when that fade is over,
// and is accepted.
TEST_F(FaderTest, AFadeThatRunsIgnoresANewOneAndAlphaCarriesOver) {
    Fixture f(build);
    f.frames(10);
    Fading* fader = Fading::Instance(f.engine);
    fader->StartFade("Other", false);
    EXPECT_EQ(fader->Type, Fading::FADE_IN) << "a running fade is not interrupted";
    EXPECT_EQ(fader->SceneName, "");
    f.frames(70);
    // Kept to show that the new fade starts from this value and is not reset to a fixed one.
    float left = fader->f_Alpha;
    fader->StartFade("Other", false);
    EXPECT_EQ(fader->Type, Fading::FADE_OUT);
    EXPECT_FLOAT_EQ(alpha(f), 0.0f);
    f.frames(1);
    EXPECT_GT(fader->f_Alpha, left) << "fading out goes on from where the last fade stopped";
    f.frames(80);
    EXPECT_FALSE(fader->b_DoFade);
    EXPECT_GE(alpha(f), 1.0f);
    EXPECT_EQ(f.engine.activeScene().name(), "Boot") << "the fader never loads a scene";
    EXPECT_EQ(fader->SceneName, "Other");
}

}  // namespace
