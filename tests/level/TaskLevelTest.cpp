// The task levels' session (gameScript) and farm tasks on small fixtures: the countdown and
// its label, the completion and failure sequences with their rewards and ads, restart
// through the lives gate, and the counting, delivery, finish light and trolley loading.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ads/AdsManager.h"
#include "ads/adInitialize.h"
#include "audio/Bgsoundscript.h"
#include "level/KhetCollisionScript.h"
#include "level/LightWithTractor.h"
#include "level/Particlecollision.h"
#include "level/TaskProgress.h"
#include "level/TractorColliderwithHall.h"
#include "level/fasalColliderScript.h"
#include "level/gameScript.h"
#include "level/hallcolliderscript.h"
#include "level/sprayColliderScript.h"
#include "platform/audio/Audio.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Particles.h"
#include "platform/physics/Physics.h"
#include "platform/store/Store.h"
#include "platform/ui/Ui.h"
#include "services/AdsSdk.h"
#include "services/LivesService.h"
#include "state/SharedState.h"
#include "support/TestGame.h"

using namespace fg;

namespace {

// Plays the task levels at a fixed 1/60 s per frame. Two plain tests check the label arithmetic;
// the rest use a fixture that boots the ads and sound objects, then loads a Task scene with a
// gameScript and the objects the test adds. Session and tasks talk through integers in the store:
// a task writes 10 to "completeBG" and the session answers 20, while a time-out turns "faileddd"
// from 20 to 10. Tests stand in for either side by setting a key or calling a collider callback,
// then run frames so that the other side can react.
constexpr float kDt = 1.0f / 60;

TEST(TaskTimerTest, LabelShowsTwoDigitMinutesAndSecondsRoundedHalfToEven) {
    struct Case {
        float seconds;
        const char* text;
    };
    // Rounding comes before the split into minutes: 59.5 rounds to the even 60 and reads 01:00,
    // not 00:60, while 58.5 goes down to 58. Minutes may take more than two digits, so 6000 s
    // reads 100:00.
    for (Case c : {Case{250, "Timer:04:10"}, Case{59.5f, "Timer:01:00"}, Case{58.5f, "Timer:00:58"},
                   Case{61.5f, "Timer:01:02"}, Case{62.5f, "Timer:01:02"},
                   Case{119.5f, "Timer:02:00"}, Case{0, "Timer:00:00"}, Case{0.4f, "Timer:00:00"},
                   Case{600, "Timer:10:00"}, Case{6000, "Timer:100:00"},
                   // A frame past zero shows zero, never a negative minute.
                   Case{-0.01f, "Timer:00:00"}}) {
        EXPECT_EQ(gameScript::timerText(c.seconds), c.text) << c.seconds;
    }
}

TEST(TaskProgressTest, PercentOfTheFieldRoundsHalfToEven) {
    struct Case {
        float count;
        int percent;
    };
    // The full field is 176: 22 / 176 is 12.5 % and goes to the even 12, 66 / 176 is 37.5 % and
    // goes to 38. The result is not capped, as 200 gives 114.
    for (Case c : {Case{0, 0}, Case{22, 12}, Case{66, 38}, Case{176, 100}, Case{166, 94},
                   Case{167, 95}, Case{148, 84}, Case{149, 85}, Case{200, 114}}) {
        EXPECT_EQ(task::percent(c.count), c.percent) << c.count;
    }
    EXPECT_EQ(task::label(22, ""), "12% Done !");
    EXPECT_EQ(task::label(22, " "), "12 % Done !");
}

/// A task scene of the tests: the process objects, then a scene with a gameScript wired to
/// panels and a timer, and whatever `extra` adds.
class TaskLevelTest : public ::testing::Test {
protected:
    // Without a load delay for ads, and with scene loads of one frame, the tests can count in
    // frames. A scene's builder runs when the scene is loaded, so Task is built anew at each
    // opening.
    void SetUp() override {
        game.ads().setLoadDelay(0);
        engine.setAsyncLoadFrames(1);
        engine.addScene("Boot", [](Scene& s) {
            GameObject* ads = s.createObject("Ads");
            ads->addComponent<AdsManager>();
            auto* init = ads->addComponent<adInitialize>();
            init->BannerId = "b";
            init->InterstitialId = "i";
            init->admobRewardedVideo = "r";
            GameObject* sound = s.createObject("Sound");
            sound->addComponent<AudioSource>();
            auto* player = sound->addComponent<Bgsoundscript>();
            AudioSystem& audio = s.engine().audio();
            player->impact =
                &audio.addClip(AudioClip::tone("click", 1000, 0.05f, ToneShape::Square));
            player->completedsound =
                &audio.addClip(AudioClip::tone("done", 600, 0.2f, ToneShape::Sine));
            player->failedsound =
                &audio.addClip(AudioClip::tone("fail", 200, 0.2f, ToneShape::Sine));
        });
        engine.addScene("MainMenu", [](Scene& s) { s.createObject("Menu"); });
        engine.addScene("Task", [this](Scene& s) { buildTask(s); });
        engine.addScene("GamePlay", [](Scene& s) { s.createObject("Race"); });
        engine.loadScene("Boot");
        // Lets the boot objects start, so that the ads and sound are there before a Task scene
        // asks for them.
        frames(2);
    }
    // The panels and captions start inactive, so one found active was opened by the session. The
    // Session object is created before those of the extra builder, and the harvest test counts on
    // the session polling before the task updates.
    void buildTask(Scene& s) {
        auto hidden = [&s](const char* name) {
            GameObject* o = s.createObject(name);
            o->setActive(false);
            return o;
        };
        auto* gs = s.createObject("Session")->addComponent<gameScript>();
        gs->settingsPanel = hidden("settings");
        gs->pausePanel = hidden("pause");
        gs->completePanel = hidden("completePanel");
        gs->failedPanel = hidden("failedPanel");
        gs->completeCaption = hidden("completeCaption");
        gs->failedCaption = hidden("failedCaption");
        gs->timer = s.createObject("Timer")->addComponent<Text>();
        if (extra) {
            extra(s);
        }
    }
    // The builder has to be stored before the load that runs it. It stays set until the next call,
    // so the locals it captures by reference must outlive any reload of Task.
    void openTask(std::function<void(Scene&)> more = nullptr) {
        extra = std::move(more);
        engine.loadScene("Task");
        frames(1);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine.runFrame(kDt);
        }
    }
    /// Game seconds at the default frame time.
    void seconds(float s) { frames(static_cast<int>(s / kDt + 0.5f)); }
    // Null in a scene without a gameScript, such as MainMenu.
    gameScript* session() { return engine.findObjectOfType<gameScript>(); }
    // Looks among inactive objects too, as a hidden panel must still be found. A name that is not
    // in the scene counts as off.
    bool on(const char* name) {
        GameObject* o = engine.find(name, true);
        return o && o->activeSelf();
    }
    int played(const AudioClip* clip) {
        int n = 0;
        for (const auto& p : engine.audio().played()) {
            n += p.clip == clip ? 1 : 0;
        }
        return n;
    }
    bool banner(const char* slot) { return *game.ads().adVisible(slot); }
    Store& prefs() { return engine.store(); }

    std::function<void(Scene&)> extra;
    fg::testing::TestGame game;
    // Refers into game, so it must stay declared after it.
    Engine& engine = game.engine;
};

TEST_F(TaskLevelTest, StartShowsTheFullClockAndResetsTheSignalsAndTheTimeScale) {
    // Values an earlier session could have left behind, including a stopped time scale; the start
    // must overwrite them all.
    prefs().setInt("faileddd", 10);
    prefs().setInt("fieldRipe", 7);
    engine.setTimeScale(0);
    openTask();
    // One frame has already run, but 250 - 1/60 still rounds to 250 s, which is 4 min 10 s.
    EXPECT_EQ(session()->timer->text, "Timer:04:10");
    EXPECT_EQ(prefs().getInt("faileddd"), 20);
    EXPECT_EQ(prefs().getInt("fieldRipe"), 20);
    EXPECT_EQ(engine.time().timeScale, 1.0f);
}

TEST_F(TaskLevelTest, ClockCountsOnlyWhileTheFieldIsRipe) {
    openTask();
    seconds(10);
    // The tolerance covers the frame run by openTask and the float rounding over 600 frames.
    EXPECT_NEAR(session()->totalTime, 240, 0.1f);
    prefs().setInt("fieldRipe", 10);
    seconds(10);
    EXPECT_NEAR(session()->totalTime, 240, 0.1f);
}

TEST_F(TaskLevelTest, TimeOutFailsOnceAndTheCaptionGivesWayToThePanel) {
    openTask();
    // Three frames' worth of time, so the fourth frame is certain to be past zero.
    session()->totalTime = 0.05f;
    frames(4);
    EXPECT_EQ(prefs().getInt("faileddd"), 10);
    EXPECT_EQ(session()->timer->text, "Timer:00:00");
    EXPECT_TRUE(on("failedCaption"));
    EXPECT_EQ(played(Bgsoundscript::Instance(engine)->failedsound), 1);
    // Putting the key back shows that the session keeps writing it, while the sound, counted again
    // below, plays a single time.
    prefs().setInt("faileddd", 20);
    frames(1);
    EXPECT_EQ(prefs().getInt("faileddd"), 10) << "written again every frame";
    seconds(2);
    EXPECT_TRUE(on("failedPanel"));
    EXPECT_FALSE(on("failedCaption"));
    seconds(3);
    EXPECT_EQ(played(Bgsoundscript::Instance(engine)->failedsound), 1);
    EXPECT_EQ(prefs().getInt("totalCash"), 0);
}

TEST_F(TaskLevelTest, CompletionStopsTheClockPaysAndRecordsOnTheMountainCounter) {
    GuiManagersShared::lvlNumber = 3;
    prefs().setInt("modeselect", 3);
    prefs().setInt("carselectednow", 2);
    prefs().setInt("levels", 3);
    game.lives().setLives(1);
    openTask();
    session()->totalTime = 100;
    // Stands in for a task that signals completion. Two points and a life come with the next
    // frame; the cash and five more points are there once the panel has followed the caption.
    prefs().setInt("completeBG", 10);
    frames(1);
    EXPECT_EQ(prefs().getInt("completeBG"), 20);
    EXPECT_TRUE(session()->completionTaken);
    EXPECT_TRUE(on("completeCaption"));
    EXPECT_EQ(prefs().getInt("levels"), 3) << "written again at equal value";
    EXPECT_EQ(prefs().getInt("Completedscore"), 2);
    EXPECT_EQ(game.lives().lives(), 2);
    const float stopped = session()->totalTime;
    seconds(2.1f);
    EXPECT_TRUE(on("completePanel"));
    EXPECT_EQ(prefs().getInt("totalCash"), 100);
    EXPECT_EQ(prefs().getInt("levels2"), 3);
    EXPECT_FALSE(prefs().hasKey("levels002"));
    EXPECT_EQ(prefs().getInt("Completedscore"), 7);
    EXPECT_FLOAT_EQ(session()->totalTime, stopped);
    // No failure follows, however long the panel stays.
    session()->totalTime = 0;
    // With the clock forced to zero, a session still counting would fail here; the completion
    // taken earlier prevents it.
    seconds(1);
    EXPECT_EQ(prefs().getInt("faileddd"), 20);
    EXPECT_FALSE(on("failedCaption"));
}

TEST_F(TaskLevelTest, EverySignalIsTakenAlsoAfterTheTimeOutAndPaysAgain) {
    openTask();
    session()->totalTime = 0;
    frames(2);
    EXPECT_TRUE(session()->timeUpHandled);
    // The time-out does not close the session to a late signal. Each 10 written is a new one and
    // pays 100, so the second brings the total to 200.
    prefs().setInt("completeBG", 10);
    seconds(2.1f);
    EXPECT_TRUE(on("completePanel"));
    EXPECT_EQ(prefs().getInt("totalCash"), 100);
    prefs().setInt("completeBG", 10);
    seconds(2.1f);
    EXPECT_EQ(prefs().getInt("totalCash"), 200);
}

TEST_F(TaskLevelTest, PauseFreezesTheClockAndAsksForTheInterstitialEvenAfterResuming) {
    openTask();
    seconds(3.5f);  // the start's banners have made way for the bottom centre one
    EXPECT_TRUE(banner("bottomcentre"));
    session()->pause();
    EXPECT_EQ(engine.time().timeScale, 0.0f);
    EXPECT_TRUE(on("pause"));
    const float t = session()->totalTime;
    // Frames go on at time scale 0, only game time stands still. These ten count towards the
    // pause's banner routine: 10 here, then 5 and 1 after resuming, make its 16th frame.
    frames(10);
    EXPECT_FLOAT_EQ(session()->totalTime, t);
    session()->resume();
    EXPECT_EQ(engine.time().timeScale, 1.0f);
    EXPECT_FALSE(on("pause"));
    EXPECT_TRUE(banner("bottomcentre"));
    EXPECT_FALSE(banner("medium"));
    // The pause's banner routine still lands at its 16th frame...
    frames(5);
    EXPECT_FALSE(banner("medium"));
    frames(1);
    EXPECT_TRUE(banner("medium"));
    EXPECT_FALSE(banner("bottomcentre"));
    EXPECT_TRUE(banner("topleft"));
    EXPECT_TRUE(banner("topright"));
    EXPECT_TRUE(banner("bottomright"));
    EXPECT_FALSE(banner("bottomleft"));
    // ...and the interstitial at its 26th.
    frames(9);
    EXPECT_FALSE(game.ads().interstitialShowing());
    // The 26th and 27th frames since the pause: 10 + 5 + 1 + 9 makes 25 before them.
    frames(2);
    EXPECT_TRUE(game.ads().interstitialShowing());
}

TEST_F(TaskLevelTest, RestartGoesThroughTheLivesGateAndReplaysTheSameTaskLevel) {
    struct Case {
        int lives;
        const char* scene;
        int livesAfter;
    };
    // With 2 lives one is spent and the same task scene is loaded again; with 0 nothing is spent
    // and the menu opens instead.
    for (Case c : {Case{2, "Task", 1}, Case{0, "MainMenu", 0}}) {
        SCOPED_TRACE(c.lives);
        openTask();
        game.lives().setLives(c.lives);
        seconds(1);
        session()->pause();
        session()->restart();
        EXPECT_EQ(engine.time().timeScale, 1.0f);
        EXPECT_EQ(game.lives().lives(), c.livesAfter);
        frames(3);
        EXPECT_EQ(engine.activeScene().name(), c.scene);
        EXPECT_EQ(engine.find("Race"), nullptr) << "never the race that is called GamePlay";
        // session() is null once the menu is open, so this check runs only for the reloaded level.
        // Three frames at 1/60 s take 0.05 s at most, which leaves a clock that began at 250 above
        // 249.9.
        if (gameScript* fresh = session()) {
            EXPECT_GT(fresh->totalTime, 249.9f) << "a fresh level";
        }
    }
}

TEST_F(TaskLevelTest, PanelButtonsLeadToTheFarmMenu) {
    openTask();
    session()->next();
    EXPECT_EQ(prefs().getInt("completNext"), 10);
    frames(3);
    EXPECT_EQ(engine.activeScene().name(), "MainMenu");
    // The menu load took the earlier session with it, so the task is opened again before the other
    // buttons are pressed.
    openTask();
    session()->rewardedVideo();
    EXPECT_EQ(prefs().getInt("freecash"), 20);
    session()->toMenu();
    frames(3);
    EXPECT_EQ(engine.activeScene().name(), "MainMenu");
}

// --- the farm tasks ------------------------------------------------------------------------

/// Objects with a trigger collider and a tag, the task's implement, and its label.
struct Field {
    std::vector<Collider*> items;
    Text* label = nullptr;
};

// Item i is the collider of the object named by the tag followed by i, so a test can look one up
// either way. The colliders belong to the scene's objects, so the pointers hold only as long as
// those do.
Field field(Scene& s, const char* tag, int count) {
    Field f;
    for (int i = 0; i < count; ++i) {
        GameObject* o = s.createObject(std::string(tag) + std::to_string(i));
        o->setTag(tag);
        auto* bc = o->addComponent<BoxCollider>();
        bc->isTrigger = true;
        f.items.push_back(bc);
    }
    f.label = s.createObject("Label")->addComponent<Text>();
    return f;
}

TEST_F(TaskLevelTest, HarvestSignalsInTheFrameOfThe167thCropAndStopsAtTheTimeOut) {
    Field f;
    fasalColliderScript* head = nullptr;
    openTask([&](Scene& s) {
        f = field(s, "fasal", 176);
        head = s.createObject("Header")->addComponent<fasalColliderScript>();
        head->progressLabel = f.label;
        s.createObject("Stone")->addComponent<BoxCollider>();
    });
    frames(1);
    EXPECT_EQ(f.label->text, "0% Done !");
    // The callback is called directly, so the test can enter exactly as many crops as it wants
    // without moving the header through them.
    head->onTriggerEnter(*engine.find("Stone")->getComponent<BoxCollider>());
    EXPECT_EQ(head->count, 0) << "only crops are cut";
    for (int i = 0; i < 22; ++i) {
        head->onTriggerEnter(*f.items[static_cast<size_t>(i)]);
    }
    // A crop already cut does not count twice within its frame.
    head->onTriggerEnter(*f.items[0]);
    frames(1);
    EXPECT_EQ(f.label->text, "12% Done !");
    EXPECT_EQ(engine.find("fasal0"), nullptr) << "the cut crop leaves the field";
    // Stops one short: 166 / 176 is 94.3 %, and the 167th gives 94.9 %, the first count whose
    // label reads 95.
    for (int i = 22; i < 166; ++i) {
        head->onTriggerEnter(*f.items[static_cast<size_t>(i)]);
    }
    engine.runFrame(kDt);
    EXPECT_EQ(f.label->text, "94% Done !");
    EXPECT_EQ(prefs().getInt("completeBG"), 0);
    // The session polls before the head's own update in this scene: the 167th crop's
    // signal is written in its frame and taken in the next.
    head->onTriggerEnter(*f.items[166]);
    // Updates the head alone, so the 10 can be read before the session, which polls in the next
    // frame, turns it into 20.
    head->update();
    EXPECT_EQ(prefs().getInt("completeBG"), 10);
    EXPECT_EQ(f.label->text, "95% Done !");
    frames(1);
    EXPECT_EQ(prefs().getInt("completeBG"), 20);
    EXPECT_FALSE(head->signalPending);
    // Once the clock has run out the head's label and signal stand still.
    prefs().setInt("faileddd", 10);
    // Armed again by hand, so that the time-out is the one thing holding the signal back.
    head->signalPending = true;
    for (int i = 167; i < 176; ++i) {
        head->onTriggerEnter(*f.items[static_cast<size_t>(i)]);
    }
    prefs().setInt("completeBG", 0);
    head->update();
    EXPECT_EQ(f.label->text, "95% Done !");
    EXPECT_EQ(prefs().getInt("completeBG"), 0);
    EXPECT_EQ(head->count, 176) << "the head still takes the crops it meets";
}

TEST_F(TaskLevelTest, CellTasksScheduleTheSignalForALaterFrameAtThe149thCell) {
    struct Case {
        const char* name;
        bool spray;
        const char* label148;
        const char* label149;
    };
    for (Case c : {Case{"sprayer", true, "84% Done !", "85% Done !"},
                   Case{"plough", false, "84 % Done !", "85 % Done !"}}) {
        SCOPED_TRACE(c.name);
        Field f;
        CellCountTask* task = nullptr;
        // The store outlives the scene, and the first case leaves 20 here.
        prefs().setInt("completeBG", 0);
        openTask([&](Scene& s) {
            f = field(s, "CubeCollider", 176);
            GameObject* o = s.createObject("Implement");
            if (c.spray) {
                task = o->addComponent<sprayColliderScript>();
            } else {
                task = o->addComponent<hallcolliderscript>();
            }
            task->progressLabel = f.label;
        });
        for (int i = 0; i < 148; ++i) {
            task->onTriggerEnter(*f.items[static_cast<size_t>(i)]);
        }
        frames(1);
        EXPECT_EQ(f.label->text, c.label148);
        EXPECT_TRUE(task->signalPending);
        task->onTriggerEnter(*f.items[148]);
        // No session poll comes between this update and the check of the key, so a 0 there proves
        // that the signal was only scheduled, not written and already taken.
        task->update();
        EXPECT_EQ(f.label->text, c.label149);
        EXPECT_FALSE(task->signalPending);
        EXPECT_EQ(prefs().getInt("completeBG"), 0) << "not in the frame of the 149th cell";
        EXPECT_TRUE(task->isInvoking("LoadLevelSpray"));
        // The scheduled call comes due in this frame, and the session has taken the signal by the
        // end of the next one.
        frames(1);
        EXPECT_TRUE(task->signalled);
        frames(1);
        EXPECT_EQ(prefs().getInt("completeBG"), 20);
        // Written once: a second call does nothing.
        task->signalCompletion();
        // A second write would leave 10, since no frame runs here for the session to take it.
        EXPECT_EQ(prefs().getInt("completeBG"), 20);
    }
}

TEST_F(TaskLevelTest, TheSprayerStillSignalsAfterTheTimeOutThePloughDoesNot) {
    for (bool spray : {true, false}) {
        SCOPED_TRACE(spray ? "sprayer" : "plough");
        Field f;
        CellCountTask* task = nullptr;
        prefs().setInt("completeBG", 0);
        openTask([&](Scene& s) {
            f = field(s, "CubeCollider", 176);
            GameObject* o = s.createObject("Implement");
            // The two arms have different pointer types, so one is cast to the shared base for the
            // conditional to compile.
            task = spray ? static_cast<CellCountTask*>(o->addComponent<sprayColliderScript>())
                         : o->addComponent<hallcolliderscript>();
            task->progressLabel = f.label;
        });
        session()->totalTime = 0;
        frames(2);
        ASSERT_EQ(prefs().getInt("faileddd"), 10);
        // 160 is past the 149 the tasks need, and 160 / 176 gives the 91 % on the sprayer's label.
        for (int i = 0; i < 160; ++i) {
            task->onTriggerEnter(*f.items[static_cast<size_t>(i)]);
        }
        frames(3);
        EXPECT_EQ(prefs().getInt("completeBG") == 20, spray);
        EXPECT_EQ(f.label->text == "91% Done !", spray) << f.label->text;
        EXPECT_EQ(on("completeCaption"), spray);
    }
}

TEST_F(TaskLevelTest, CheckpointCompletesOnceAndNotAfterTheTimeOut) {
    TractorColliderwithHall* vehicle = nullptr;
    Collider* checkpoint = nullptr;
    Collider* other = nullptr;
    // Used for two loads, and each one points the captured variables at the new scene's objects.
    auto build = [&](Scene& s) {
        vehicle = s.createObject("Tractor")->addComponent<TractorColliderwithHall>();
        GameObject* cp = s.createObject("Barn");
        cp->setTag("CheckPoint");
        checkpoint = cp->addComponent<BoxCollider>();
        other = s.createObject("Gate")->addComponent<BoxCollider>();
    };
    openTask(build);
    vehicle->onTriggerEnter(*other);
    EXPECT_EQ(prefs().getInt("completeBG"), 0);
    vehicle->onTriggerEnter(*checkpoint);
    EXPECT_EQ(prefs().getInt("completeBG"), 10);
    frames(1);
    vehicle->onTriggerEnter(*checkpoint);
    EXPECT_EQ(prefs().getInt("completeBG"), 20) << "a second entry writes nothing";

    prefs().setInt("completeBG", 0);
    openTask(build);
    // Set after the load, as the session's start writes 20 over the key.
    prefs().setInt("faileddd", 10);
    vehicle->onTriggerEnter(*checkpoint);
    EXPECT_EQ(prefs().getInt("completeBG"), 0);
    EXPECT_TRUE(vehicle->signalPending) << "the checkpoint still counts once the clock is reset";
}

TEST_F(TaskLevelTest, DustBlowsFromTheFirstCrossingOfTheFieldsBorder) {
    KhetCollisionScript* dust = nullptr;
    std::vector<ParticleSystem*> emitters;
    Collider* border = nullptr;
    Collider* crop = nullptr;
    openTask([&](Scene& s) {
        GameObject* head = s.createObject("Header");
        dust = head->addComponent<KhetCollisionScript>();
        for (int i = 0; i < 13; ++i) {
            auto* ps =
                s.createObject("Dust" + std::to_string(i), head)->addComponent<ParticleSystem>();
            emitters.push_back(ps);
            dust->dust.push_back(ps);
        }
        GameObject* b = s.createObject("Border");
        b->setTag("khetBorder");
        border = b->addComponent<BoxCollider>();
        GameObject* c = s.createObject("Crop");
        c->setTag("fasal");
        crop = c->addComponent<BoxCollider>();
    });
    for (ParticleSystem* ps : emitters) {
        EXPECT_FALSE(ps->emissionEnabled);
    }
    dust->onTriggerEnter(*crop);
    EXPECT_FALSE(emitters[0]->emissionEnabled);
    dust->onTriggerEnter(*border);
    // One crossing has to reach all thirteen emitters in the list, so each is checked and not just
    // the first.
    for (ParticleSystem* ps : emitters) {
        EXPECT_TRUE(ps->emissionEnabled);
    }
}

TEST_F(TaskLevelTest, FinishLightRecordsTheChosenLevelOnceAndReturnsToTheTaskMenu) {
    // Spelled with a space: a separate scene from the fixture's MainMenu.
    engine.addScene("Main Menu", [](Scene& s) { s.createObject("TaskMenu"); });
    struct Case {
        int levelselect, levels;
        int levelsAfter, scoreAfter;
    };
    // A chosen level equal to or above the recorded one counts: 5 with 5 keeps 5 and scores 2, 6
    // with 3 goes straight to 6. Replaying 2 with 4 recorded changes nothing.
    for (Case c : {Case{5, 5, 5, 2}, Case{6, 3, 6, 2}, Case{2, 4, 4, 0}}) {
        SCOPED_TRACE(c.levelselect);
        prefs().setInt("levelselect", c.levelselect);
        prefs().setInt("levels", c.levels);
        prefs().setInt("Completedscore", 0);
        LightWithTractor* light = nullptr;
        Collider* tractor = nullptr;
        Collider* trailer = nullptr;
        openTask([&](Scene& s) {
            light = s.createObject("Light")->addComponent<LightWithTractor>();
            light->success = s.createObject("Success");
            GameObject* t = s.createObject("Tractor");
            t->setTag("Tractor");
            tractor = t->addComponent<BoxCollider>();
            trailer = s.createObject("Trailer")->addComponent<BoxCollider>();
        });
        EXPECT_FALSE(on("Success"));
        light->onTriggerEnter(*trailer);
        EXPECT_FALSE(on("Success"));
        light->onTriggerEnter(*tractor);
        EXPECT_TRUE(on("Success"));
        // Slowed almost to a standstill, not to 0; onClick puts the scale back to 1.
        EXPECT_FLOAT_EQ(engine.time().timeScale, 0.0001f);
        // Hidden by hand so that the next entry has something to show; the score must not grow
        // with it.
        engine.find("Success")->setActive(false);
        light->onTriggerEnter(*tractor);
        EXPECT_TRUE(on("Success")) << "every entry shows the panel";
        EXPECT_EQ(prefs().getInt("levels"), c.levelsAfter);
        EXPECT_EQ(prefs().getInt("Completedscore"), c.scoreAfter) << "counted once";
        light->onClick();
        EXPECT_EQ(engine.time().timeScale, 1.0f);
        EXPECT_EQ(prefs().getInt("succcessful"), 10);
        frames(3);
        EXPECT_EQ(engine.activeScene().name(), "Main Menu");
    }
}

TEST_F(TaskLevelTest, TheEighthClumpInTheTrolleyEndsTheLoadingAndLetsTheTractorGo) {
    Particlecollision* chute = nullptr;
    ParticleSystem* flow = nullptr;
    Rigidbody* body = nullptr;
    openTask([&](Scene& s) {
        GameObject* spout = s.createObject("Chute");
        spout->addComponent<ParticleSystem>();
        chute = spout->addComponent<Particlecollision>();
        flow = s.createObject("Daany")->addComponent<ParticleSystem>();
        GameObject* tractor = s.createObject("Tractor");
        body = tractor->addComponent<Rigidbody>();
        // Keeps the tractor from falling during the frames below, as the scene has no ground under
        // it.
        body->useGravity = false;
        GameObject* trolley = s.createObject("Trolley", tractor);
        trolley->setTag("troly");
        trolley->addComponent<BoxCollider>();
        s.createObject("Player", tractor);
        s.createObject("Road");
        GameObject* load = s.createObject("Load", trolley);
        chute->loadedGrain = load;
    });
    EXPECT_FALSE(on("Tractor/Trolley/Load"));
    GameObject& trolley = *engine.find("Tractor/Trolley");
    chute->onParticleCollision(*engine.find("Road"));
    EXPECT_FALSE(chute->isInvoking("stoped")) << "clumps on the road do nothing";
    EXPECT_FLOAT_EQ(flow->startSizeMultiplier, 1.0f);
    for (int hit = 1; hit <= 7; ++hit) {
        chute->onParticleCollision(trolley);
        EXPECT_TRUE(chute->isInvoking("stoped"));
    }
    // Each clump takes off 0.1, so seven leave 0.3, and the load is still hidden.
    EXPECT_FLOAT_EQ(flow->startSizeMultiplier, 0.3f);
    // Long enough for the scheduled hold to come due, which freezes the tractor.
    seconds(0.25f);
    EXPECT_EQ(body->constraints, RigidbodyConstraints::FreezeAll) << "held while loading";
    EXPECT_FALSE(on("Tractor/Trolley/Load"));
    // The eighth: 1 - 8 x 0.1 in single precision is just under 0.2.
    chute->onParticleCollision(trolley);
    EXPECT_LT(flow->startSizeMultiplier, 0.2f);
    EXPECT_TRUE(on("Tractor/Trolley/Load"));
    EXPECT_TRUE(chute->isInvoking("release"));
    EXPECT_TRUE(chute->isInvoking("stoped")) << "the last clump schedules its hold too";
    EXPECT_TRUE(chute->loaded());
    // The release comes due within one frame, earlier than the hold the same clump scheduled.
    frames(1);
    EXPECT_EQ(engine.find("Daany"), nullptr) << "the silo's flow is gone";
    EXPECT_EQ(body->constraints, RigidbodyConstraints::None);
    EXPECT_FALSE(engine.find("Chute")->getComponent<ParticleSystem>()->isPlaying())
        << "the chute closes";
    // The hold that comes due after the release, and later clumps, leave it free.
    seconds(0.5f);
    // The flow object is gone by now, so a clump that arrives here can no longer shrink it, and it
    // must not freeze the tractor again.
    chute->onParticleCollision(trolley);
    seconds(0.5f);
    EXPECT_EQ(body->constraints, RigidbodyConstraints::None);
}

}  // namespace
