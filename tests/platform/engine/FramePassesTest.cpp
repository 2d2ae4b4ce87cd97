// The frame's passes call only what runs: the components whose class overrides a callback,
// enabled on active objects, kept so as they are enabled, disabled, activated and destroyed
// in the middle of a pass, in the order a walk over every component would call them.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Input.h"
#include "platform/ui/Ui.h"

using namespace fg;

// Every allocation of this program is counted, so a test can see that a frame makes none.
namespace {
std::atomic<long> gAllocations{0};
}  // namespace

// GCC takes the free() of these replacements, once inlined where a std::function made its
// copy with new, for a mismatched pair; they are a matched pair by construction.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void* operator new(std::size_t size) {
    ++gAllocations;
    if (void* p = std::malloc(size ? size : 1)) {
        return p;
    }
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    ++gAllocations;
    return std::malloc(size ? size : 1);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void* operator new(std::size_t size, std::align_val_t align) {
    ++gAllocations;
    const auto a = static_cast<std::size_t>(align);
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) {
        return p;
    }
    throw std::bad_alloc();
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

namespace {

std::vector<std::string>& calls() {
    static std::vector<std::string> c;
    return c;
}

/// Updates and notes it; on its `trigger`-th update it acts on `target`.
class Actor : public Component {
    FG_COMPONENT(Actor)
public:
    enum class Act { None, Enable, Disable, Activate, Deactivate, Destroy, Create };
    std::string label;
    Act act = Act::None;
    int trigger = -1;
    int updates = 0;
    Ref<Component> target;
    Ref<GameObject> targetObject;

    void update() override {
        calls().push_back(label);
        if (++updates != trigger) {
            return;
        }
        switch (act) {
            case Act::Enable:
                target->setEnabled(true);
                break;
            case Act::Disable:
                target->setEnabled(false);
                break;
            case Act::Activate:
                targetObject->setActive(true);
                break;
            case Act::Deactivate:
                targetObject->setActive(false);
                break;
            case Act::Destroy:
                engine().destroy(targetObject.get());
                break;
            case Act::Create: {
                auto* fresh = gameObject()->scene().createObject("fresh")->addComponent<Actor>();
                fresh->label = "fresh";
                break;
            }
            case Act::None:
                break;
        }
    }
};
FG_REFLECT(Actor, b) {
    b.field("label", &Actor::label);
}

/// Overrides nothing the frame calls every time.
class Quiet : public Component {
    FG_COMPONENT(Quiet)
};
FG_REFLECT(Quiet, b) {
    (void)b;
}

/// Late update, fixed update and the gui pass, each noted.
class Later : public Component {
    FG_COMPONENT(Later)
public:
    std::string label;
    void lateUpdate() override { calls().push_back(label + ".late"); }
    void fixedUpdate() override { calls().push_back(label + ".fixed"); }
    void onGui() override { calls().push_back(label + ".gui"); }
};
FG_REFLECT(Later, b) {
    (void)b;
}

/// A subclass without a class table of its own: the engine cannot see what it overrides.
class LaterStill : public Quiet {
public:
    void update() override { calls().push_back("still"); }
};

/// Its update is out of sight of the class table.
class Hidden : public Component {
    FG_COMPONENT(Hidden)
private:
    void update() override { calls().push_back("hidden"); }
};
FG_REFLECT(Hidden, b) {
    (void)b;
}

class FramePassesTest : public ::testing::Test {
protected:
    void SetUp() override {
        calls().clear();
        engine.log().setQuiet(true);
    }
    /// Loads a scene of actors "a", "b", "c" (in creation order) built by `build`, runs the
    /// first frame so that they have started, and clears the record.
    void open(std::function<void(Scene&)> build) {
        engine.addScene("S", [build](Scene& s) {
            for (const char* name : {"a", "b", "c"}) {
                s.createObject(name)->addComponent<Actor>()->label = name;
            }
            build(s);
        });
        engine.loadScene(0);
        engine.runFrame(0.001f);
        calls().clear();
    }
    Actor* actor(const char* name) { return engine.find(name, true)->getComponent<Actor>(); }
    /// One frame with no fixed step; what was called, in order.
    std::vector<std::string> frame() {
        calls().clear();
        engine.runFrame(0.001f);
        return calls();
    }
    Engine engine;
};

TEST_F(FramePassesTest, OnlyClassesThatOverrideACallbackAreInItsPass) {
    open([](Scene& s) {
        for (int i = 0; i < 5; ++i) {
            s.createObject("quiet")->addComponent<Quiet>();
        }
        s.createObject("later")->addComponent<Later>()->label = "l";
        s.createObject("hidden")->addComponent<Hidden>();
        s.createObject("still")->addComponent<LaterStill>();
    });
    EXPECT_EQ(engine.liveInPass(kUpdate), 5u) << "three actors, the hidden one, the subclass";
    EXPECT_EQ(engine.liveInPass(kLateUpdate), 2u) << "Later and the subclass";
    EXPECT_EQ(engine.liveInPass(kFixedUpdate), 2u);
    EXPECT_EQ(engine.liveInPass(kGui), 2u);
    EXPECT_EQ(frame(),
              (std::vector<std::string>{"a", "b", "c", "hidden", "still", "l.late", "l.gui"}));
}

TEST_F(FramePassesTest, ChangesDuringUpdateReachExactlyTheComponentsAheadOfTheOneActing) {
    // What a walk over every component in creation order calls in the frame of the change
    // and in the next one; the target is "a" (behind the one acting, "b") or "c" (ahead).
    using Act = Actor::Act;
    struct Case {
        const char* name;
        Act act;
        const char* target;
        bool targetStartsOff;  // disabled, or its object inactive
        std::vector<std::string> thisFrame;
        std::vector<std::string> nextFrame;
    };
    for (const Case& c : {
             Case{"enable ahead", Act::Enable, "c", true, {"a", "b", "c"}, {"a", "b", "c"}},
             Case{"enable behind", Act::Enable, "a", true, {"b", "c"}, {"a", "b", "c"}},
             Case{"disable ahead", Act::Disable, "c", false, {"a", "b"}, {"a", "b"}},
             Case{"disable behind", Act::Disable, "a", false, {"a", "b", "c"}, {"b", "c"}},
             Case{"activate ahead", Act::Activate, "c", true, {"a", "b", "c"}, {"a", "b", "c"}},
             Case{"activate behind", Act::Activate, "a", true, {"b", "c"}, {"a", "b", "c"}},
             Case{"deactivate ahead", Act::Deactivate, "c", false, {"a", "b"}, {"a", "b"}},
             Case{"destroy ahead", Act::Destroy, "c", false, {"a", "b"}, {"a", "b"}},
             Case{"destroy behind", Act::Destroy, "a", false, {"a", "b", "c"}, {"b", "c"}},
             Case{"create", Act::Create, "c", false, {"a", "b", "c"}, {"a", "b", "c", "fresh"}},
         }) {
        SCOPED_TRACE(c.name);
        Engine fresh;
        fresh.log().setQuiet(true);
        fresh.addScene("S", [](Scene& s) {
            for (const char* name : {"a", "b", "c"}) {
                s.createObject(name)->addComponent<Actor>()->label = name;
            }
        });
        fresh.loadScene(0);
        fresh.runFrame(0.001f);  // all three have started
        Actor* target = fresh.find(c.target, true)->getComponent<Actor>();
        if (c.targetStartsOff) {
            if (c.act == Act::Enable) {
                target->setEnabled(false);
            } else {
                target->gameObject()->setActive(false);
            }
        }
        Actor* acting = fresh.find("b", true)->getComponent<Actor>();
        acting->act = c.act;
        acting->trigger = acting->updates + 1;
        acting->target = target;
        acting->targetObject = target->gameObject();
        calls().clear();
        fresh.runFrame(0.001f);
        EXPECT_EQ(calls(), c.thisFrame);
        calls().clear();
        fresh.runFrame(0.001f);
        EXPECT_EQ(calls(), c.nextFrame);
    }
}

TEST_F(FramePassesTest, AComponentTurnedOffAndOnAgainWithinAPassIsCalledOnce) {
    open([](Scene&) {});
    Actor* b = actor("b");
    b->act = Actor::Act::Disable;
    b->trigger = b->updates + 1;
    b->target = actor("c");
    frame();
    actor("c")->setEnabled(true);
    actor("c")->setEnabled(false);
    actor("c")->setEnabled(true);
    EXPECT_EQ(frame(), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(engine.liveInPass(kUpdate), 3u);
}

TEST_F(FramePassesTest, GuiPassCallsTheActiveSceneFirstThenThePersistentObjects) {
    engine.addScene("S", [](Scene& s) {
        s.createObject("kept")->addComponent<Later>()->label = "kept";
        s.createObject("here")->addComponent<Later>()->label = "here";
    });
    engine.loadScene(0);
    engine.runFrame(0.001f);
    EXPECT_EQ(frame(),
              (std::vector<std::string>{"kept.late", "here.late", "kept.gui", "here.gui"}));
    // Kept across loads: still first in creation order, last in the gui pass.
    engine.dontDestroyOnLoad(engine.find("kept"));
    EXPECT_EQ(frame(),
              (std::vector<std::string>{"kept.late", "here.late", "here.gui", "kept.gui"}));
}

TEST_F(FramePassesTest, ASceneLoadEmptiesThePassesOfTheOldScene) {
    open([](Scene& s) { s.createObject("later")->addComponent<Later>()->label = "l"; });
    engine.addScene("Empty", [](Scene& s) { s.createObject("nothing"); });
    engine.loadScene("Empty");
    EXPECT_TRUE(frame().empty());
    for (FrameCallback pass : {kUpdate, kLateUpdate, kFixedUpdate, kGui}) {
        EXPECT_EQ(engine.liveInPass(pass), 0u) << int(pass);
    }
}

TEST_F(FramePassesTest, InactiveObjectsCostThePassesNothing) {
    open([](Scene& s) {
        GameObject* hidden = s.createObject("hidden");
        hidden->setActive(false);
        for (int i = 0; i < 100; ++i) {
            s.createObject("kid", hidden)->addComponent<Actor>()->label = "kid";
        }
    });
    EXPECT_EQ(engine.liveInPass(kUpdate), 3u);
    EXPECT_EQ(frame(), (std::vector<std::string>{"a", "b", "c"}));
    engine.find("hidden", true)->setActive(true);
    EXPECT_EQ(engine.liveInPass(kUpdate), 103u);
    frame();  // the kids start
    EXPECT_EQ(frame().size(), 103u);
}

/// Counts its updates, late updates and gui passes, and allocates nothing doing so.
class Counter : public Component {
    FG_COMPONENT(Counter)
public:
    int updates = 0;
    int lates = 0;
    int guis = 0;
    void update() override { ++updates; }
    void lateUpdate() override { ++lates; }
    void onGui() override { ++guis; }
};
FG_REFLECT(Counter, b) {
    (void)b;
}

TEST(FrameAllocationTest, AFrameThatCreatesAndDestroysNothingAllocatesNothing) {
    Engine engine;
    engine.log().setQuiet(true);
    engine.addScene("S", [](Scene& s) {
        GameObject* hidden = s.createObject("hidden");
        hidden->setActive(false);
        for (int i = 0; i < 200; ++i) {
            s.createObject("c", i % 2 ? hidden : nullptr)->addComponent<Counter>();
            s.createObject("q")->addComponent<Quiet>();
        }
    });
    engine.loadScene(0);
    for (int i = 0; i < 5; ++i) {
        engine.runFrame(1.0f / 60);  // loads, starts and the first fixed steps
    }
    // Objects switched on and off in earlier frames leave nothing to allocate either.
    engine.find("hidden", true)->setActive(true);
    engine.runFrame(1.0f / 60);
    engine.find("hidden", true)->setActive(false);
    engine.runFrame(1.0f / 60);
    const long before = gAllocations.load();
    for (int i = 0; i < 30; ++i) {
        engine.runFrame(1.0f / 60);
    }
    EXPECT_EQ(gAllocations.load() - before, 0) << "allocations in 30 quiet frames";
    EXPECT_EQ(engine.liveInPass(kUpdate), 100u);
    const Counter* c = engine.find("c")->getComponent<Counter>();
    EXPECT_EQ(c->updates, 37);
    EXPECT_EQ(c->lates, 37);
    EXPECT_EQ(c->guis, 37);
}

TEST(FrameAllocationTest, AFrameWithKeysHeldOnOnScreenControlsAllocatesNothing) {
    Engine engine;
    engine.log().setQuiet(true);
    int pressed = 0;
    int lifted = 0;
    engine.addScene("S", [&](Scene& s) {
        GameObject* canvas = s.createObject("Canvas");
        canvas->addComponent<Canvas>();
        auto element = [&s](GameObject* parent, const char* name, Vec2 at) {
            GameObject* o = s.createObject(name, parent);
            o->addComponent<RectTransform>()->anchorAt({0, 0}, at, {150, 150});
            o->addComponent<Image>();
            return o;
        };
        GameObject* pedal = element(canvas, "Pedal", {1100, 20});
        auto* trigger = pedal->addComponent<EventTrigger>();
        trigger->addListener(PointerEventType::PointerDown,
                             [&](const PointerEvent&) { ++pressed; });
        trigger->addListener(PointerEventType::PointerUp, [&](const PointerEvent&) { ++lifted; });
        GameObject* wheel = element(canvas, "Wheel", {20, 20});
        wheel->addComponent<EventTrigger>();
        GameObject* menu = element(canvas, "Menu", {500, 400});
        for (int i = 0; i < 30; ++i) {
            element(menu, "Item", {static_cast<float>(i % 6) * 20, static_cast<float>(i / 6) * 20})
                ->addComponent<Button>();
        }
        for (int i = 0; i < 200; ++i) {
            s.createObject("q")->addComponent<Quiet>();
        }
    });
    engine.loadScene(0);
    engine.runFrame(1.0f / 60);
    Input& in = engine.input();
    GameObject* pedal = engine.find("Canvas/Pedal");
    GameObject* wheel = engine.find("Canvas/Wheel");
    in.bindKeyToPointerTarget("up", [pedal] { return pedal; });
    in.claimKey("left", [wheel] { return wheel; });
    // The gas and the steering held: each frame the focus asks whether their controls can
    // be reached, which lays the screen out.
    in.queueKeyDown("up");
    in.queueKeyDown("left");
    for (int i = 0; i < 5; ++i) {
        engine.runFrame(1.0f / 60);
    }
    ASSERT_EQ(pressed, 1) << "the key holds the pedal down";
    const long before = gAllocations.load();
    for (int i = 0; i < 30; ++i) {
        engine.runFrame(1.0f / 60);
    }
    EXPECT_EQ(gAllocations.load() - before, 0) << "allocations in 30 frames with keys held";
    EXPECT_EQ(lifted, 0);
    EXPECT_TRUE(engine.ui().reachable(*pedal));
}

}  // namespace
