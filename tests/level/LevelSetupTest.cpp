// Level set-up by level number: rig, attachment, intro text and panel, end marker, minimap.

#include <gtest/gtest.h>

#include "level/Level2Enable.h"
#include "platform/engine/Engine.h"
#include "state/SharedState.h"
#include "support/TestGame.h"

using namespace fg;

namespace {

// Checks which objects Level2Enable switches on for a given level number. The scene builder wires
// the component to named objects that start inactive, so one found active afterwards was switched
// on by the set-up. A test writes the level to the static GuiManagersShared::lvlNumber, loads the
// scene, runs one frame and then looks the objects up by name; the number has to be in place
// before the load.
GameObject* hidden(Scene& s, const std::string& name, GameObject* parent = nullptr) {
    GameObject* o = s.createObject(name, parent);
    o->setActive(false);
    return o;
}

void buildSetupScene(Scene& s) {
    auto* le = s.createObject("setup")->addComponent<Level2Enable>();
    GameObject* starts = s.createObject("LevelStart");
    for (int i = 0; i < 150; ++i) {
        GameObject* m = hidden(s, "start" + std::to_string(i + 1), starts);
        // Marker i + 1 stands at x = i, so start16 is at x = 15. With 1 m between neighbours, a
        // vehicle put on the wrong marker fails the distance check.
        m->transform().setPosition({static_cast<float>(i), 0, 10});
        m->transform().setEulerAngles({0, static_cast<float>(i), 0});
    }
    GameObject* ends = s.createObject("LevelEnd");
    GameObject* intros = s.createObject("introBG");
    for (int i = 0; i < 14; ++i) {
        hidden(s, "end" + std::to_string(i + 1), ends);
        hidden(s, "intro" + std::to_string(i + 1), intros);
    }
    le->LevelStart = starts;
    le->LevelEnd = ends;
    le->introBG = intros;
    // Index 0 is the tractor's and index 1 the harvester's, the same order as in minimapz below.
    le->Player = {hidden(s, "TractorRig"), hidden(s, "HarvesterRig")};
    le->Tractors = {hidden(s, "Tractor")};
    le->harvesters = hidden(s, "Harvester");
    for (int i = 0; i < 5; ++i) {
        le->TractorParts.push_back(hidden(s, "part" + std::to_string(i)));
    }
    le->texttt = hidden(s, "texttt");
    le->minimapz = {hidden(s, "mapTractor"), hidden(s, "mapHarvester")};
}

class LevelSetupTest : public ::testing::Test {};

TEST_F(LevelSetupTest, LayoutCyclesEveryFourteenLevels) {
    struct Case {
        int n, layout;
    };
    // The expected values follow (n - 1) % 14 + 1: 139 gives 138 % 14 = 12, so 13, and 141 gives
    // 0, so 1. Taking n % 14 would turn 14, 28 and 140 into 0.
    for (Case c : {Case{1, 1}, Case{14, 14}, Case{15, 1}, Case{16, 2}, Case{25, 11}, Case{28, 14},
                   Case{139, 13}, Case{140, 14}, Case{141, 1}, Case{200, 4}}) {
        EXPECT_EQ(levelLayout(c.n), c.layout) << c.n;
    }
}

TEST_F(LevelSetupTest, SwitchesOnWhatTheLevelNeeds) {
    struct Case {
        int level;
        bool harvester;
        int attachment;  // -1 none
        bool text;
        int layout;
    };
    for (Case c :
         {Case{1, false, -1, false, 1}, Case{16, false, 0, true, 2}, Case{25, true, -1, true, 11},
          Case{139, false, 3, false, 13}, Case{140, false, 4, false, 14},
          Case{5, false, 1, true, 5}, Case{9, false, 2, false, 9}}) {
        fg::testing::TestGame game;  // a fresh process per level
        Engine& e = game.engine;
        GuiManagersShared::lvlNumber = c.level;
        e.addScene("GP1", buildSetupScene);
        e.loadScene(0);
        e.runFrame(1.0f / 60);
        // The second argument makes the search include inactive objects, without which those left
        // off could not be found. The result is used unchecked, so the name must be one the scene
        // builder creates.
        auto on = [&](const std::string& name) { return e.find(name, true)->activeSelf(); };
        SCOPED_TRACE("level " + std::to_string(c.level));
        EXPECT_EQ(on("TractorRig"), !c.harvester);
        EXPECT_EQ(on("HarvesterRig"), c.harvester);
        EXPECT_EQ(on("Tractor"), !c.harvester);
        EXPECT_EQ(on("Harvester"), c.harvester);
        EXPECT_EQ(on("mapTractor"), !c.harvester);
        EXPECT_EQ(on("mapHarvester"), c.harvester);
        EXPECT_EQ(on("texttt"), c.text);
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(on("part" + std::to_string(i)), i == c.attachment) << "part " << i;
        }
        for (int k = 1; k <= 14; ++k) {
            EXPECT_EQ(on("intro" + std::to_string(k)), k == c.layout) << "intro " << k;
            EXPECT_EQ(on("end" + std::to_string(k)), k == c.layout) << "end " << k;
        }
        GameObject* marker = e.find("LevelStart/start" + std::to_string(c.level), true);
        // On a harvester level the machine itself is compared with the marker, on a tractor level
        // the rig.
        GameObject* vehicle = e.find(c.harvester ? "Harvester" : "TractorRig", true);
        EXPECT_LT(distance(vehicle->transform().position(), marker->transform().position()), 1e-4f);
        EXPECT_EQ(marker->activeSelf(), !c.harvester) << "the harvester's marker stays hidden";
    }
}

TEST_F(LevelSetupTest, LevelsOutsideOneTo140SwitchNothingOn) {
    // 0 and 141 lie just outside the range. The builder makes 150 start markers, so 141 does have
    // one, and only the number can keep the level from being set up.
    for (int level : {0, 141, -3}) {
        fg::testing::TestGame game;
        Engine& e = game.engine;
        GuiManagersShared::lvlNumber = level;
        e.addScene("GP1", buildSetupScene);
        e.loadScene(0);
        e.runFrame(1.0f / 60);
        for (const char* name : {"TractorRig", "HarvesterRig", "Tractor", "texttt", "part0",
                                 "mapTractor", "intro1", "end1"}) {
            EXPECT_FALSE(e.find(name, true)->activeSelf()) << level << " " << name;
        }
    }
}

}  // namespace
