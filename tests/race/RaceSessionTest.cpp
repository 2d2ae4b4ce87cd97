// The race session on small fixtures: the colour sets, the finish and lose sequences, the
// time-up, the landmines' tag rule, the opponents, the clock's figures, the alarm chime,
// the showcase and the bicycle itself on flat and sloping ground.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "audio/Bgsoundscript.h"
#include "platform/audio/Audio.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/engine/Engine.h"
#include "platform/graphics/MeshData.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsCharacter.h"
#include "platform/store/Store.h"
#include "platform/ui/Input.h"
#include "platform/ui/Ui.h"
#include "race/BicycleRider.h"
#include "race/GUIManager.h"
#include "race/GamePlay.h"
#include "race/OpponentsScript.h"
#include "race/Player.h"
#include "race/landmines.h"
#include "state/SharedState.h"
#include "support/TestGame.h"
#include "vehicle/PedalButton.h"

using namespace fg;

namespace {

// Runs the race session, the menu showcase and the bicycle in a real engine stepped at 60 frames a
// second, on small scenes built in code. The Session fixture registers a scene builder; start()
// stores the colour and loads the scene, and build() then makes fresh objects and sets g. Tests
// move tagged bodies or call the session directly, step frames, then read which named objects are
// active and what the store holds. The Bicycle fixture does the same with ride(), sloping ground
// and buttons pressed by flag. Game time moves only through runFrame, so anything delayed needs
// stepped frames before it can be checked.
constexpr float kDt = 1.0f / 60;

/// A race session with every per-colour object as a plain object, a finish trigger, one
/// landmine and the sound player.
class Session : public ::testing::Test {
protected:
    // Only registers the builder. Nothing exists and g stays null until start() loads the scene.
    void SetUp() override {
        engine.addScene("GamePlay", [this](Scene& s) { build(s); });
    }
    // The colour goes in before the load so the new session can read it from its first frame.
    // Calling this again in one test builds a new scene, so pointers taken earlier, other than g,
    // must be fetched again.
    void start(int cycle) {
        GameMenuShared::Cycle = cycle;
        engine.loadScene(0);
        frames(1);
    }
    void build(Scene& s) {
        GameObject* sound = s.createObject("Sound");
        sound->addComponent<AudioSource>();
        auto* player = sound->addComponent<Bgsoundscript>();
        // A click made in code, so no sound file is needed. The alarm test recognises its chimes
        // by comparing played clips with this pointer.
        player->impact =
            &s.engine().audio().addClip(AudioClip::tone("click", 1000, 0.05f, ToneShape::Square));
        GameObject* o = s.createObject("Session");
        g = o->addComponent<GamePlay>();
        // Objects start active unless told otherwise, so when a test finds a HUD or banner hidden,
        // the session must have hidden it.
        auto obj = [&s](const std::string& name, bool on = true) {
            GameObject* x = s.createObject(name);
            x->setActive(on);
            return x;
        };
        auto text = [&s](const std::string& name) {
            return s.createObject(name)->addComponent<Text>();
        };
        // The shared panels start hidden, the reverse of the per-colour objects, so finding one
        // active proves that something showed it.
        g->GamePause = obj("GamePause", false);
        g->GameFailed = obj("GameFailed", false);
        g->GameFailed1 = obj("GameFailed1", false);
        g->GameComplete = obj("GameComplete", false);
        g->TimeupFail = obj("TimeupFail", false);
        // Pointers to the Ref members let one loop fill fields whose names follow no single
        // pattern. The position is the colour number minus one: field HUD becomes object "HUD1"
        // and field HUD1 becomes object "HUD2".
        std::array<Ref<GameObject>*, 4> huds{&g->HUD, &g->HUD1, &g->HUD2, &g->HUD3};
        std::array<Ref<GameObject>*, 4> canvases{&g->canvas1, &g->canvas2, &g->canvas3,
                                                 &g->canvas4};
        // This order must match the colour numbers: a Cycle of 3 is expected to leave only the
        // third entry, CycleYellow, active.
        std::array<Ref<GameObject>*, 4> cycles{&g->CycleRed, &g->CycleBlue, &g->CycleYellow,
                                               &g->CycleGreen};
        std::array<Ref<GameObject>*, 4> wins{&g->wintext1, &g->wintext2, &g->wintext3,
                                             &g->wintext4};
        std::array<Ref<GameObject>*, 4> loses{&g->lostext1, &g->lostext2, &g->lostext3,
                                              &g->lostext4};
        std::array<Ref<GameObject>*, 4> times{&g->losduetoTime1, &g->losduetoTime2,
                                              &g->losduetoTime3, &g->losduetoTime4};
        std::array<Ref<Text>*, 4> clocks{&g->text1, &g->text2, &g->text3, &g->text4};
        std::array<Ref<Text>*, 4> counts{&g->textOneT1, &g->textOneT2, &g->textOneT3,
                                         &g->textOneT4};
        for (int i = 0; i < 4; ++i) {
            // Object names count from 1 because shownOf() looks them up as 1 to 4.
            const std::string n = std::to_string(i + 1);
            *huds[i] = obj("HUD" + n);
            *canvases[i] = obj("Canvas" + n);
            *cycles[i] = obj("Cycle" + n);
            *wins[i] = obj("Win" + n);
            *loses[i] = obj("Lose" + n);
            *times[i] = obj("Time" + n);
            *clocks[i] = text("Clock" + n);
            *counts[i] = text("Count" + n);
        }
        GameObject* finish = s.createObject("Finish");
        finish->setTag("EndPoint");
        finish->transform().setPosition({0, 0, 50});
        auto* line = finish->addComponent<BoxCollider>();
        line->isTrigger = true;
        // One metre deep around z 50, the trigger spans z 49.5 to 50.5: a body put at z 50 is
        // inside it, and one at z 40 is clear.
        line->size = {10, 4, 1};
        GameObject* mine = s.createObject("Mine");
        mine->setTag("landmine");
        // Well to the side of the finish, so a body set on the mine cannot touch the finish
        // trigger as well.
        mine->transform().setPosition({20, 0, 0});
        auto* trigger = mine->addComponent<BoxCollider>();
        trigger->isTrigger = true;
        mine->addComponent<landmines>()->script = o;
    }
    /// A moving body tagged `tag`, far from everything.
    GameObject* mover(const std::string& tag) {
        GameObject* m = engine.activeScene().createObject("Mover" + tag);
        m->setTag(tag);
        // Starting outside both triggers makes a later jump onto one count as entering it.
        m->transform().setPosition({-40, 0, -40});
        auto* rb = m->addComponent<Rigidbody>();
        // Kinematic, so gravity and contacts leave it where the test puts it.
        rb->isKinematic = true;
        m->addComponent<BoxCollider>();
        return m;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine.runFrame(kDt);
        }
    }
    // Rounds to the nearest frame, because the division can land just under a whole number and a
    // plain cast would lose a frame: 4.1 s is 246 frames.
    void seconds(float s) { frames(static_cast<int>(std::lround(s / kDt))); }
    // An active object under an inactive parent counts as off, and so does a name that is not in
    // the scene.
    bool on(const std::string& name) {
        GameObject* o = engine.find(name, true);
        return o && o->activeInHierarchy();
    }
    // Gives one digit per colour, in order: "0010" means that only the third object of that kind
    // is showing.
    std::string shownOf(const char* prefix) {
        std::string out;
        for (int i = 1; i <= 4; ++i) {
            out += on(prefix + std::to_string(i)) ? '1' : '0';
        }
        return out;
    }
    Store& prefs() { return engine.store(); }

    // Must stay above engine, which is a reference into it: members are initialised in the order
    // they are declared.
    fg::testing::TestGame game;
    Engine& engine = game.engine;
    GamePlay* g = nullptr;
};

TEST_F(Session, TheChosenColourPicksItsBicycleControlsAndHud) {
    struct Case {
        int cycle;
        const char* shown;
    };
    // 0 and 5 lie just outside the colours 1 to 4 and must show nothing, not fall back to a
    // colour.
    for (Case c :
         {Case{1, "1000"}, Case{3, "0010"}, Case{4, "0001"}, Case{0, "0000"}, Case{5, "0000"}}) {
        start(c.cycle);
        EXPECT_EQ(shownOf("Cycle"), c.shown) << "cycle " << c.cycle;
        EXPECT_EQ(shownOf("Canvas"), c.shown) << "cycle " << c.cycle;
        EXPECT_EQ(shownOf("HUD"), "0000") << "no HUD during the countdown";
        EXPECT_EQ(shownOf("Win") + shownOf("Lose") + shownOf("Time"), "000000000000");
        // Just past the countdown, which is when the chosen HUD may appear.
        seconds(4.1f);
        EXPECT_EQ(shownOf("HUD"), c.shown) << "cycle " << c.cycle;
    }
}

TEST_F(Session, TheCountdownShowsWholeSecondsThenGoAndTheClockStartsBelowZero) {
    start(2);
    Text* count = g->textOneT2.get();
    EXPECT_EQ(count->text, "4");
    // The frame run by start() has already taken a little off the count, so the text shows a
    // rounded figure, not an exact one.
    seconds(1.0f);
    EXPECT_EQ(count->text, "3");
    // About 0.8 s of the countdown is left here, which would round to 1, yet the text must already
    // say GO.
    seconds(2.2f);
    EXPECT_EQ(count->text, "GO");
    EXPECT_FLOAT_EQ(g->timer, 200) << "the clock waits for the end of the countdown";
    // Steps singly to stop on the very frame the countdown drops below zero, so the clock can have
    // lost no more than a frame or so.
    while (g->timer2 >= 0) {
        frames(1);
    }
    EXPECT_LT(g->timer, 200);
    EXPECT_GT(g->timer, 200 - 2 * kDt);
    EXPECT_FALSE(count->gameObject()->activeSelf());
    EXPECT_EQ(g->textOneT1->text, "") << "another colour's text is left alone";
}

TEST_F(Session, ClockFiguresRoundHalvesToEvenAndNeverShowMinusZero) {
    struct Case {
        float seconds;
        const char* shown;
    };
    // 2.5 is the case that tells the rules apart: half to even gives 2, half away from zero would
    // give 3, while 3.5 gives 4 either way. -0.2 rounds to negative zero, which must still print
    // as "0".
    for (Case c : {Case{200, "200"}, Case{199.98f, "200"}, Case{3.5f, "4"}, Case{2.5f, "2"},
                   Case{2.49f, "2"}, Case{0.4f, "0"}, Case{-0.2f, "0"}}) {
        EXPECT_EQ(GamePlay::wholeSeconds(c.seconds), c.shown) << c.seconds;
    }
}

TEST_F(Session, TheCompletePanelAfterAnOpponentsFinishOnlyHidesHudsAndThePanel) {
    start(1);
    // Waits until the HUD is up; otherwise finding it hidden below would prove nothing.
    seconds(4.1f);
    // 100 is the mark an opponent's finish leaves in the store, set by hand here so that no rival
    // is needed.
    prefs().setInt("alreadyFailed", 100);
    g->GameComplete->setActive(true);
    g->GameCompletePanel();
    EXPECT_FALSE(on("GameComplete"));
    EXPECT_EQ(shownOf("HUD"), "0000");
    EXPECT_EQ(shownOf("Canvas"), "1000") << "the controls stay";
    EXPECT_FALSE(g->failedTime);
    EXPECT_EQ(prefs().getInt("alreadyCompleted"), 0);
}

TEST_F(Session, TimeUpShowsItsBannerThenThePanelOnceAndNotAfterAWin) {
    start(3);
    // The second call comes while the banner is still up and must change nothing.
    g->TimesUp();
    g->TimesUp();
    EXPECT_EQ(shownOf("Time"), "0010");
    EXPECT_EQ(shownOf("Canvas"), "0000");
    // The panel replaces the banner after a delay of about two seconds; 2.1 s leaves a few frames
    // to spare.
    seconds(2.1f);
    EXPECT_TRUE(on("TimeupFail"));
    EXPECT_EQ(shownOf("Time"), "0000");
    g->TimesUp();
    frames(1);
    EXPECT_EQ(shownOf("Time"), "0000") << "a third call after the panel changes nothing";
    // Also checks that the late call did not schedule the panel a second time.
    EXPECT_FALSE(g->isInvoking("showTimeupPanel"));

    start(3);
    // With the win already stored, running out of time must bring up neither banner nor panel.
    prefs().setInt("alreadyCompleted", 100);
    g->TimesUp();
    seconds(2.1f);
    EXPECT_FALSE(on("TimeupFail"));
    EXPECT_EQ(shownOf("Time"), "0000");
}

TEST_F(Session, TheAlarmChimesAt20_40_50_70_80And100Seconds) {
    start(1);
    const AudioClip* click = Bgsoundscript::Instance(engine)->impact;
    std::vector<float> at;
    // 6060 frames make 101 s, just enough to include the last chime at 100 s.
    for (int f = 0; f < 101 * 60; ++f) {
        frames(1);
        // Asking from the current frame onwards picks up each chime in the frame it starts.
        for (const auto& r : engine.audio().playedSince(engine.time().frameCount)) {
            if (r.clip == click) {
                // Times count from the loading of the level, so the countdown is included in them.
                at.push_back(engine.time().timeSinceLevelLoad);
            }
        }
    }
    // The exact count catches a stray chime, say at 30 or 60 s, and stopping here keeps the loop
    // below from reading past the end.
    ASSERT_EQ(at.size(), 6u);
    const float want[] = {20, 40, 50, 70, 80, 100};
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_NEAR(at[i], want[i], 0.05f);
    }
}

TEST_F(Session, ALandmineLosesTheRaceForTagsHoldingPlayerOnly) {
    struct Case {
        const char* tag;
        bool loses;
    };
    // "PlayerBike" shows that the tag need only contain "Player", and "player" shows that capitals
    // matter.
    for (Case c : {Case{"Player", true}, Case{"PlayerBike", true}, Case{"player", false},
                   Case{"Opponent1", false}}) {
        start(1);
        GameObject* m = mover(c.tag);
        // Lets the body exist away from the mine for two frames before it is moved onto it.
        frames(2);
        m->transform().setPosition({20, 0, 0});
        frames(3);
        EXPECT_EQ(on("GameFailed"), c.loses) << c.tag;
        EXPECT_EQ(g->failedTime, c.loses) << c.tag;
    }
}

TEST_F(Session, AnOpponentOnlyTakesTheRaceWhenItArrivesFirst) {
    for (bool playerFirst : {false, true}) {
        start(1);
        // The first pass ends with alreadyFailed at 100, so both marks are cleared to give each
        // pass the same start.
        prefs().setInt("alreadyFailed", 0);
        prefs().setInt("alreadyCompleted", 0);
        if (playerFirst) {
            prefs().setInt("alreadyCompleted", 100);
        }
        GameObject* rival = mover("Opponent1");
        rival->addComponent<OpponentsScript>();
        frames(2);
        rival->transform().setPosition({0, 0, 50});
        frames(3);
        // A stored win must keep the rival's later arrival from being recorded as a loss.
        EXPECT_EQ(prefs().getInt("alreadyFailed"), playerFirst ? 0 : 100);
    }
}

TEST_F(Session, ThePlayerCountsTheFinishOnce) {
    registerSharedStatics();
    GuiManagersShared::lvlNumber = 2;
    start(1);
    prefs().setInt("Completedscore", 0);
    GameObject* bike = mover("Player");
    bike->addComponent<Player>()->script = g->gameObject();
    frames(2);
    // Each pass goes into the trigger and back out to z 40, so the second is a true new entry and
    // not a longer stay.
    for (int pass = 0; pass < 2; ++pass) {
        bike->transform().setPosition({0, 0, 50});
        frames(3);
        bike->transform().setPosition({0, 0, 40});
        frames(3);
    }
    // Waits before reading, so that a count made with a delay would show as well.
    seconds(1.2f);
    EXPECT_EQ(prefs().getInt("levels"), 2);
    EXPECT_EQ(prefs().getInt("Completedscore"), 2) << "riding through the finish twice";
}

// --- the showcase ------------------------------------------------------------------------

TEST(GUIManagerTest, TheShowcaseShowsOneBicycleAndWrapsBothWays) {
    Engine e;
    e.log().setQuiet(true);
    GUIManager* m = nullptr;
    // The builder runs inside loadScene, so m is captured by reference and is set only after that
    // call.
    e.addScene("Menu", [&m](Scene& s) {
        m = s.createObject("Showcase")->addComponent<GUIManager>();
        for (int i = 0; i < 4; ++i) {
            // All four bicycles start active, so "1000" below means the showcase hid the other
            // three.
            m->bikes.push_back(s.createObject("Bike" + std::to_string(i)));
        }
    });
    e.loadScene(0);
    e.runFrame(kDt);
    auto shown = [&] {
        std::string out;
        for (const auto& b : m->bikes) {
            out += b->activeSelf() ? '1' : '0';
        }
        return out;
    };
    EXPECT_EQ(shown(), "1000");
    // Queues a full press and release, then runs two frames so that it is dealt with before the
    // next one.
    auto press = [&](const char* key) {
        e.input().queueKeyDown(key);
        e.input().queueKeyUp(key);
        e.runFrame(kDt);
        e.runFrame(kDt);
    };
    // Left from the first wraps to the last; the two rights then wrap back to the first and go on
    // to the second.
    press("left");
    EXPECT_EQ(shown(), "0001");
    press("right");
    press("right");
    EXPECT_EQ(shown(), "0100");
    m->SetBike(7);
    EXPECT_EQ(shown(), "0000") << "a number out of range shows none";
}

// --- the bicycle -------------------------------------------------------------------------

/// A bicycle on a capsule on wide ground that climbs `slope` (rise per metre) along +Z.
class Bicycle : public ::testing::Test {
protected:
    // Must be called first in each test, since rider is null until the scene is built.
    void ride(float slope) {
        engine.log().setQuiet(true);
        engine.addScene("Ride", [this, slope](Scene& s) {
            GameObject* ground = s.createObject("Ground");
            auto mesh = std::make_shared<MeshData>(MeshData::plane(400, 400, 4, 4));
            for (Vec3& p : mesh->positions) {
                // A straight tilt keeps the ground flat, so a coarse grid is exact: with a slope
                // of 0.08 the ground is 8 m up at z 100.
                p.y = p.z * slope;
            }
            ground->addComponent<MeshCollider>()->mesh = mesh;
            GameObject* bike = s.createObject("Bike");
            bike->transform().setPosition({0, 0.1f, 0});
            auto* cc = bike->addComponent<CharacterController>();
            cc->radius = 0.35f;
            cc->height = 1.7f;
            // Half the height is 0.85, so a centre at 0.86 puts the capsule's foot 0.01 above the
            // object's origin.
            cc->center = {0, 0.86f, 0};
            cc->slopeLimit = 50;
            rider = bike->addComponent<BicycleRider>();
            // The model is a child of the capsule's object, so it can lean and pitch while the
            // capsule stays upright.
            rider->model = s.createObject("Model", bike);
            for (const char* name : {"Pedal", "Brake", "Left", "Right"}) {
                auto* p = s.createObject(name)->addComponent<PedalButton>();
                (name[0] == 'P'   ? rider->pedal
                 : name[0] == 'B' ? rider->brake
                 : name[0] == 'L' ? rider->left
                                  : rider->right) = p;
            }
        });
        engine.loadScene(0);
        frames(2);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine.runFrame(kDt);
        }
    }
    void seconds(float s) { frames(static_cast<int>(std::lround(s / kDt))); }
    Vec3 up() { return rider->model->transform().up(); }
    Vec3 where() { return rider->transform().position(); }

    fg::testing::TestGame game;
    Engine& engine = game.engine;
    BicycleRider* rider = nullptr;
};

TEST_F(Bicycle, PedallingBuildsSpeedToItsTopBrakingStopsIt) {
    ride(0);
    rider->pedal->pressing = true;
    seconds(2);
    const float early = rider->speed;
    seconds(10);
    EXPECT_GT(early, 4);
    EXPECT_GT(rider->speed, 9);
    EXPECT_LT(rider->speed, 11);
    EXPECT_GT(where().z, 80) << "it rides along its heading";
    EXPECT_NEAR(where().x, 0, 0.01f);
    EXPECT_NEAR(std::fabs(rider->lean), 0, 0.1f);
    rider->pedal->pressing = false;
    seconds(3);
    EXPECT_GT(rider->speed, 7) << "a bicycle coasts";
    rider->brake->pressing = true;
    seconds(2.5f);
    // Compares with exactly zero: braking has to end in a full stop, not in a speed that merely
    // fades.
    EXPECT_EQ(rider->speed, 0);
    const Vec3 stopped = where();
    // The brake is still held here, so braking at a standstill must not drive the bicycle
    // backwards.
    seconds(1);
    EXPECT_NEAR(distance(where(), stopped), 0, 0.01f) << "it does not roll backwards";
    EXPECT_NEAR(up().y, 1, 1e-3f);
}

TEST_F(Bicycle, ItLeansIntoTheTurnAndComesUpAgain) {
    ride(0);
    rider->pedal->pressing = true;
    seconds(5);
    const float yaw0 = rider->transform().eulerAngles().y;
    rider->right->pressing = true;
    seconds(2);
    // The signed shortest turn, positive to the right, stays correct even if the heading passes
    // 360 degrees.
    const float turned = deltaAngle(yaw0, rider->transform().eulerAngles().y);
    EXPECT_GT(turned, 20) << "right turns to the right";
    EXPECT_GT(rider->lean, 10);
    EXPECT_LE(rider->lean, rider->maxLean);
    // 0.15 is the sine of about 8.6 degrees, so the drawn frame must really lean and not just the
    // lean figure.
    EXPECT_GT(dot(up(), rider->transform().right()), 0.15f)
        << "the frame leans to the right, into the turn";
    // The upward part of the tilted axis is the cosine of the tilt, so this holds the model to
    // maxLean.
    EXPECT_GT(up().y, std::cos(rider->maxLean * kDeg2Rad) - 1e-3f) << "and never falls over";
    EXPECT_NEAR(rider->transform().up().y, 1, 1e-4f) << "the capsule stays upright";
    rider->right->pressing = false;
    rider->left->pressing = true;
    seconds(2);
    EXPECT_LT(rider->lean, -10) << "a left turn leans left";
    rider->left->pressing = false;
    seconds(2);
    EXPECT_NEAR(rider->lean, 0, 1);
}

TEST_F(Bicycle, AClimbSlowsItAndTheNoseComesUp) {
    ride(0.08f);
    rider->pedal->pressing = true;
    seconds(12);
    // The same pedalling on flat ground reaches 9 to 11.
    EXPECT_LT(rider->speed, 7) << "8 percent is hard work";
    EXPECT_GT(rider->speed, 3);
    // The angle of a slope of 0.08 is about 4.6 degrees, and nose up is positive.
    EXPECT_NEAR(rider->pitch, std::atan(0.08f) * kRad2Deg, 1);
    // A height of 3 m on this slope means at least 37.5 m ridden.
    EXPECT_GT(where().y, 3) << "it climbs the ground";
    rider->pedal->pressing = false;
    seconds(8);
    EXPECT_EQ(rider->speed, 0) << "without pedalling it stops on the hill";
}

}  // namespace
