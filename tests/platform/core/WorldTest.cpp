// The object model on its own: objects report to the world they live in, components reach
// its clock, log and scheduler, and the world finds components by type and hands out the
// systems of later rooms. No engine is linked into this program.

#include "platform/core/World.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "CoreWorld.h"
#include "platform/core/Scene.h"

using namespace fg;
using fg::test::CoreWorld;

namespace {

class Plain : public Component {
    FG_COMPONENT(Plain)
public:
    void Ping() { ++pings; }
    int pings = 0;
};
FG_REFLECT(Plain, b) {
    b.op("Ping", &Plain::Ping);
}

class Other : public Component {
    FG_COMPONENT(Other)
};
FG_REFLECT(Other, b) {
    (void)b;
}

struct Audio {};

class WorldTest : public ::testing::Test {
protected:
    CoreWorld world;
    Scene scene{world, "A", 0};
    Scene kept{world, "DontDestroyOnLoad", -1, true};
};

TEST_F(WorldTest, ComponentsAreReportedInCreationOrderAndShareTheWorldsServices) {
    GameObject* a = scene.createObject("a");
    auto* first = a->addComponent<Plain>();
    auto* second = scene.createObject("b")->addComponent<Other>();
    EXPECT_EQ(world.reports, (std::vector<std::string>{"register a", "register b"}));
    EXPECT_EQ(&first->world(), &world);
    EXPECT_EQ(&second->time(), &world.time());

    world.time().time = 4.0;
    first->invoke("Ping", 1.5f);
    EXPECT_TRUE(first->isInvoking("Ping"));
    first->invoke("Pong", 1.0f);
    EXPECT_TRUE(world.log().contains("has no operation Pong"));
}

TEST_F(WorldTest, HidingAnObjectIsReportedOnce) {
    GameObject* o = scene.createObject("o");
    scene.createObject("child", o);
    o->setActive(false);
    o->setActive(false);  // no change, no report
    EXPECT_FALSE(o->activeSelf());
    // The world itself carries the change down the hierarchy: one report for the root.
    EXPECT_EQ(world.reports, (std::vector<std::string>{"deactivate o"}));
}

TEST_F(WorldTest, EnablingIsReportedOncePerChange) {
    auto* c = scene.createObject("o")->addComponent<Plain>();
    world.reports.clear();
    c->setEnabled(false);
    c->setEnabled(false);
    c->setEnabled(true);
    EXPECT_EQ(world.reports, (std::vector<std::string>{"disable o", "enable o"}));
}

TEST_F(WorldTest, FindsTheActiveScenesComponentsBeforeThoseThatSurviveLoads) {
    auto* survivor = kept.createObject("kept")->addComponent<Plain>();
    auto* local = scene.createObject("local")->addComponent<Plain>();
    scene.createObject("other")->addComponent<Other>();
    EXPECT_TRUE(survivor->gameObject()->persistent());
    EXPECT_FALSE(local->gameObject()->persistent());
    EXPECT_EQ(world.findObjectOfType<Plain>(), local);
    EXPECT_EQ(world.findObjectsOfType<Plain>(), (std::vector<Plain*>{local, survivor}));
    EXPECT_EQ(world.allComponents().size(), 3u);
    EXPECT_EQ(world.allComponents().back(), survivor);
}

TEST_F(WorldTest, SystemsAreFoundByTypeAndMissingOnesReadAsNull) {
    EXPECT_EQ(world.system<Audio>(), nullptr);
    Audio first, second;
    world.provide(&first);
    world.provide(&second);  // a later system of the same type replaces the first
    EXPECT_EQ(world.system<Audio>(), &second);
    EXPECT_EQ(world.system<Plain>(), nullptr);
}

}  // namespace

namespace {

TEST(WorldsTest, EachWorldCountsItsOwnObjectsAndKeepsItsOwnSingletons) {
    CoreWorld first;
    CoreWorld second;
    Scene b{second, "B", 0};
    b.createObject("other");
    {
        Scene a{first, "A", 0};
        auto* facade = a.createObject("facade")->addComponent<Plain>();
        EXPECT_EQ(first.liveObjects(), 2u) << "one object, one component";
        EXPECT_EQ(second.liveObjects(), 1u);

        first.setSingleton(facade);
        EXPECT_EQ(first.singleton<Plain>(), facade);
        EXPECT_EQ(second.singleton<Plain>(), nullptr) << "the other world has its own";
        EXPECT_EQ(first.singleton<Other>(), nullptr);
    }
    // Freed with its scene: the count drops and the singleton reads as gone.
    EXPECT_EQ(first.liveObjects(), 0u);
    EXPECT_EQ(first.singleton<Plain>(), nullptr);
    EXPECT_EQ(second.liveObjects(), 1u);
}

}  // namespace

namespace {

TEST(ComponentMemoryTest, ComponentsMadeOneAfterAnotherSitSideBySideAndBlocksComeBack) {
    CoreWorld world;
    {
        Scene scene{world, "A", 0};
        std::vector<Plain*> made;
        for (int i = 0; i < 100; ++i) {
            made.push_back(scene.createObject("o")->addComponent<Plain>());
        }
        // Objects are made between them, yet the components stay together: a pass over them
        // walks memory in order.
        size_t adjacent = 0;
        for (size_t i = 1; i < made.size(); ++i) {
            auto gap =
                reinterpret_cast<const char*>(made[i]) - reinterpret_cast<const char*>(made[i - 1]);
            adjacent += gap > 0 && static_cast<size_t>(gap) < 2 * sizeof(Plain) ? 1 : 0;
        }
        EXPECT_GE(adjacent, 95u);
        EXPECT_EQ(world.componentMemory().blocksInUse(), 100u);
        for (Plain* p : made) {
            EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % ComponentMemory::kAlign, 0u);
        }
    }
    EXPECT_EQ(world.componentMemory().blocksInUse(), 0u) << "every block is given back";
}

TEST(ComponentMemoryTest, BlocksOfEverySizeAreReusedAndLargeOnesComeFromTheHeap) {
    ComponentMemory memory;
    for (size_t size : {1u, 16u, 17u, 200u, 1024u, 5000u}) {
        SCOPED_TRACE(size);
        void* a = memory.allocate(size);
        std::memset(a, 0xab, size);  // the whole block is usable
        memory.deallocate(a, size);
        void* b = memory.allocate(size);
        if (size <= 1024) {
            EXPECT_EQ(a, b) << "the freed block is the next of its size";
        }
        memory.deallocate(b, size);
    }
    EXPECT_EQ(memory.blocksInUse(), 0u);
}

}  // namespace
