// The "MainMenu" scene as built for the game: its panels and wiring, and the road from the
// main panel through the garage and the modes to a level, played with taps.

#include <set>

#include "MenuFixture.h"
#include "menu/changetexture.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/Texture.h"
#include "scenes/MainMenuScene.h"

namespace fg::testing {
namespace {

// Runs the real menu scene in place of the small one the other menu tests use. One test inspects
// the wiring; the others mostly play by tapping elements by their path, which also proves that a
// button is reachable and bound to the right operation. Preferences and lives are set before the
// scene is opened, so that it starts from them. Whether a level can be played is judged by what a
// finger would hit, since an open level may lie on another page and a closed one under its lock.
class MainMenuSceneTest : public MenuTest {
protected:
    // Does not open the scene, which leaves each test room to store its preferences first.
    void SetUp() override { MenuTest::SetUp(); }
    void openScene() { open(scenes::buildMainMenu); }
    /// Taps a UI element as a finger would and lets the click land.
    void tap(const std::string& path) {
        // The assertions leave only this helper, so a failed tap is reported with its path and
        // reason while the test itself runs on.
        GameObject* o = engine.find(path, true);
        ASSERT_NE(o, nullptr) << path;
        std::string why;
        ASSERT_TRUE(engine.ui().click(*o, &why)) << path << ": " << why;
        frames(3);
    }
    /// Whether a tap on the middle of the element would reach it and click it.
    bool canTap(const std::string& path) {
        // Being interactable is not enough: the element must be active, have its centre on the
        // screen and be what a press at that point lands on.
        GameObject* o = engine.find(path, true);
        if (!o || !o->activeInHierarchy() || !engine.ui().isInteractable(*o)) {
            return false;
        }
        const Vec2 at = engine.ui().screenRect(*o).center();
        // Pixels run from 0 to one below the width or height, so a centre exactly on the far edge
        // counts as off screen.
        const bool onScreen = at.x >= 0 && at.y >= 0 && at.x < engine.input().screenWidth() &&
                              at.y < engine.input().screenHeight();
        // A lock or panel lying in front would take the press and make this false.
        return onScreen && engine.ui().pressTargetAt(at) == o;
    }
    // Returned as a pointer, so tests can compare it with the entries of the texture list and
    // learn which tractor is on show.
    std::shared_ptr<Texture2D> bodyTexture() {
        return engine.find("Showroom/Tractor/Body")
            ->getComponent<MeshRenderer>()
            ->sharedMaterial()
            ->mainTexture;
    }
};

TEST_F(MainMenuSceneTest, PanelsGridAndGarageAreWiredInTheirOrder) {
    openScene();
    // This order gives the indices that the panel digits and showPanels use.
    const char* names[] = {"MainPanel",    "LevelPanel",  "ExitDialog",
                           "LoadingPanel", "GaragePanel", "ModePanel"};
    ASSERT_EQ(gui()->Guipanels.size(), 6u);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(gui()->Guipanels[static_cast<size_t>(i)]->name(), names[i]);
        // Both controllers must hold the same objects, or one would switch panels the other does
        // not know about.
        EXPECT_EQ(garage()->CameraclassGO[static_cast<size_t>(i)],
                  gui()->Guipanels[static_cast<size_t>(i)]);
        EXPECT_EQ(gui()->Guipanels[static_cast<size_t>(i)]->activeSelf(), i == 0) << names[i];
    }
    GameObject* levels = gui()->levelsPanel.get();
    GameObject* locks = gui()->levelLockedPanel.get();
    ASSERT_EQ(levels->childCount(), 200);
    ASSERT_EQ(locks->childCount(), 200);
    // Samples the first and last level and the two on either side of the first page's end, at 40
    // levels a page. Children count from 0 and levels from 1.
    for (int i : {0, 39, 40, 199}) {
        const UiBinding& b = levels->child(i)->getComponent<Button>()->onClick.at(0);
        EXPECT_EQ(b.op, "lvlSelection");
        EXPECT_EQ(std::get<int>(b.arg), i + 1);
    }
    EXPECT_EQ(garage()->levelsPanel.get(), levels);
    ASSERT_EQ(garage()->buyBTN.size(), 19u);
    ASSERT_EQ(garage()->selectBTN.size(), 20u);
    // The buy list starts at tractor 1, so index 6 is tractor 7, while the select list starts at
    // tractor 0 and its index is the tractor's number.
    EXPECT_EQ(garage()->buyBTN[6]->getComponent<Button>()->onClick.at(0).op, "Buy7");
    EXPECT_EQ(garage()->selectBTN[0]->getComponent<Button>()->onClick.at(0).op, "select");
    EXPECT_EQ(garage()->selectBTN[19]->getComponent<Button>()->onClick.at(0).op, "select19");

    // Twenty body textures in tractor order, each its own colour.
    auto* skin = engine.findObjectOfType<changetexture>();
    ASSERT_EQ(skin->textures.size(), 20u);
    std::set<std::tuple<int, int, int>> colours;
    for (const auto& t : skin->textures) {
        // The last mip level is the most averaged one, so a sample there stands for the overall
        // colour and not for a detail.
        Color32 c = t->getPixel32(t->width() / 2, 4, t->mipmapCount() - 1);
        // Dividing by 8 puts close shades together, for example 200 and 203 both become 25. Twenty
        // entries in the set therefore mean twenty colours that differ by more than a trace.
        colours.insert({c.r / 8, c.g / 8, c.b / 8});
    }
    EXPECT_EQ(colours.size(), 20u);
}

TEST_F(MainMenuSceneTest, FromThePlayButtonToALevelByTaps) {
    // Exactly the price of tractor 1, so the purchase below leaves 0.
    prefs().setInt("totalCash", 1000);
    lives().setLives(1);
    openScene();
    auto* skin = engine.findObjectOfType<changetexture>();
    EXPECT_EQ(bodyTexture(), skin->textures[0]);

    tap("Canvas/MainPanel/PlayButton");
    EXPECT_TRUE(shown("Canvas/GaragePanel"));
    EXPECT_FALSE(shown("Canvas/MainPanel"));
    EXPECT_TRUE(shown("Canvas/GaragePanel/SelectButtons/SelectButton0"));
    tap("Canvas/GaragePanel/NextButton");
    EXPECT_EQ(bodyTexture(), skin->textures[1]);
    EXPECT_FALSE(shown("Canvas/GaragePanel/SelectButtons/SelectButton0"));
    tap("Canvas/GaragePanel/BuyButtons/BuyButton1");
    EXPECT_EQ(prefs().getInt("totalCash"), 0);
    EXPECT_EQ(prefs().getInt("unlock1"), 1);
    EXPECT_EQ(engine.find("Canvas/GaragePanel/CashLabel", true)->getComponent<Text>()->text,
              "CASH :0");
    tap("Canvas/GaragePanel/SelectButtons/SelectButton1");
    // With the three frames inside the tap this makes nine, or 0.15 s, past the tenth of a second
    // before the modes open.
    frames(6);
    EXPECT_EQ(prefs().getInt("carselectednow"), 1);
    EXPECT_TRUE(shown("Canvas/ModePanel"));

    tap("Canvas/ModePanel/CityButton");
    EXPECT_TRUE(shown("Canvas/LevelPanel"));
    // No counter is stored for this mode and tractor, so only level 1 is open.
    EXPECT_TRUE(engine.ui().isInteractable(*engine.find("Canvas/LevelPanel/Grid/Levels/Level1")));
    EXPECT_FALSE(shown("Canvas/LevelPanel/Grid/Locks/Lock1"));
    EXPECT_TRUE(shown("Canvas/LevelPanel/Grid/Locks/Lock2"));
    EXPECT_FALSE(canTap("Canvas/LevelPanel/Grid/Levels/Level2"));

    tap("Canvas/LevelPanel/Grid/Levels/Level1");
    EXPECT_TRUE(shown("Canvas/LoadingPanel"));
    EXPECT_EQ(lives().lives(), 0);
    // The tap has already run three frames, so this passes the wait and the frame in which the
    // level is swapped in.
    frames(GuiManagers::kLoadFrames);
    EXPECT_EQ(engine.activeScene().name(), "GP1");
    EXPECT_EQ(GuiManagersShared::lvlNumber, 1);
}

TEST_F(MainMenuSceneTest, PagesBringTheLaterLevelsOnScreen) {
    prefs().setInt("modeselect", 1);
    // A counter of 60 opens levels 1 to 61, and with 40 levels a page, level 61 falls on the
    // second page, 41 to 80.
    prefs().setInt("levels0", 60);
    openScene();
    // Goes straight to the mode panel, skipping the garage; the selected tractor is then the
    // default, 0.
    gui()->GuiButtons("Mode");
    tap("Canvas/ModePanel/MountainButton");
    frames(1);
    auto pageLabel = [&] {
        return engine.find("Canvas/LevelPanel/PageLabel")->getComponent<Text>()->text;
    };
    // The grid opens where the player stands: level 61 is on the second page.
    EXPECT_EQ(pageLabel(), "2 / 5");
    EXPECT_TRUE(canTap("Canvas/LevelPanel/Grid/Levels/Level61"));
    EXPECT_FALSE(canTap("Canvas/LevelPanel/Grid/Levels/Level62")) << "beyond the counter";
    EXPECT_FALSE(canTap("Canvas/LevelPanel/Grid/Levels/Level40")) << "on the page before";
    // The same level is tried from both pages, because an open level on a hidden page must not
    // take a tap.
    tap("Canvas/LevelPanel/PreviousPageButton");
    EXPECT_EQ(pageLabel(), "1 / 5");
    EXPECT_TRUE(canTap("Canvas/LevelPanel/Grid/Levels/Level40"));
    EXPECT_FALSE(canTap("Canvas/LevelPanel/Grid/Levels/Level41")) << "on the next page";
    tap("Canvas/LevelPanel/NextPageButton");
    EXPECT_EQ(pageLabel(), "2 / 5");
    EXPECT_TRUE(canTap("Canvas/LevelPanel/Grid/Levels/Level41"));
    EXPECT_FALSE(canTap("Canvas/LevelPanel/Grid/Levels/Level40"));
}

TEST_F(MainMenuSceneTest, AModeChangeOpensTheGridOnThePageOfThatModesHighestLevel) {
    struct Step {
        const char* modeButton;
        const char* label;
        const char* open;    // the highest open level, on the page shown
        const char* locked;  // the next one
    };
    // All three keys belong to tractor 0, the one read when none has been selected.
    prefs().setInt("levels0", 100);   // mountain: levels 1 to 101 open
    prefs().setInt("levels00", 3);    // city: levels 1 to 4
    prefs().setInt("levels000", 45);  // desert: levels 1 to 46
    openScene();
    gui()->GuiButtons("Mode");
    // Level 101 lies on page 3 (81 to 120), level 46 on page 2 and levels 4 and 1 on page 1. The
    // order makes the page move back, forward and back again, so a page left over from the mode
    // before would fail. Snow has no counter and opens level 1 alone.
    for (const Step& s : {Step{"MountainButton", "3 / 5", "Level101", "Level102"},
                          Step{"CityButton", "1 / 5", "Level4", "Level5"},
                          Step{"DesertButton", "2 / 5", "Level46", "Level47"},
                          Step{"SnowButton", "1 / 5", "Level1", "Level2"}}) {
        SCOPED_TRACE(s.modeButton);
        tap(std::string("Canvas/ModePanel/") + s.modeButton);
        EXPECT_EQ(engine.find("Canvas/LevelPanel/PageLabel")->getComponent<Text>()->text, s.label);
        EXPECT_TRUE(canTap(std::string("Canvas/LevelPanel/Grid/Levels/") + s.open));
        // Adding the length of "Level" to the pointer skips that word: "Level102" leaves "102",
        // which gives "Lock102".
        EXPECT_TRUE(shown(std::string("Canvas/LevelPanel/Grid/Locks/Lock") +
                          (s.locked + std::string("Level").size())));
        // Returns to the mode panel, where the next step's button is tapped.
        tap("Canvas/LevelPanel/BackButton");
    }
}

TEST_F(MainMenuSceneTest, NoLivesNoticeClosesWithItsButton) {
    lives().setLives(0);
    prefs().setInt("modeselect", 4);
    openScene();
    gui()->GuiButtons("Mode");
    tap("Canvas/ModePanel/SnowButton");
    // Level 1 is open without any progress, so the tap gets as far as the check for lives.
    tap("Canvas/LevelPanel/Grid/Levels/Level1");
    EXPECT_TRUE(shown("Canvas/NoLivesNotice"));
    // The grid stays open behind the notice, so closing the notice leaves the player where they
    // were.
    EXPECT_TRUE(shown("Canvas/LevelPanel"));
    tap("Canvas/NoLivesNotice/Dialog/OkButton");
    EXPECT_FALSE(shown("Canvas/NoLivesNotice"));
}

}  // namespace
}  // namespace fg::testing
