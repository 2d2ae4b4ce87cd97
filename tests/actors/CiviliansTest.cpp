// The civilian group switch by level number.

#include <gtest/gtest.h>

#include "actors/activestill.h"
#include "actors/activestillfalse.h"
#include "platform/engine/Engine.h"
#include "state/SharedState.h"
#include "support/TestGame.h"

using namespace fg;

namespace {

// Even levels start with child level / 2 - 1 and add the one 7 further on: level 4 gives 1 and 8.
// Odd levels have no start child (-1) and arrive at (level - 1) / 2: level 13 gives 6. The pattern
// repeats after 14 levels, so 15 equals 1 and 700 equals 14; 0 and 701 lie outside the range.
TEST(CivilianGroupsTest, StartAndArrivalChildrenFollowTheLevelNumber) {
    struct Case {
        int level, start, arrival;
    };
    for (Case c : {Case{1, -1, 0}, Case{2, 0, 7}, Case{3, -1, 1}, Case{4, 1, 8}, Case{13, -1, 6},
                   Case{14, 6, 13}, Case{15, -1, 0}, Case{16, 0, 7}, Case{700, 6, 13},
                   Case{701, -1, -1}, Case{0, -1, -1}}) {
        EXPECT_EQ(activestill::startChild(c.level), c.start) << c.level;
        EXPECT_EQ(activestill::arrivalChild(c.level), c.arrival) << c.level;
    }
}

// Builds fourteen hidden groups under one parent, so a group that is active later was switched on
// by the component under test.
class GroupSwitchTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.addScene("GP1", [](Scene& s) {
            GameObject* groups = s.createObject("groups");
            for (int i = 0; i < 14; ++i) {
                s.createObject("g" + std::to_string(i), groups)->setActive(false);
            }
            s.createObject("switch")->addComponent<activestill>()->civilianactive = groups;
            s.createObject("waiting")->addComponent<activestillfalse>();
        });
    }
    // Looks the groups up with the flag that also finds inactive objects; without it a hidden
    // group would come back as null and be dereferenced.
    std::vector<int> activeGroups() {
        std::vector<int> out;
        for (int i = 0; i < 14; ++i) {
            if (engine.find("groups/g" + std::to_string(i), true)->activeSelf()) {
                out.push_back(i);
            }
        }
        return out;
    }
    fg::testing::TestGame game;
    // Bound to a member of game, so game must stay declared before it.
    Engine& engine = game.engine;
};

// The level number is set before the scene loads. Level 2 maps to 0 and 7, and the start group
// must stay on when the second one joins it.
TEST_F(GroupSwitchTest, EvenLevelShowsItsStartSetThenTheArrivalGroupOnParking) {
    GuiManagersShared::lvlNumber = 2;
    engine.loadScene(0);
    engine.runFrame(1.0f / 60);
    EXPECT_EQ(activeGroups(), std::vector<int>{0});
    EXPECT_TRUE(engine.find("waiting", true)->activeSelf());
    ParkingManagerShared::bahrcivilian = true;
    engine.runFrame(1.0f / 60);
    EXPECT_EQ(activeGroups(), (std::vector<int>{0, 7}));
    EXPECT_FALSE(engine.find("waiting", true)->activeSelf()) << "the waiting group leaves";
}

// On an odd level the win flag brings the group, not the parking flag used on even levels.
TEST_F(GroupSwitchTest, OddLevelShowsNothingUntilTheWin) {
    GuiManagersShared::lvlNumber = 1;
    engine.loadScene(0);
    engine.runFrame(1.0f / 60);
    EXPECT_TRUE(activeGroups().empty());
    GameManagerShared::gamewin = true;
    engine.runFrame(1.0f / 60);
    EXPECT_EQ(activeGroups(), std::vector<int>{0});
}

// Raises both signals, so neither the parking path nor the win path may act on an index of -1.
TEST_F(GroupSwitchTest, LevelBeyond700ActivatesNothing) {
    GuiManagersShared::lvlNumber = 701;
    engine.loadScene(0);
    ParkingManagerShared::bahrcivilian = true;
    GameManagerShared::gamewin = true;
    for (int i = 0; i < 3; ++i) {
        engine.runFrame(1.0f / 60);
    }
    EXPECT_TRUE(activeGroups().empty());
}

}  // namespace
