// The level grid of the stored mode and tractor: opened by the main menu when it starts and
// by the garage every frame, locked again by a mode choice.

#include "MenuFixture.h"

namespace fg::testing {
namespace {

// Checks which levels the grid opens for a stored mode, tractor and progress counter. One table of
// cases serves both ways of opening it: once when the main menu starts, and while the garage runs.
// Buttons and locks are read as separate strings of digits, because they are changed separately
// and can disagree after a mode choice. Preferences therefore have to be written before the menu
// opens in the first way, and before a frame in the second.
class LevelGridTest : public MenuTest {
protected:
    /// Levels whose button is clickable, and whose lock is hidden, as 0/1 digits.
    std::string clickable() {
        std::string out;
        for (int n = 1; n <= kGridLevels; ++n) {
            GameObject* b = engine.find("Levels/Level" + std::to_string(n), true);
            out += b->getComponent<Button>()->interactable ? '1' : '0';
        }
        return out;
    }
    // Inverted against the lock's visibility, so that both strings can be compared with the same
    // expected value.
    std::string unlocked() {
        std::string out;
        for (int n = 1; n <= kGridLevels; ++n) {
            out += shown("Locks/Lock" + std::to_string(n)) ? '0' : '1';
        }
        return out;
    }
};

// One stored state and the levels it should open.
struct GridCase {
    int mode;
    int tractor;
    const char* key;  // the counter written, or nullptr
    int value;
    const char* open;  // levels 1 to 10
};

// The counter's key is "levels", then one zero fewer than the mode number, then the tractor: mode
// 3 with tractor 12 reads "levels0012". A counter of 4 there opens levels 1 to 5. Modes outside 1
// to 4 and tractors outside 0 to 19 open nothing, not even level 1.
const GridCase kGridCases[] = {
    {2, 5, "levels05", 3, "1111000000"},
    {3, 12, "levels0012", 4, "1111100000"},
    {4, 19, "levels00019", 1, "1100000000"},
    {1, 0, nullptr, 0, "1000000000"},
    {1, 10, "levels10", 500, "1111111111"},  // more progress than buttons
    {2, 10, "levels10", 5, "1000000000"},    // mode 2 reads "levels010", not mode 1's key
    {3, 10, "levels010", 5, "1000000000"},
    {0, 0, "levels0", 5, "0000000000"},  // no mode chosen yet
    {5, 0, "levels00000", 5, "0000000000"},
    {1, 20, "levels20", 5, "0000000000"},
    {1, -1, "levels-1", 5, "0000000000"},
};

TEST_F(LevelGridTest, MenuStartOpensLevelsOneToCounterPlusOne) {
    for (const GridCase& c : kGridCases) {
        prefs().setInt("modeselect", c.mode);
        prefs().setInt("carselectednow", c.tractor);
        if (c.key) {
            prefs().setInt(c.key, c.value);
        }
        // Leaves the garage out, since its own updates would open levels too and hide a fault in
        // the menu's start.
        openMenu({.gui = true, .garage = false});
        EXPECT_EQ(clickable(), c.open) << c.mode << "/" << c.tractor;
        EXPECT_EQ(unlocked(), c.open) << c.mode << "/" << c.tractor;
        // Clears the counter so that this case's progress cannot open levels in a later one.
        if (c.key) {
            prefs().setInt(c.key, 0);
        }
    }
}

TEST_F(LevelGridTest, GarageFollowsModeTractorAndCounterWithinAFrame) {
    openMenu({.gui = false, .garage = true});
    // No mode has been stored yet, so even level 1 stays closed.
    EXPECT_EQ(clickable(), "0000000000");
    for (const GridCase& c : kGridCases) {
        // Each case starts from a locked grid, as a mode choice leaves it.
        for (int n = 1; n <= kGridLevels; ++n) {
            engine.find("Levels/Level" + std::to_string(n), true)
                ->getComponent<Button>()
                ->interactable = false;
        }
        // The loop above only turns the buttons off; this call puts the locks back, which the
        // cases expecting no open level rely on.
        call(garage(), "lvlselectedx");
        prefs().setInt("modeselect", c.mode);
        prefs().setInt("carselectednow", c.tractor);
        if (c.key) {
            prefs().setInt(c.key, c.value);
        }
        frames(1);
        EXPECT_EQ(clickable(), c.open) << c.mode << "/" << c.tractor;
        EXPECT_EQ(unlocked(), c.open) << c.mode << "/" << c.tractor;
        if (c.key) {
            prefs().setInt(c.key, 0);
        }
    }
}

TEST_F(LevelGridTest, ChoosingAModeWithLessProgressLocksTheRestAgain) {
    prefs().setInt("modeselect", 1);
    prefs().setInt("carselectednow", 0);
    prefs().setInt("levels0", 6);
    prefs().setInt("levels00", 1);
    // Mode 1 reads "levels0", where 6 opens seven levels; mode 2 reads "levels00", where 1 opens
    // two.
    openMenu();
    EXPECT_EQ(unlocked(), "1111111000");
    showPanels({5});
    call(garage(), "modecity");
    EXPECT_EQ(prefs().getInt("modeselect"), 2);
    EXPECT_EQ(panelState(), "010000");
    EXPECT_EQ(unlocked(), "0000000000") << "the mode choice shows every lock";
    frames(1);
    EXPECT_EQ(unlocked(), "1100000000");
    EXPECT_EQ(clickable(), "1111111000") << "buttons opened before stay clickable under the locks";
}

TEST_F(LevelGridTest, ModeButtonsStoreTheirModeAndOpenTheGrid) {
    openMenu();
    struct Case {
        const char* op;
        int mode;
    };
    for (Case c : {Case{"modemountain", 1}, Case{"modecity", 2}, Case{"modedesert", 3},
                   Case{"modesnow", 4}}) {
        // Each choice replaces the mode panel with the grid, so the mode panel is shown again for
        // the next one.
        showPanels({5});
        const int before = clicks();
        call(garage(), c.op);
        EXPECT_EQ(prefs().getInt("modeselect"), c.mode) << c.op;
        EXPECT_EQ(panelState(), "010000") << c.op;
        EXPECT_EQ(clicks(), before + 1) << c.op;
    }
    // The banners change with the update, not within the call.
    frames(1);
    AdsSdk& sdk = ads();
    EXPECT_FALSE(sdk.bannerVisible("medium"));
    EXPECT_FALSE(sdk.bannerVisible("topleft"));
    EXPECT_TRUE(sdk.bannerVisible("bottomleft"));
    call(garage(), "backfromMode");
    EXPECT_EQ(panelState(), "000010");
}

}  // namespace
}  // namespace fg::testing
