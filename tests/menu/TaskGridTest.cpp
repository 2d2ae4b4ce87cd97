// The task levels' grid and its menu: lvlslct opening buttons from "levels" every frame and
// loading the chosen task scene 151 frames later, the plain grid, the lock picture, the
// level labels, the menu link and the "Main Menu" scene as built for the game.

#include "MenuFixture.h"
#include "menu/LVLNUM.h"
#include "menu/LevelSelection.h"
#include "menu/Levels.h"
#include "menu/MenuLink.h"
#include "menu/levelselectedtext.h"
#include "menu/lvlslct.h"
#include "menu/mainmenuScript.h"
#include "scenes/MainMenuScene.h"
#include "scenes/TaskMenuScene.h"

namespace fg::testing {
namespace {

constexpr int kTaskButtons = 10;

// Adds the task scenes and a second menu scene to the base fixture. "Main Menu", with a space, is
// the task menu built by taskMenu_, while "MainMenu" is the farm menu built by menuBuilder_.
// Mixing up the two names loads the wrong menu.
class TaskGridTest : public MenuTest {
protected:
    void SetUp() override {
        // Must run first: it registers the three scenes with indices 0 to 2, and the ones below
        // are numbered after them.
        MenuTest::SetUp();
        // Build indices 3 to 9 after Boot, MainMenu and GP1: index 8 is the seventh task
        // scene, as in the game.
        for (const char* name :
             {"Start Up", "Level 1", "Spray", "Level 2", "Level 3", "Harvest", "Trolly"}) {
            // The order of the list sets the indices: "Start Up" is 3, "Level 3" is 7, "Harvest"
            // is 8 and "Trolly" is 9. A scene put in between would shift the ones after it.
            engine.addScene(name, [](Scene& s) { s.createObject("Task"); });
        }
        engine.addScene("Main Menu", [this](Scene& s) { taskMenu_(s); });
        menuBuilder_ = [](Scene& s) { s.createObject("FarmMenu"); };
        taskMenu_ = [](Scene& s) { s.createObject("TaskMenu"); };
    }
    /// A task menu of plain buttons, with whatever `more` adds.
    void openGrid(std::function<void(Scene&)> more = nullptr) {
        taskMenu_ = [more](Scene& s) {
            auto* grid = s.createObject("Grid")->addComponent<lvlslct>();
            grid->loading = s.createObject("Loading");
            grid->loading->setActive(false);
            grid->gridPanel = s.createObject("GridPanel");
            for (int i = 0; i < kTaskButtons; ++i) {
                // The buttons are children of the grid panel, which gives the paths
                // "GridPanel/Level1" onwards that openButtons() reads.
                GameObject* b =
                    s.createObject("Level" + std::to_string(i + 1), grid->gridPanel.get());
                b->addComponent<Button>()->interactable = false;
                grid->levelButtons.push_back(b);
            }
            // Runs after the buttons exist, so `more` can look them up and add components to them.
            if (more) {
                more(s);
            }
        };
        engine.loadScene("Main Menu");
        frames(1);
    }
    // Replaces the whole menu: no grid is made unless `builder` makes one.
    void openTaskMenu(std::function<void(Scene&)> builder) {
        taskMenu_ = std::move(builder);
        engine.loadScene("Main Menu");
        frames(1);
    }
    lvlslct* grid() { return engine.findObjectOfType<lvlslct>(true); }
    /// Which of the ten buttons are clickable, as a string of 0/1 digits (level 1 first).
    std::string openButtons(const std::string& parent = "GridPanel") {
        std::string out;
        for (int i = 0; i < kTaskButtons; ++i) {
            // The button is found even when its panel is hidden. A button that is missing reads as
            // '0', the same as a shut one.
            GameObject* b = engine.find(parent + "/Level" + std::to_string(i + 1), true);
            out += b && b->getComponent<Button>()->interactable ? '1' : '0';
        }
        return out;
    }
    std::function<void(Scene&)> taskMenu_;
};

TEST_F(TaskGridTest, EachTaskLevelHasItsScene) {
    struct Case {
        int level;
        const char* name;
        int index;
    };
    // A level names its scene or gives its build index: an empty name goes with an index, and -1
    // goes with a name. Several levels share a scene, such as 5 and 8, 6 and 9, or 7 and 10.
    for (Case c :
         {Case{1, "Start Up", -1}, Case{2, "Level 1", -1}, Case{3, "Spray", -1},
          Case{4, "Level 2", -1}, Case{5, "Level 3", -1}, Case{6, "Trolly", -1}, Case{7, "", 8},
          Case{8, "Level 3", -1}, Case{9, "Trolly", -1}, Case{10, "", 8}}) {
        const lvlslct::TaskScene s = lvlslct::sceneOf(c.level);
        EXPECT_EQ(s.name, c.name) << c.level;
        EXPECT_EQ(s.buildIndex, c.index) << c.level;
    }
    // Levels run from 1 to 10, so the values just outside and a negative one have no scene.
    for (int level : {0, 11, -3}) {
        EXPECT_FALSE(lvlslct::sceneOf(level).valid()) << level;
    }
}

TEST_F(TaskGridTest, GridOpensButtonsFromTheCounterEveryFrameAndNeverClosesThem) {
    openGrid();
    // The button at index i opens when i <= "levels". An unset counter reads as 0 and opens only
    // the first, and a counter of 3 opens four.
    EXPECT_EQ(openButtons(), "1000000000");
    prefs().setInt("levels", 3);
    frames(1);
    EXPECT_EQ(openButtons(), "1111000000");
    EXPECT_EQ(grid()->unlockedLevels, 3);
    // The counter falls, but buttons that are open stay open: the grid only ever switches them on.
    prefs().setInt("levels", 1);
    frames(1);
    EXPECT_EQ(openButtons(), "1111000000");
    // A counter larger than the grid opens the ten buttons and nothing else.
    prefs().setInt("levels", 25);
    frames(1);
    EXPECT_EQ(openButtons(), "1111111111");
}

TEST_F(TaskGridTest, LevelSevenLoadsBuildIndexEightAfter151FrameWaits) {
    for (auto [level, index] : {std::pair{7, 8}, {8, 7}, {1, 3}, {10, 8}}) {
        SCOPED_TRACE(level);
        // Reopened in every round, since the round before ended in a task scene that has no grid.
        openGrid();
        grid()->selection(level);
        EXPECT_TRUE(shown("Loading"));
        EXPECT_EQ(prefs().getInt("levelselect"), level);
        // The 151st wait asks for the load, which takes one frame here.
        frames(lvlslct::kLoadFrames);
        // Still in the menu after 151 frames: the load has only been asked for, and the next frame
        // carries it out.
        EXPECT_EQ(engine.activeScene().name(), "Main Menu");
        frames(1);
        // Level 8 goes by name to "Level 3", which has index 7, and level 1 goes to "Start Up" at
        // index 3.
        EXPECT_EQ(engine.activeScene().buildIndex(), index);
    }
}

TEST_F(TaskGridTest, TheLevelIsReadWhenTheWaitEndsAndAnUnknownOneLoadsNothing) {
    openGrid();
    grid()->selection(3);
    frames(50);
    // Changed in the middle of the wait. The scene of level 6 loads instead of that of level 3, so
    // the choice is taken from the store at the end and not from the call's argument.
    prefs().setInt("levelselect", 6);
    frames(lvlslct::kLoadFrames);
    EXPECT_EQ(engine.activeScene().name(), "Trolly");

    openGrid();
    grid()->selection(11);
    // Ten frames beyond the wait make sure that a late load would be seen.
    frames(lvlslct::kLoadFrames + 10);
    EXPECT_EQ(engine.activeScene().name(), "Main Menu");
}

TEST_F(TaskGridTest, BackButtonsCloseTheGridOrGoToTheFarmMenu) {
    openGrid();
    // Hides the panel only and stays in the scene, unlike toFarmMenu().
    grid()->closeGrid();
    EXPECT_FALSE(shown("GridPanel"));
    EXPECT_EQ(engine.activeScene().name(), "Main Menu");
    grid()->toFarmMenu();
    frames(1);
    // Index 1 is "MainMenu", the second scene registered by startProcess().
    EXPECT_EQ(engine.activeScene().buildIndex(), 1);
}

TEST_F(TaskGridTest, PlainGridOpensFromTheCounterAsItStoodAtStart) {
    // Set before the scene opens, because this grid reads the counter once at its start. A value
    // of 2 opens three buttons.
    prefs().setInt("levels", 2);
    openTaskMenu([](Scene& s) {
        auto* plain = s.createObject("Plain")->addComponent<LevelSelection>();
        for (int i = 0; i < kTaskButtons; ++i) {
            GameObject* b = s.createObject("Level" + std::to_string(i + 1), plain->gameObject());
            b->addComponent<Button>()->interactable = false;
            plain->levelButtons.push_back(b);
        }
    });
    EXPECT_EQ(openButtons("Plain"), "1110000000");
    prefs().setInt("levels", 5);
    frames(1);
    EXPECT_EQ(openButtons("Plain"), "1110000000");
    // The button is shut by hand to show that the plain grid opens its buttons again in every
    // frame, though with the count it took at start, which the later 5 does not change.
    engine.find("Plain/Level2")->getComponent<Button>()->interactable = false;
    frames(1);
    EXPECT_EQ(openButtons("Plain"), "1110000000") << "reopened by the next frame";
}

TEST_F(TaskGridTest, TheLockShowsExactlyOnTheButtonsTheGridLeavesShut) {
    Sprite lock;
    lock.name = "lock";
    openGrid([lock](Scene& s) {
        for (int i = 0; i < kTaskButtons; ++i) {
            GameObject* b = s.find("GridPanel/Level" + std::to_string(i + 1), true);
            // Any name other than "lock" would do: it shows whether Levels has swapped the
            // picture.
            b->addComponent<Image>()->sprite.name = "open";
            auto* l = b->addComponent<Levels>();
            // Level numbers start at 1 while the loop starts at 0. One that is off by one would
            // put the lock on the wrong button.
            l->levelNumber = i + 1;
            l->lockedSprite = lock;
        }
    });
    // Writes 'L' where the lock shows, in the same order as openButtons(), so an 'L' should stand
    // wherever that has a '0'.
    auto locks = [this] {
        std::string out;
        for (int i = 0; i < kTaskButtons; ++i) {
            GameObject* b = engine.find("GridPanel/Level" + std::to_string(i + 1));
            out += b->getComponent<Image>()->sprite.name == "lock" ? 'L' : '-';
        }
        return out;
    };
    frames(1);
    EXPECT_EQ(locks(), "-LLLLLLLLL");
    EXPECT_EQ(openButtons(), "1000000000");
    prefs().setInt("levels", 3);
    frames(1);
    EXPECT_EQ(locks(), "----LLLLLL");
    EXPECT_EQ(openButtons(), "1111000000");
    // The smallest counter that opens the whole grid, as the last button has index 9.
    prefs().setInt("levels", 9);
    frames(1);
    EXPECT_EQ(locks(), "----------");
    // The keys of the bus showroom's buttons change nothing here.
    prefs().setInt("Mode", 1);
    prefs().setInt("LevelsUnlocked1", 0);
    frames(1);
    EXPECT_EQ(locks(), "----------");
}

TEST_F(TaskGridTest, LabelsShowTheFarmLevelsNumber) {
    // Set before the scene opens, because the "LVL- " label takes its number at start.
    GuiManagersShared::lvlNumber = 12;
    openTaskMenu([](Scene& s) {
        auto* hud = s.createObject("Hud")->addComponent<LVLNUM>();
        hud->label = s.createObject("HudText")->addComponent<Text>();
        auto* panel = s.createObject("Panel")->addComponent<levelselectedtext>();
        panel->label = s.createObject("PanelText")->addComponent<Text>();
    });
    auto text = [this](const char* o) { return engine.find(o)->getComponent<Text>()->text; };
    EXPECT_EQ(text("HudText"), "LVL- 12");
    EXPECT_EQ(text("PanelText"), "LEVELS : 12");
    GuiManagersShared::lvlNumber = 13;
    frames(1);
    EXPECT_EQ(text("HudText"), "LVL- 12") << "set once, at start";
    EXPECT_EQ(text("PanelText"), "LEVELS : 13") << "every frame";
}

TEST_F(TaskGridTest, MenuLinkLoadsItsSceneAndRefusesAnUnknownOne) {
    openTaskMenu([](Scene& s) {
        s.createObject("Good")->addComponent<MenuLink>()->scene = "MainMenu";
        s.createObject("Bad")->addComponent<MenuLink>()->scene = "Nowhere";
    });
    // Taken before either link is used. Both open() calls play the click, the refused one
    // included, which makes the difference 2.
    const int before = clicks();
    engine.find("Bad")->getComponent<MenuLink>()->open();
    // Enough frames for a load to finish if the refused link had started one.
    frames(3);
    EXPECT_EQ(engine.activeScene().name(), "Main Menu");
    EXPECT_TRUE(engine.log().contains("no scene named \"Nowhere\""));
    engine.find("Good")->getComponent<MenuLink>()->open();
    EXPECT_EQ(clicks(), before + 2);
    frames(3);
    EXPECT_EQ(engine.activeScene().name(), "MainMenu");
}

TEST_F(TaskGridTest, TheTaskMenuSceneIsWiredToItsGridAndDialogues) {
    prefs().setInt("levels", 1);
    openTaskMenu(scenes::buildTaskMenu);
    auto* menu = engine.findObjectOfType<mainmenuScript>();
    lvlslct* g = grid();
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(g, nullptr);
    // The menu and the grid must hold the very same objects: play() opens the panel through the
    // menu, and the buttons in it belong to the grid.
    EXPECT_EQ(menu->selectionsDialogue.get(), g->gridPanel.get());
    EXPECT_EQ(menu->loading.get(), g->loading.get());
    // ASSERT rather than EXPECT, as the loop below indexes ten buttons.
    ASSERT_EQ(g->levelButtons.size(), 10u);
    for (const char* dialogue : {"Canvas/SelectionsDialogue", "Canvas/HelpDialogue",
                                 "Canvas/QuitDialogue", "Canvas/Loading"}) {
        EXPECT_FALSE(shown(dialogue)) << dialogue;
    }
    EXPECT_TRUE(shown("Canvas/MainPanel"));
    menu->play();
    // The grid opens its buttons during a frame. With "levels" at 1, those at index 0 and 1 open
    // and the other eight keep the lock.
    frames(1);
    for (int i = 0; i < 10; ++i) {
        GameObject* b = g->levelButtons[static_cast<size_t>(i)].get();
        // at() and std::get throw when the binding is missing or its argument is not an int, so a
        // badly wired button fails the test instead of reading nonsense.
        const UiBinding& bind = b->getComponent<Button>()->onClick.at(0);
        EXPECT_EQ(bind.op, "selection");
        EXPECT_EQ(std::get<int>(bind.arg), i + 1);
        EXPECT_EQ(b->getComponent<Levels>()->levelNumber, i + 1);
        EXPECT_EQ(b->getComponent<Button>()->interactable, i <= 1) << i;
        EXPECT_EQ(b->getComponent<Image>()->sprite.name == "lock", i > 1) << i;
    }
}

TEST_F(TaskGridTest, TheMainMenusButtonLeadsToTheTaskMenu) {
    // Replaces the simple farm menu from SetUp with the game's own, under the name "MainMenu".
    MenuTest::open(scenes::buildMainMenu);
    GameObject* b = engine.find("Canvas/MainPanel/TaskLevelsButton");
    ASSERT_NE(b, nullptr);
    const Vec2 at = engine.ui().screenRect(*b).center();
    // Asks which object a press at the button's centre would reach. Another element lying over it
    // would be returned instead.
    EXPECT_EQ(engine.ui().pressTargetAt(at), b) << "nothing covers it";
    std::string why;
    // On failure `why` holds the reason for the refused click and is printed with it.
    ASSERT_TRUE(engine.ui().click(*b, &why)) << why;
    frames(4);
    EXPECT_EQ(engine.activeScene().name(), "Main Menu");
}

}  // namespace
}  // namespace fg::testing
