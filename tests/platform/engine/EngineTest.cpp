// The frame order and time rules of the engine, checked with a probe component that writes
// every callback it gets into a shared journal.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/engine/Engine.h"

using namespace fg;

namespace {

// Builds small scenes, steps an Engine by hand with chosen frame times, and compares counters,
// frame numbers and journal entries with what each rule predicts. A scene is registered as a
// builder, loadScene asks for it, and its objects exist once the next runFrame has loaded it, so
// tests run a frame before they look anything up. The journal is a single static vector that
// outlives each engine, so the fixture empties it before each test, and several tests empty it
// again just before the frame they measure. Tests that loop over cases make a new Engine per case,
// so that clock and frame count start over.
std::vector<std::string>& journal() {
    static std::vector<std::string> j;
    return j;
}

class Probe : public Component {
    FG_COMPONENT(Probe)
public:
    std::string label = "p";
    int updates = 0;
    int fixedUpdates = 0;
    int timedCalls = 0;
    // Frame count at the moment the timed call ran; tests subtract the count at the time of issue
    // to get the delay in frames.
    uint64_t timedFrame = 0;
    uint64_t routineFrame = 0;
    int waits = 0;
    bool routineDone = false;

    void note(const std::string& what) { journal().push_back(label + "." + what); }
    void awake() override { note("awake"); }
    void onEnable() override { note("enable"); }
    void start() override { note("start"); }
    void update() override {
        ++updates;
        note("update");
    }
    void fixedUpdate() override {
        ++fixedUpdates;
        note("fixed");
    }
    void lateUpdate() override { note("late"); }
    void onDisable() override { note("disable"); }
    void onDestroy() override { note("destroy"); }

    void ping() {
        ++timedCalls;
        timedFrame = engine().time().frameCount;
        note("timed");
    }
    // Adds to the counter that ping also raises, so one ping followed by add(3) leaves 4.
    void add(int n) { timedCalls += n; }

    // Each wait resumes one frame later, so a routine started on frame s ends on frame s + n. The
    // waits counter shows how far a routine got when it was stopped midway. The body uses the
    // probe's members after each wait, so the probe must still be alive whenever it resumes.
    Routine waitFrames(int n) {
        for (int i = 0; i < n; ++i) {
            co_await nextFrame();
            ++waits;
        }
        routineFrame = engine().time().frameCount;
        routineDone = true;
        note("routine");
    }
    Routine waitSecondsThenNote(double s) {
        co_await waitSeconds(s);
        routineFrame = engine().time().frameCount;
        routineDone = true;
    }
};

// The strings registered here are the names that invoke and the class table look up. They are
// case-sensitive and need not match the C++ names, though here they do.
FG_REFLECT(Probe, b) {
    b.field("label", &Probe::label);
    b.field("updates", &Probe::updates);
    b.op("ping", &Probe::ping);
    b.op("add", &Probe::add);
}

/// Destroys a target (and optionally itself) during its update.
class Destroyer : public Component {
    FG_COMPONENT(Destroyer)
public:
    std::vector<Ref<GameObject>> targets;
    bool destroySelf = false;
    bool armed = false;
    void update() override {
        // Idle until a test arms it, which lets the whole scene load and start in an ordinary
        // frame first.
        if (!armed) {
            return;
        }
        for (auto& t : targets) {
            engine().destroy(t.get());
        }
        targets.clear();
        if (destroySelf) {
            // Destroying the object whose update is still running works because destroy only marks
            // it; the memory goes at the end of the frame.
            engine().destroy(gameObject());
        }
    }
};
FG_REFLECT(Destroyer, b) {
    b.field("targets", &Destroyer::targets);
}

/// A singleton of the game in the way its facades are: the first registers itself with its
/// world and survives loads, a later copy destroys itself.
class Single : public Component {
    FG_COMPONENT(Single)
public:
    void awake() override {
        Single* first = world().singleton<Single>();
        // A later copy leaves before setSingleton, so it never replaces the registered instance.
        // The pointer comparison lets the registered instance itself pass.
        if (first && first != this) {
            engine().destroy(gameObject());
            return;
        }
        world().setSingleton(this);
        engine().dontDestroyOnLoad(gameObject());
    }
};
FG_REFLECT(Single, b) {
    (void)b;
}

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        journal().clear();
        // Quiet does not stop the log from recording: tests below still search it with contains().
        engine.log().setQuiet(true);
    }
    /// Adds a scene holding one probe object per label.
    void addProbeScene(const std::string& name, std::vector<std::string> labels) {
        // The labels are captured by value because the builder runs when the scene is loaded, long
        // after this function has returned.
        engine.addScene(name, [labels](Scene& s) {
            for (const auto& l : labels) {
                GameObject* o = s.createObject(l);
                o->addComponent<Probe>()->label = l;
            }
        });
    }
    Probe* probe(const std::string& name) {
        // Searches inactive objects too, so tests can reach a probe they have switched off. Gives
        // null when the object is missing.
        GameObject* o = engine.find(name, true);
        return o ? o->getComponent<Probe>() : nullptr;
    }
    void frames(int n, float dt = 1.0f / 60) {
        for (int i = 0; i < n; ++i) {
            engine.runFrame(dt);
        }
    }
    // The test framework constructs the fixture anew for each test, so scenes, clock and pending
    // calls do not carry over. Build indices follow the order of addScene, starting at 0.
    Engine engine;
};

TEST_F(EngineTest, FirstFrameRunsCallbacksInFrameOrder) {
    addProbeScene("A", {"p"});
    engine.loadScene(0);
    // The load, awake, enable and start all fall within this one frame, ahead of its fixed step.
    engine.runFrame(0.02f);  // exactly one fixed step
    std::vector<std::string> expected = {"p.awake", "p.enable", "p.start",
                                         "p.fixed", "p.update", "p.late"};
    EXPECT_EQ(journal(), expected);
}

TEST_F(EngineTest, TimedCallAndRoutineRunBetweenUpdateAndLateUpdate) {
    addProbeScene("A", {"p"});
    engine.loadScene(0);
    frames(1);
    Probe* p = probe("p");
    p->invoke("ping", 0);
    p->startRoutine(p->waitFrames(1));
    journal().clear();
    // The first frame left 0.0167 s toward the next 0.02 s step; 0.001 more makes 0.0177, still
    // short of one.
    engine.runFrame(0.001f);  // no fixed step this frame
    std::vector<std::string> expected = {"p.update", "p.timed", "p.routine", "p.late"};
    EXPECT_EQ(journal(), expected);
}

TEST_F(EngineTest, ZeroSecondTimedCallRunsOnTheNextFrameNotThisOne) {
    addProbeScene("A", {"p"});
    engine.loadScene(0);
    frames(1);
    Probe* p = probe("p");
    // Taken between frames, so this is the number of the frame that has just finished and the call
    // is due on the one after it.
    uint64_t issued = engine.time().frameCount;
    p->invoke("ping", 0);
    EXPECT_EQ(p->timedCalls, 0);
    frames(1);
    EXPECT_EQ(p->timedCalls, 1);
    EXPECT_EQ(p->timedFrame, issued + 1);
    frames(3);
    EXPECT_EQ(p->timedCalls, 1) << "a one-shot call runs once";
}

TEST_F(EngineTest, RoutineWaitingNFramesActsNFramesAfterItStartedWhateverTheFrameTime) {
    struct Case {
        int waits;
        float dt;
    };
    // The same 26 waits are tried with short, long and over-long frames: the end must be started +
    // 26 each time, since these waits count frames and not seconds.
    for (Case c : {Case{26, 1.0f / 60}, Case{26, 1.0f / 15}, Case{26, 0.5f}, Case{1, 0.001f},
                   Case{81, 1.0f / 30}}) {
        Engine e;
        e.log().setQuiet(true);
        e.addScene("A", [](Scene& s) { s.createObject("p")->addComponent<Probe>(); });
        e.loadScene(0);
        e.runFrame(c.dt);
        Probe* p = e.find("p")->getComponent<Probe>();
        uint64_t started = e.time().frameCount;
        p->startRoutine(p->waitFrames(c.waits));
        // The five spare frames let a late routine finish and be reported with its wrong frame
        // number, while the bound keeps a stuck one from looping forever.
        for (int i = 0; i < c.waits + 5 && !p->routineDone; ++i) {
            e.runFrame(c.dt);
        }
        EXPECT_TRUE(p->routineDone) << c.waits << " waits at dt " << c.dt;
        EXPECT_EQ(p->routineFrame, started + static_cast<uint64_t>(c.waits))
            << c.waits << " waits at dt " << c.dt;
    }
}

TEST_F(EngineTest, TimedCallsCountScaledGameTime) {
    struct Case {
        float scale;
        float delay;
        int framesAt60;  // frame on which the call must have run; 0 = never within 600
    };
    // The expected frame is delay / scale * 60: 1 / 0.5 * 60 = 120 and 1 / 2 * 60 = 30. At scale
    // 0.0001 the 600 frames add up to about 0.001 s of game time, far short of 1 s, and at scale 0
    // the game clock stands still.
    for (Case c : {Case{1.0f, 1.0f, 60}, Case{0.5f, 1.0f, 120}, Case{2.0f, 1.0f, 30},
                   Case{0.0001f, 1.0f, 0}, Case{0.0f, 0.5f, 0}}) {
        Engine e;
        e.log().setQuiet(true);
        e.addScene("A", [](Scene& s) { s.createObject("p")->addComponent<Probe>(); });
        e.loadScene(0);
        e.runFrame(1.0f / 60);
        e.setTimeScale(c.scale);
        Probe* p = e.find("p")->getComponent<Probe>();
        uint64_t issued = e.time().frameCount;
        p->invoke("ping", c.delay);
        for (int i = 0; i < 600 && p->timedCalls == 0; ++i) {
            e.runFrame(1.0f / 60);
        }
        if (c.framesAt60 == 0) {
            EXPECT_EQ(p->timedCalls, 0) << "scale " << c.scale;
        } else {
            // Must stop the test here on failure: had the call not run, timedFrame would still be
            // 0 and the unsigned subtraction below would wrap to a huge number.
            ASSERT_EQ(p->timedCalls, 1) << "scale " << c.scale;
            // One frame of slack, because summing 1/60 in floating point can reach the delay a
            // frame early or late.
            EXPECT_NEAR(static_cast<double>(p->timedFrame - issued), c.framesAt60, 1)
                << "scale " << c.scale;
        }
    }
}

TEST_F(EngineTest, FrameTimeIsCappedAtAThirdOfASecond) {
    addProbeScene("A", {"p"});
    engine.loadScene(0);
    engine.runFrame(5.0f);
    EXPECT_FLOAT_EQ(engine.time().deltaTime, 1.0f / 3.0f);
    engine.setTimeScale(0.5f);
    engine.runFrame(5.0f);
    // The cap comes before the scale: 5 s is cut to 1/3 and then halved to 1/6. Scaling first
    // would give 2.5 s, cut to 1/3.
    EXPECT_FLOAT_EQ(engine.time().deltaTime, 1.0f / 6.0f);
}

TEST_F(EngineTest, FixedStepsFollowScaledTime) {
    addProbeScene("A", {"p"});
    engine.loadScene(0);
    frames(60);  // one second at 1/60
    Probe* p = probe("p");
    // Sixty frames of 1/60 s make 1 s, and 1 / 0.02 is 50 steps. The frame that loads the scene
    // counts toward them.
    EXPECT_EQ(p->fixedUpdates, 50);
    engine.setTimeScale(0);
    frames(60);
    EXPECT_EQ(p->fixedUpdates, 50) << "time scale 0 stops physics";
}

TEST_F(EngineTest, TimedCallSurvivesDeactivationButNotDestruction) {
    addProbeScene("A", {"a", "b"});
    engine.loadScene(0);
    frames(1);
    Probe* a = probe("a");
    Probe* b = probe("b");
    a->invoke("ping", 0.1f);
    b->invoke("ping", 0.1f);
    a->gameObject()->setActive(false);
    // From here on b must not be dereferenced, as its memory is freed at the end of the next
    // frame. The check below therefore goes through find.
    engine.destroy(b->gameObject());
    // The 0.1 s delay is about 6 frames, so 30 leave ample room for the call to come due.
    frames(30);
    EXPECT_EQ(a->timedCalls, 1) << "deactivated objects keep their timed calls";
    EXPECT_EQ(engine.find("b", true), nullptr);
}

TEST_F(EngineTest, RoutineStopsWhenItsObjectIsDeactivatedAndDoesNotResume) {
    addProbeScene("A", {"p"});
    engine.loadScene(0);
    frames(1);
    Probe* p = probe("p");
    p->startRoutine(p->waitFrames(10));
    frames(3);
    p->gameObject()->setActive(false);
    frames(3);
    p->gameObject()->setActive(true);
    // Seven waits were left when the object was switched off, so 20 active frames would have
    // finished a routine that resumed. The count staying at 3 shows that it did not.
    frames(20);
    EXPECT_EQ(p->waits, 3);
    EXPECT_FALSE(p->routineDone);
    // The stopped routine is dropped from the scheduler rather than kept there suspended.
    EXPECT_EQ(engine.scheduler().pendingRoutineCount(), 0u);
}

TEST_F(EngineTest, RoutineOnInactiveObjectDoesNotStart) {
    addProbeScene("A", {"p"});
    engine.loadScene(0);
    frames(1);
    Probe* p = probe("p");
    p->gameObject()->setActive(false);
    // Had it started, its single wait would be over well within the three frames below.
    p->startRoutine(p->waitFrames(1));
    frames(3);
    EXPECT_FALSE(p->routineDone);
}

TEST_F(EngineTest, SecondsWaitCountsGameTime) {
    addProbeScene("A", {"p"});
    engine.loadScene(0);
    frames(1);
    Probe* p = probe("p");
    uint64_t start = engine.time().frameCount;
    p->startRoutine(p->waitSecondsThenNote(0.5));
    frames(40);
    ASSERT_TRUE(p->routineDone);
    // 0.5 s at 60 frames a second is 30 frames, with one frame of slack for rounding.
    EXPECT_NEAR(static_cast<double>(p->routineFrame - start), 30, 1);
}

TEST_F(EngineTest, DestroyingObjectsDuringUpdateIsSafe) {
    engine.addScene("A", [](Scene& s) {
        // Creation order sets the update order and the test depends on it: victim and its child
        // come before the killer, late comes after.
        GameObject* victim = s.createObject("victim");
        victim->addComponent<Probe>()->label = "victim";
        s.createObject("child", victim)->addComponent<Probe>()->label = "child";
        GameObject* killer = s.createObject("killer");
        auto* d = killer->addComponent<Destroyer>();
        d->targets.push_back(victim);
        d->destroySelf = true;
        GameObject* late = s.createObject("late");
        late->addComponent<Probe>()->label = "late";
        d->targets.push_back(late);
    });
    engine.loadScene(0);
    frames(1);
    engine.find("killer")->getComponent<Destroyer>()->armed = true;
    // References are taken before the destruction because they can be asked about an object that
    // is gone, which a plain pointer cannot.
    Ref<Probe> victim = engine.find("victim")->getComponent<Probe>();
    Ref<Probe> late = engine.find("late")->getComponent<Probe>();
    size_t before = engine.liveObjects();
    journal().clear();
    engine.runFrame(0.001f);
    // "victim" updated before the killer ran; "late" comes after it in creation order and
    // must not be updated once destroyed.
    EXPECT_NE(std::find(journal().begin(), journal().end(), "victim.update"), journal().end());
    EXPECT_EQ(std::find(journal().begin(), journal().end(), "late.update"), journal().end());
    // The child was never listed as a target; it is destroyed along with its parent.
    EXPECT_NE(std::find(journal().begin(), journal().end(), "child.destroy"), journal().end());
    EXPECT_FALSE(victim);
    EXPECT_EQ(victim.raw(), nullptr) << "memory freed at the end of the frame";
    EXPECT_FALSE(late);
    EXPECT_EQ(engine.find("killer"), nullptr);
    EXPECT_LT(engine.liveObjects(), before);
    // Further frames must run without touching the objects just freed.
    frames(2);
}

TEST_F(EngineTest, DestroyedObjectIsInvisibleAtOnceAndFreedAtEndOfFrame) {
    addProbeScene("A", {"p"});
    engine.loadScene(0);
    frames(1);
    Ref<GameObject> ref = engine.find("p");
    // Called between frames, so the object is marked now and stays in memory until the next
    // runFrame ends.
    engine.destroy(ref.get());
    EXPECT_FALSE(ref) << "marked objects read as gone";
    EXPECT_NE(ref.raw(), nullptr) << "but their memory lives until the frame ends";
    EXPECT_EQ(engine.find("p"), nullptr);
    frames(1);
    EXPECT_EQ(ref.raw(), nullptr);
}

TEST_F(EngineTest, SynchronousLoadTakesEffectOnTheNextFrame) {
    addProbeScene("A", {"a"});
    addProbeScene("B", {"b"});
    engine.loadScene(0);
    frames(2);
    engine.loadScene("B");
    // loadScene only files a request; the old scene remains active and searchable until the next
    // frame begins.
    EXPECT_EQ(engine.activeScene().name(), "A");
    frames(1);
    EXPECT_EQ(engine.activeScene().name(), "B");
    EXPECT_EQ(engine.activeScene().buildIndex(), 1);
    EXPECT_EQ(engine.find("a", true), nullptr);
    auto has = [](const std::string& s) {
        return std::find(journal().begin(), journal().end(), s) != journal().end();
    };
    EXPECT_TRUE(has("a.disable"));
    EXPECT_TRUE(has("a.destroy"));
    // One frame has run since the request, so the old scene's teardown and the new one's start
    // share that frame.
    EXPECT_TRUE(has("b.start"));
}

TEST_F(EngineTest, AsynchronousLoadFinishesLaterAndReportsProgress) {
    addProbeScene("A", {"a"});
    addProbeScene("B", {"b"});
    engine.loadScene(0);
    frames(1);
    auto op = engine.loadSceneAsync("B");
    frames(1);
    EXPECT_EQ(engine.activeScene().name(), "A") << "the old scene stays while loading";
    EXPECT_GT(op->progress, 0.0f);
    EXPECT_FALSE(op->isDone);
    // Starts at 1 for the frame already run above. The limit of 20 ends the loop if the load never
    // completes, and the checks after it then fail.
    int n = 1;
    while (engine.activeScene().name() != "B" && n < 20) {
        frames(1);
        ++n;
    }
    EXPECT_GE(n, 2);
    EXPECT_EQ(engine.activeScene().name(), "B");
    EXPECT_TRUE(op->isDone);
    EXPECT_FLOAT_EQ(op->progress, 1.0f);
}

TEST_F(EngineTest, UnknownSceneIsLoggedNotLoaded) {
    addProbeScene("A", {"a"});
    engine.loadScene(0);
    frames(1);
    engine.loadScene("Nowhere");
    // Covers the lookup by index as well: one scene is registered, so 0 is the sole valid index.
    engine.loadScene(7);
    frames(2);
    EXPECT_EQ(engine.activeScene().name(), "A");
    EXPECT_TRUE(engine.log().contains("Nowhere"));
    EXPECT_TRUE(engine.log().contains("build index 7"));
}

TEST_F(EngineTest, PersistentObjectsSurviveLoadsAndSecondSingletonDestroysItself) {
    auto withSingle = [](Scene& s) {
        GameObject* o = s.createObject("single");
        o->addComponent<Single>();
        o->addComponent<Probe>()->label = "single";
        s.createObject("child", o);
    };
    engine.addScene("A", withSingle);
    engine.addScene("B", withSingle);
    engine.loadScene(0);
    frames(1);
    // Held as a reference so that the check after the second load can tell whether the object
    // survived, not merely whether the pointer is unchanged.
    Ref<Single> first = engine.singleton<Single>();
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->gameObject()->persistent());
    engine.loadScene(1);
    // The first of these frames loads scene B, where the copy's awake finds the registered
    // instance and destroys its own object.
    frames(2);
    EXPECT_EQ(engine.singleton<Single>(), first.get());
    EXPECT_TRUE(first);
    auto singles = engine.findObjectsOfType<Single>(true);
    EXPECT_EQ(singles.size(), 1u) << "the copy in scene B removed itself";
    EXPECT_NE(engine.find("single/child"), nullptr) << "children travel with their root";
    // The survivor has updated once in scene A and twice since, 3 in all. A probe that came with
    // scene B could have reached 2 at most.
    EXPECT_GT(probe("single")->updates, 2);
}

TEST_F(EngineTest, InactiveObjectsAwakeOnFirstActivationOnly) {
    engine.addScene("A", [](Scene& s) {
        GameObject* parent = s.createObject("parent");
        parent->setActive(false);
        s.createObject("kid", parent)->addComponent<Probe>()->label = "kid";
    });
    engine.loadScene(0);
    frames(2);
    EXPECT_TRUE(journal().empty());
    GameObject* parent = engine.find("parent", true);
    // Awake and enable run inside this call, before it returns; start waits for the next frame.
    parent->setActive(true);
    EXPECT_EQ(journal(), (std::vector<std::string>{"kid.awake", "kid.enable"}));
    frames(1);
    parent->setActive(false);
    // The second activation brings another enable, but awake and start belong to the first one and
    // must not be repeated.
    parent->setActive(true);
    size_t awakes = std::count(journal().begin(), journal().end(), "kid.awake");
    size_t starts = std::count(journal().begin(), journal().end(), "kid.start");
    EXPECT_EQ(awakes, 1u);
    EXPECT_EQ(starts, 1u);
    EXPECT_EQ(std::count(journal().begin(), journal().end(), "kid.disable"), 1);
}

TEST_F(EngineTest, ObjectActivatedDuringAFrameStartsOnTheNextFrame) {
    addProbeScene("A", {"p"});
    engine.loadScene(0);
    frames(1);
    GameObject* o = engine.find("p");
    o->setActive(false);
    GameObject* fresh = engine.activeScene().createObject("fresh");
    // Switched off before the probe is added, so that awake and enable wait for setActive(true)
    // below and are noted under the label set in between.
    fresh->setActive(false);
    auto* f = fresh->addComponent<Probe>();
    f->label = "fresh";
    journal().clear();
    fresh->setActive(true);
    EXPECT_EQ(journal(), (std::vector<std::string>{"fresh.awake", "fresh.enable"}));
    frames(1);
    // Started first thing in the next frame, then its fixed step (the second frame's time
    // completes one), update and late update; the deactivated probe gets nothing.
    EXPECT_EQ(journal(), (std::vector<std::string>{"fresh.awake", "fresh.enable", "fresh.start",
                                                   "fresh.fixed", "fresh.update", "fresh.late"}));
    EXPECT_EQ(f->updates, 1);
}

TEST_F(EngineTest, ChildOfInactiveParentStaysInactiveWhenItsFlagFlips) {
    engine.addScene("A", [](Scene& s) {
        GameObject* parent = s.createObject("parent");
        s.createObject("kid", parent)->addComponent<Probe>()->label = "kid";
        // The probe is already attached at this point, yet the journal stays empty: awake is held
        // back until the builder has finished.
        parent->setActive(false);
    });
    engine.loadScene(0);
    frames(1);
    GameObject* kid = engine.find("parent/kid", true);
    kid->setActive(false);
    // The kid's own flag is on again, but the parent is still off, so the kid stays inactive in
    // the hierarchy and gets no callbacks.
    kid->setActive(true);
    EXPECT_FALSE(kid->activeInHierarchy());
    EXPECT_TRUE(journal().empty());
}

TEST_F(EngineTest, FindsByNamePathTagAndType) {
    engine.addScene("A", [](Scene& s) {
        GameObject* canvas = s.createObject("Canvas");
        GameObject* panel = s.createObject("Panel", canvas);
        GameObject* button = s.createObject("Button", panel);
        button->setTag("Bus");
        GameObject* hidden = s.createObject("Hidden", canvas);
        // Carries the same tag as the button but is inactive, so a count of 1 below shows that tag
        // searches pass over inactive objects.
        hidden->setTag("Bus");
        hidden->setActive(false);
        hidden->addComponent<Probe>();
    });
    engine.loadScene(0);
    frames(1);
    EXPECT_NE(engine.find("Canvas/Panel/Button"), nullptr);
    EXPECT_EQ(engine.find("Panel/Button"), nullptr) << "paths start at a root";
    EXPECT_EQ(engine.find("Hidden"), nullptr);
    EXPECT_NE(engine.find("Hidden", true), nullptr);
    EXPECT_EQ(engine.findAllWithTag("Bus").size(), 1u);
    EXPECT_EQ(engine.findWithTag("Bus")->name(), "Button");
    EXPECT_EQ(engine.findObjectOfType<Probe>(), nullptr);
    EXPECT_NE(engine.findObjectOfType<Probe>(true), nullptr);
    GameObject* canvas = engine.find("Canvas");
    // Child indices follow creation order and include inactive children: Panel is 0, Hidden is 1,
    // and an index past the end gives null.
    EXPECT_EQ(canvas->child(1)->name(), "Hidden");
    EXPECT_EQ(canvas->child(2), nullptr);
}

TEST_F(EngineTest, RegisteredOperationsAndFieldsAreReachableByName) {
    addProbeScene("A", {"p"});
    engine.loadScene(0);
    frames(1);
    Probe* p = probe("p");
    const ClassInfo& ci = p->classInfo();
    EXPECT_EQ(ci.name(), "Probe");
    ASSERT_NE(ci.op("ping"), nullptr);
    EXPECT_TRUE(ci.op("ping")->call(*p, {}));
    Value three = 3;
    EXPECT_TRUE(ci.op("add")->call(*p, std::span<const Value>(&three, 1)));
    // One from ping plus three from add.
    EXPECT_EQ(p->timedCalls, 4);
    Value word = std::string("x");
    // A call whose argument has the wrong type, or that has one argument too many as on the next
    // line, is refused by returning false.
    EXPECT_FALSE(ci.op("add")->call(*p, std::span<const Value>(&word, 1)));
    EXPECT_FALSE(ci.op("ping")->call(*p, std::span<const Value>(&three, 1)));
    const FieldInfo* f = ci.field("label");
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->set(*p, std::string("renamed")));
    EXPECT_EQ(p->label, "renamed");
    EXPECT_EQ(std::get<int>(ci.field("updates")->get(*p)), p->updates);
    EXPECT_EQ(ci.op("missing"), nullptr);
}

TEST_F(EngineTest, InvokeOfUnknownOperationIsLogged) {
    addProbeScene("A", {"p"});
    engine.loadScene(0);
    frames(1);
    probe("p")->invoke("nothere", 0.1f);
    // Ten frames are about 0.17 s, past the 0.1 s delay, so the message is there whether the name
    // is looked up on invoke or when the call falls due.
    frames(10);
    EXPECT_TRUE(engine.log().contains("nothere"));
}

TEST_F(EngineTest, DisabledComponentGetsNoUpdateButKeepsStartForLater) {
    engine.addScene(
        "A", [](Scene& s) { s.createObject("p")->addComponent<Probe>()->setEnabled(false); });
    engine.loadScene(0);
    frames(3);
    Probe* p = probe("p");
    EXPECT_EQ(std::count(journal().begin(), journal().end(), "p.enable"), 0);
    EXPECT_EQ(p->updates, 0);
    p->setEnabled(true);
    frames(1);
    // A single frame after enabling brings both the postponed start and the first update.
    EXPECT_EQ(p->updates, 1);
    EXPECT_EQ(std::count(journal().begin(), journal().end(), "p.start"), 1);
}

}  // namespace
