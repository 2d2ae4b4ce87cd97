// The object model on its own: objects report to the world they live in, components reach
// its clock, log and scheduler, and the world finds components by type and hands out the
// systems of later rooms. No engine is linked into this program.

#include "platform/core/World.h"

#include <gtest/gtest.h>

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
