// The main menu's panels, its named buttons, the escape key, the lives gate in front of a
// level with its frame-counted interstitial and level load, the sound buttons and labels.

#include "MenuFixture.h"
#include "menu/ACHI.h"
#include "menu/totalCash.h"

namespace fg::testing {
namespace {

// Drives the main menu by the calls its buttons make and by the escape key, then reads panels,
// banners, sound and lives. The menu is opened without the garage, so the results come from the
// main menu's own code. Panel states are strings of six digits, one for each panel index, with 1
// for shown. Effects that wait for the menu's update, such as banners, sound and the level load,
// are checked only after running frames.
class GuiManagersTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        openMenu({.gui = true, .garage = false});
    }
};

TEST_F(GuiManagersTest, NamedButtonsSwitchPanelsAndAlwaysClick) {
    struct Case {
        const char* name;
        const char* panels;  // from all six shown
    };
    // Starting with all panels shown tells which ones a name turns off. Names must match exactly:
    // "play" in lower case switches nothing, yet still clicks.
    for (Case c : {Case{"Play", "000011"}, Case{"Mode", "000001"}, Case{"Exit", "001001"},
                   Case{"Back", "100001"}, Case{"BackFromSelection", "100001"},
                   Case{"BackFromLevels", "000001"}, Case{"No", "100000"},
                   Case{"Settings", "111111"}, Case{"play", "111111"}}) {
        // Shows all panels again, since the case before has hidden some.
        showPanels({0, 1, 2, 3, 4, 5});
        const int before = clicks();
        call(gui(), "GuiButtons", std::string(c.name));
        EXPECT_EQ(panelState(), c.panels) << c.name;
        EXPECT_EQ(clicks(), before + 1) << c.name;
    }
    // "Yes" is kept out of the table because it ends the game; this first makes sure that no other
    // name asked to quit.
    EXPECT_FALSE(engine.quitRequested());
    call(gui(), "GuiButtons", std::string("Yes"));
    EXPECT_TRUE(engine.quitRequested());
}

TEST_F(GuiManagersTest, ChoosingButtonsTradeTheMediumBannerForTheBottomLeftOne) {
    AdsSdk& sdk = ads();
    call(gui(), "GuiButtons", std::string("Play"));
    frames(1);
    EXPECT_FALSE(sdk.bannerVisible("medium"));
    EXPECT_TRUE(sdk.bannerVisible("bottomleft"));
    // This leads back to the mode panel, where the medium banner belongs again.
    call(gui(), "GuiButtons", std::string("BackFromLevels"));
    frames(1);
    EXPECT_TRUE(sdk.bannerVisible("medium"));
    EXPECT_FALSE(sdk.bannerVisible("bottomleft"));
}

TEST_F(GuiManagersTest, EscapeTogglesBetweenMainPanelAndExitDialogOnly) {
    // The key swaps panel 0, the main panel, with panel 2, the exit dialog, and back.
    press("escape");
    EXPECT_EQ(panelState(), "001000");
    press("escape");
    EXPECT_EQ(panelState(), "100000");
    showPanels({4});
    press("escape");
    EXPECT_EQ(panelState(), "000010") << "escape does nothing in the garage";
}

TEST_F(GuiManagersTest, NoLivesShowsTheNoticeAndTakesNothing) {
    lives().setLives(0);
    showPanels({1});
    call(gui(), "lvlSelection", 4);
    EXPECT_TRUE(shown("NoLives"));
    EXPECT_EQ(panelState(), "010000");
    // The level number must stay unset, because the gate refuses before anything about the level
    // is stored.
    EXPECT_EQ(GuiManagersShared::lvlNumber, 0);
    // Longer than the 81 frames a level load waits, so an ad or a load started by mistake would
    // show up here.
    frames(120);
    EXPECT_EQ(lives().lives(), 0);
    EXPECT_EQ(engine.activeScene().name(), "MainMenu");
    EXPECT_EQ(ads().journalCount("show interstitial"), 0);
}

TEST_F(GuiManagersTest, LevelButtonTakesALifeShowsLoadingThenAdAndLevelOnTheirFrames) {
    // One life is the least that passes the gate, and taking it leaves 0.
    lives().setLives(1);
    // The mode panel is shown as well, to prove that loading hides more than the level grid.
    showPanels({1, 5});
    call(gui(), "lvlSelection", 7);
    EXPECT_EQ(lives().lives(), 0);
    EXPECT_EQ(GuiManagersShared::lvlNumber, 7);
    EXPECT_EQ(panelState(), "000100");
    EXPECT_FALSE(shown("NoLives"));

    AdsSdk& sdk = ads();
    // Stops one frame short, so an ad that comes too early fails as well as one that comes too
    // late.
    frames(GuiManagers::kInterstitialFrames - 1);
    EXPECT_EQ(sdk.journalCount("show interstitial"), 0);
    frames(1);
    EXPECT_EQ(sdk.journalCount("show interstitial"), 1) << "after the 21st frame wait";

    // The 81st wait asks for "GP1"; the one-frame load swaps it in at the next frame.
    frames(GuiManagers::kLoadFrames - GuiManagers::kInterstitialFrames);
    EXPECT_EQ(engine.activeScene().name(), "MainMenu");
    frames(1);
    EXPECT_EQ(engine.activeScene().name(), "GP1");
    // The number outlives the menu's objects, so it can still be read once the level's scene is
    // active.
    EXPECT_EQ(GuiManagersShared::lvlNumber, 7);
}

TEST_F(GuiManagersTest, MenuSoundFollowsTheIntegerSoundKeyEveryFrame) {
    struct Case {
        bool stored;
        int value;
        bool pausedBefore;
        bool paused;
        bool onShown;
    };
    // 2 mutes, 3 unmutes, 0 / 1 and the string form leave pause and buttons as they were.
    for (Case c : {Case{true, 2, false, true, false}, Case{true, 3, true, false, true},
                   Case{true, 1, true, true, true}, Case{false, 0, true, true, true}}) {
        // Pause and buttons are set by hand before each case, so a value that changes nothing can
        // be told from one that sets the same state.
        engine.audio().setPaused(c.pausedBefore);
        engine.find("SoundOn", true)->setActive(true);
        engine.find("SoundOff", true)->setActive(false);
        if (c.stored) {
            prefs().setInt("Sound", c.value);
        } else {
            // Stores the key as text, which the integer check takes for neither 2 nor 3.
            prefs().setString("Sound", "enabled");
        }
        frames(1);
        EXPECT_EQ(engine.audio().paused(), c.paused) << c.value;
        EXPECT_EQ(shown("SoundOn"), c.onShown) << c.value;
        EXPECT_EQ(shown("SoundOff"), !c.onShown) << c.value;
    }
}

TEST_F(GuiManagersTest, SoundButtonsStoreTheirChoiceForLaterFrames) {
    // The buttons are named after the state they show, not the action: pressing SoundOn mutes,
    // stores 2 and puts SoundOff in its place.
    call(gui(), "SoundOn");
    frames(3);
    EXPECT_EQ(prefs().getInt("Sound"), 2);
    EXPECT_TRUE(engine.audio().paused());
    EXPECT_TRUE(shown("SoundOff"));
    EXPECT_FALSE(shown("SoundOn"));
    call(gui(), "SoundOff");
    frames(3);
    EXPECT_EQ(prefs().getInt("Sound"), 3);
    EXPECT_FALSE(engine.audio().paused());
    EXPECT_TRUE(shown("SoundOn"));
}

TEST_F(GuiManagersTest, RateOpensTheRatingPageOtherLinksNothing) {
    engine.settings().declare("rate_url", "https://example.org/rate");
    const int before = clicks();
    // Unlike the panel buttons, an unknown link name makes no click.
    call(gui(), "Openlinks", std::string("More"));
    EXPECT_EQ(engine.application().lastOpenedUrl(), "");
    EXPECT_EQ(clicks(), before);
    call(gui(), "Openlinks", std::string("Rate"));
    EXPECT_EQ(engine.application().lastOpenedUrl(), "https://example.org/rate");
    EXPECT_EQ(clicks(), before + 1);
}

TEST_F(MenuTest, CashAndScoreLabelsShowTheStoredValues) {
    // Uses the plain fixture and builds a scene with just the two labels, each writing into a Text
    // on its own object.
    open([](Scene& s) {
        GameObject* cash = s.createObject("Cash");
        cash->addComponent<totalCash>()->cashtotal = cash->addComponent<Text>();
        GameObject* score = s.createObject("Score");
        score->addComponent<ACHI>()->achii = score->addComponent<Text>();
    });
    // Neither key has been written yet, so both labels show 0.
    EXPECT_EQ(engine.find("Cash")->getComponent<Text>()->text, "CASH :0");
    EXPECT_EQ(engine.find("Score")->getComponent<Text>()->text, "0");
    prefs().setInt("totalCash", 2500);
    prefs().setInt("Completedscore", 17);
    frames(1);
    EXPECT_EQ(engine.find("Cash")->getComponent<Text>()->text, "CASH :2500");
    EXPECT_EQ(engine.find("Score")->getComponent<Text>()->text, "17");
}

}  // namespace
}  // namespace fg::testing
