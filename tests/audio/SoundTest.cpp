// The sound player and the three kinds of sound control.

#include <gtest/gtest.h>

#include <functional>

#include "audio/Bgsoundscript.h"
#include "audio/MenuSound.h"
#include "audio/mutescript.h"
#include "audio/soundmanage.h"
#include "audio/soundsbtn.h"
#include "platform/audio/Audio.h"
#include "platform/engine/Engine.h"
#include "platform/store/Store.h"
#include "support/TestGame.h"

using namespace fg;

namespace {

/// Builds the sound player with generated clips into a scene.
Bgsoundscript* makePlayer(Scene& s, const char* name = "SoundPlayer") {
    AudioSystem& audio = s.engine().audio();
    GameObject* o = s.createObject(name);
    o->addComponent<AudioSource>();
    auto* p = o->addComponent<Bgsoundscript>();
    // The player keeps the address of a clip that the audio system holds. That address also serves
    // as the clip's identity, since starts() compares pointers and not names.
    p->impact = &audio.addClip(AudioClip::tone("click", 1000, 0.05f, ToneShape::Square));
    // The failure jingle lasts 0.6 s and the click 0.05 s, so a jingle started first is still
    // sounding when a click follows it.
    p->failedsound = &audio.addClip(AudioClip::tone("failed", 392, 0.6f, ToneShape::FallingJingle));
    return p;
}

// Tests describe their scenes with scene(), load them by index in the order they were added, and
// then advance the engine with frames(). The played-clip log of the audio system is read back to
// see what sounded and from which source.
class SoundTest : public ::testing::Test {
protected:
    void scene(std::function<void(Scene&)> build) {
        // The name comes from the number of scenes already added, so two scenes in one test get
        // different names without the test choosing them.
        engine.addScene("S" + std::to_string(engine.sceneCount()), std::move(build));
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine.runFrame(1.0f / 60);
        }
    }
    // Counts the logged starts of one clip. The log also holds starts from earlier in the test, so
    // a caller takes a count before the action and compares it with the count after.
    int starts(const AudioClip* clip) {
        int n = 0;
        for (const auto& r : engine.audio().played()) {
            n += r.clip == clip ? 1 : 0;
        }
        return n;
    }
    fg::testing::TestGame game;
    // A reference into game, so it has to stay declared after it: members are initialised in
    // declaration order.
    Engine& engine = game.engine;
};

// The second scene brings its own player, named "Copy". The first must outlive the scene change,
// remain the shared instance and be the object whose source plays the click. Looking up "Copy"
// among inactive objects too shows that it is gone and not just switched off.
TEST_F(SoundTest, SecondSoundPlayerDestroysItselfAndClicksComeFromTheFirst) {
    scene([](Scene& s) { makePlayer(s); });
    scene([](Scene& s) { makePlayer(s, "Copy"); });
    engine.loadScene(0);
    frames(1);
    Ref<Bgsoundscript> first = Bgsoundscript::Instance(engine);
    ASSERT_TRUE(first);
    engine.loadScene(1);
    frames(2);
    EXPECT_EQ(Bgsoundscript::Instance(engine), first.get());
    EXPECT_EQ(engine.find("Copy", true), nullptr);
    Bgsoundscript::Instance(engine)->clicksoundplay();
    ASSERT_FALSE(engine.audio().played().empty());
    EXPECT_EQ(engine.audio().played().back().source->gameObject(), first->gameObject());
}

// No frame runs between the two calls, so neither clip has had time to end. Two voices mean the
// click was mixed in; a click that replaced the jingle would leave one.
TEST_F(SoundTest, OneShotsDoNotStopAClipThatPlays) {
    scene([](Scene& s) { makePlayer(s); });
    engine.loadScene(0);
    frames(1);
    Bgsoundscript* p = Bgsoundscript::Instance(engine);
    p->failedsoundplayed();
    p->clicksoundplay();
    EXPECT_EQ(engine.audio().voiceCount(), 2);
}

// One row of the level button's start-up table: what the store and the volume hold beforehand, and
// what they and the two pictures must show after one frame.
struct LevelButtonCase {
    bool present;
    // Written to the store if present is true; otherwise it just labels the failure trace.
    int soundd;
    // The rows use 0.3 because it is neither the muted 0 nor the full 1, so a volume that the
    // button leaves alone can be told from one that it set.
    float startVolume;
    float volume;
    // Expected state of "so"; "sof" is expected to be the opposite. The row with 7 checks neither.
    bool soShown;
    int storedAfter;  // -1: absent
};

// An absent key acts like 10: full volume, "so" visible, and 10 written back. 20 gives silence and
// shows "sof". An unlisted value such as 7 changes neither the volume nor the stored number.
TEST_F(SoundTest, LevelSoundButtonAppliesSounddWhenItStarts) {
    for (LevelButtonCase c : {LevelButtonCase{false, 0, 0.3f, 1, true, 10},
                              LevelButtonCase{true, 10, 0.3f, 1, true, 10},
                              LevelButtonCase{true, 20, 0.3f, 0, false, 20},
                              LevelButtonCase{true, 7, 0.3f, 0.3f, true, 7}}) {
        // A new engine for each row, because the stored value and the volume would otherwise carry
        // over into the next one.
        Engine e;
        e.log().setQuiet(true);
        if (c.present) {
            e.store().setInt("soundd", c.soundd);
        }
        e.audio().setVolume(c.startVolume);
        e.addScene("L", [](Scene& s) {
            auto* b = s.createObject("btn")->addComponent<soundsbtn>();
            b->so = s.createObject("so");
            b->sof = s.createObject("sof");
        });
        e.loadScene(0);
        e.runFrame(1.0f / 60);
        SCOPED_TRACE("soundd " + std::to_string(c.soundd) + (c.present ? "" : " absent"));
        EXPECT_FLOAT_EQ(e.audio().volume(), c.volume);
        if (c.soundd != 7) {
            EXPECT_EQ(e.find("so", true)->activeSelf(), c.soShown);
            EXPECT_EQ(e.find("sof", true)->activeSelf(), !c.soShown);
        }
        // The default of -1 differs from the expected values, so the first row passes only if the
        // button really wrote its 10.
        EXPECT_EQ(e.store().getInt("soundd", -1), c.storedAfter);
    }
}

// Go by the effects here, not by the method names: soudoff() brings the sound back (volume 1,
// stored 10) and soundon() silences it (volume 0, stored 20). The stored 20 makes the scene start
// silent, so the test can go through both directions.
TEST_F(SoundTest, LevelSoundButtonsToggleAndClickBeforeGoingQuiet) {
    scene([](Scene& s) {
        makePlayer(s);
        auto* b = s.createObject("btn")->addComponent<soundsbtn>();
        b->so = s.createObject("so");
        b->sof = s.createObject("sof");
    });
    engine.store().setInt("soundd", 20);
    engine.loadScene(0);
    frames(1);
    auto* b = engine.find("btn")->getComponent<soundsbtn>();
    EXPECT_FLOAT_EQ(engine.audio().volume(), 0);
    b->soudoff();
    EXPECT_FLOAT_EQ(engine.audio().volume(), 1);
    EXPECT_EQ(engine.store().getInt("soundd"), 10);
    EXPECT_TRUE(engine.find("so", true)->activeSelf());
    // Taken after soudoff(), so a click from that call is not counted as one from soundon().
    int clicks = starts(Bgsoundscript::Instance(engine)->impact);
    b->soundon();
    EXPECT_EQ(starts(Bgsoundscript::Instance(engine)->impact), clicks + 1);
    EXPECT_FLOAT_EQ(engine.audio().volume(), 0);
    EXPECT_EQ(engine.store().getInt("soundd"), 20);
    EXPECT_TRUE(engine.find("sof", true)->activeSelf());
}

// The integer decides the pause state: 2 pauses, 1 and 3 leave the audio playing, and 0 leaves a
// paused system paused. The string form reads as integer 0, and its two rows show that the earlier
// state is kept in both directions.
TEST_F(SoundTest, MenuSoundSettingFollowsTheIntegerFormOfSound) {
    struct Case {
        bool asString;
        int value;
        bool startPaused;
        bool paused;
    };
    for (Case c :
         {Case{false, 0, true, true}, Case{false, 1, false, false}, Case{false, 2, false, true},
          Case{false, 3, true, false}, Case{true, 0, true, true}, Case{true, 0, false, false}}) {
        Engine e;
        e.log().setQuiet(true);
        if (c.asString) {
            e.store().setString("Sound", "enabled");
        } else {
            e.store().setInt("Sound", c.value);
        }
        // Set before the call so that the rows can tell "kept" from "changed": 3 starts paused and
        // must end playing, 2 starts playing and must end paused.
        e.audio().setPaused(c.startPaused);
        e.addScene("M", [](Scene& s) {
            s.createObject("on");
            s.createObject("off");
        });
        e.loadScene(0);
        e.runFrame(1.0f / 60);
        applyMenuSoundSetting(e, e.find("on"), e.find("off"));
        EXPECT_EQ(e.audio().paused(), c.paused)
            << (c.asString ? "string" : std::to_string(c.value)) << " from " << c.startPaused;
    }
}

// The stored "muted" and the volume of 0 are both overwritten when the component starts, so an
// earlier choice does not survive a scene load. From there the first click mutes and the second
// restores the volume.
TEST_F(SoundTest, MuteToggleAlwaysStartsUnmutedAndWritesTheStringForm) {
    engine.store().setString("Sound", "muted");
    engine.store().setInt("x", 0);
    engine.audio().setVolume(0);
    scene([](Scene& s) {
        auto* m = s.createObject("toggle")->addComponent<mutescript>();
        m->muteButton = s.createObject("mutedIcon");
        m->enableButton = s.createObject("enabledIcon");
    });
    engine.loadScene(0);
    frames(1);
    EXPECT_EQ(engine.store().getString("Sound"), "enabled");
    EXPECT_EQ(engine.store().getInt("Sound"), 0) << "menus now read the default";
    EXPECT_FLOAT_EQ(engine.audio().volume(), 1);
    auto* m = engine.find("toggle")->getComponent<mutescript>();
    m->onClick();
    EXPECT_TRUE(m->muted);
    EXPECT_EQ(engine.store().getString("Sound"), "muted");
    EXPECT_FLOAT_EQ(engine.audio().volume(), 0);
    EXPECT_TRUE(engine.find("mutedIcon", true)->activeSelf());
    m->onClick();
    EXPECT_FALSE(m->muted);
    EXPECT_FLOAT_EQ(engine.audio().volume(), 1);
}

// The component watches demoact and switches the controls on once it is inactive. This happens a
// single time: the cut-scene is still hidden when the controls are hidden by hand, and a component
// that reacted on each frame would bring them back within the two frames that follow.
TEST_F(SoundTest, SoundControlsAppearTheFrameAfterTheCutSceneHidesAndStayHiddenIfHiddenLater) {
    scene([](Scene& s) {
        auto* sm = s.createObject("manager")->addComponent<soundmanage>();
        GameObject* controls = s.createObject("controls");
        controls->setActive(false);
        sm->soundon = controls;
        sm->demoact = s.createObject("cutscene");
    });
    engine.loadScene(0);
    frames(3);
    EXPECT_FALSE(engine.find("controls", true)->activeSelf());
    engine.find("cutscene")->setActive(false);
    frames(1);
    EXPECT_TRUE(engine.find("controls", true)->activeSelf());
    engine.find("controls")->setActive(false);
    frames(2);
    EXPECT_FALSE(engine.find("controls", true)->activeSelf());
}

}  // namespace
