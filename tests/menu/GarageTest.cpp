// The tractor garage: buying with cash, ownership keys, stepping through the twenty
// tractors, selecting one, free cash, the orbit of the showroom camera and the return
// from a won level straight onto the level grid.

#include <cmath>

#include "MenuFixture.h"

namespace fg::testing {
namespace {

// Plays the garage through the calls its buttons make and checks what the player would see and
// what is stored. A test first writes the preferences that decide cash and ownership, then opens
// the menu, since some results are fixed at opening. It moves to a tractor with the stepping
// helper, makes a call by name and reads back the visible offer, the keys and the panels. Several
// checks are repeated after a frame, because the garage also refreshes its buttons and stored
// selection while running.
class GarageTest : public MenuTest {
protected:
    /// Which of the garage's offers are shown: "buy k", "select k" or "" (none).
    std::string offer() {
        // Lists all visible offers, not just the first, so a tractor showing both buttons gives
        // "buy 4,select 4" and fails an exact comparison.
        std::string out;
        for (int k = 0; k < CameraClass::kTractors; ++k) {
            // Tractor 0 is never for sale, so there is no "Buy0" to look up.
            if (k > 0 && shown("Buy" + std::to_string(k))) {
                out += (out.empty() ? "" : ",") + std::string("buy ") + std::to_string(k);
            }
            if (shown("Select" + std::to_string(k))) {
                out += (out.empty() ? "" : ",") + std::string("select ") + std::to_string(k);
            }
        }
        return out;
    }
    /// Steps with "next" until `tractor` is on show; a garage that never gets there (a
    /// stuck or skipping step) fails the test after one full round of the twenty.
    void stepTo(int tractor) {
        // The check comes before the step, so a tractor already on show takes no step. The 21
        // checks cover the starting tractor and the twenty positions after it.
        for (int steps = 0; steps <= CameraClass::kTractors; ++steps) {
            if (garage()->posint == tractor) {
                return;
            }
            call(garage(), "nextv");
        }
        // FAIL returns from the function it stands in and needs a void one, so this helper reports
        // through the test result and not through a return value.
        FAIL() << "tractor " << tractor << " never came on show; the garage shows "
               << garage()->posint;
    }
};

TEST_F(GarageTest, BuyingNeedsThePriceAndCountsOnlyAnOwnKey) {
    struct Case {
        int tractor;
        int cash;
        int keyBefore;  // -1: never written
        bool bought;
    };
    // The price is 1000 times the tractor's number: 7000 just buys tractor 7, while 7999 is one
    // short for tractor 8. Tractors 5 and 6 start with a 1 in their key, which is not their own
    // number and so does not count as owned. No tractor appears twice, so a purchase in one case
    // cannot decide a later one.
    for (Case c : {Case{7, 7000, -1, true}, Case{8, 7999, -1, false}, Case{1, 1000, -1, true},
                   Case{2, 1999, -1, false}, Case{19, 19000, -1, true}, Case{5, 5000, 1, true},
                   Case{6, 5999, 1, false}, Case{12, 0, -1, false}}) {
        const std::string key = "unlock" + std::to_string(c.tractor);
        prefs().setInt("totalCash", c.cash);
        if (c.keyBefore >= 0) {
            prefs().setInt(key, c.keyBefore);
        }
        openMenu();
        stepTo(c.tractor);
        ASSERT_EQ(offer(), "buy " + std::to_string(c.tractor)) << "not owned: " << key;
        // The click is counted whether the purchase succeeds or is refused.
        const int before = clicks();
        call(garage(), ("Buy" + std::to_string(c.tractor)).c_str());
        EXPECT_EQ(clicks(), before + 1);
        if (c.bought) {
            EXPECT_EQ(prefs().getInt("totalCash"), c.cash - 1000 * c.tractor) << key;
            // Ownership is stored as the tractor's own number, for example 7 in "unlock7".
            EXPECT_EQ(prefs().getInt(key), c.tractor) << key;
            EXPECT_EQ(offer(), "select " + std::to_string(c.tractor));
            EXPECT_FALSE(shown("BuyPanel"));
        } else {
            EXPECT_EQ(prefs().getInt("totalCash"), c.cash) << key;
            // A refusal must neither create a missing key nor change an old one. Reading a missing
            // key gives 0, so hasKey is needed to tell the two apart.
            EXPECT_EQ(prefs().hasKey(key), c.keyBefore >= 0) << key;
            EXPECT_EQ(prefs().getInt(key), c.keyBefore >= 0 ? c.keyBefore : 0) << key;
            EXPECT_TRUE(shown("BuyPanel")) << key;
            EXPECT_EQ(offer(), "") << "no button until the player steps away and back";
            call(garage(), "closeBuyPanel");
            EXPECT_FALSE(shown("BuyPanel"));
        }
        // The offer has to survive the garage's own refresh, and closing the panel must not bring
        // the buy button back.
        frames(1);
        EXPECT_EQ(offer(), c.bought ? "select " + std::to_string(c.tractor) : "") << key;
    }
}

TEST_F(GarageTest, SteppingWrapsAndOffersBuyOrSelect) {
    prefs().setInt("unlock3", 3);
    prefs().setInt("unlock4", 1);  // another number: not owned
    openMenu();
    EXPECT_EQ(offer(), "select 0");
    struct Case {
        const char* op;
        int from;
        int to;
        const char* offer;
    };
    // Covers both wraps, 19 to 0 and 0 to 19, and steps onto an owned and an unowned tractor from
    // either side. Arriving at tractor 0 shows no button at first, hence the empty offers.
    for (Case c : {Case{"nextv", 19, 0, ""}, Case{"previousv", 0, 19, "buy 19"},
                   Case{"nextv", 2, 3, "select 3"}, Case{"nextv", 3, 4, "buy 4"},
                   Case{"previousv", 4, 3, "select 3"}, Case{"previousv", 1, 0, ""}}) {
        // Setting the position directly avoids walking there, and the step then starts from this
        // value.
        garage()->posint = c.from;
        call(garage(), c.op);
        EXPECT_EQ(garage()->posint, c.to) << c.op << " from " << c.from;
        EXPECT_EQ(offer(), c.offer) << c.op << " from " << c.from;
        frames(1);
        EXPECT_EQ(prefs().getInt("carselected"), c.to);
        if (c.to == 0) {
            EXPECT_EQ(offer(), "select 0") << "tractor 0's select button comes with the frame";
        }
    }
}

TEST_F(GarageTest, AnOwnedTractorsBuyButtonIsHiddenAgainEveryFrame) {
    prefs().setInt("unlock6", 6);
    prefs().setInt("unlock8", 7);
    openMenu();
    garage()->posint = 8;  // at tractor 0 every buy button hides anyway
    engine.find("Buy6", true)->setActive(true);
    engine.find("Buy8", true)->setActive(true);
    // The refresh compares each key with its tractor's number: 6 in "unlock6" hides Buy6, while 7
    // in "unlock8" leaves Buy8 for sale.
    frames(1);
    EXPECT_FALSE(shown("Buy6"));
    EXPECT_TRUE(shown("Buy8"));
}

TEST_F(GarageTest, SelectingStoresTheTractorAndOpensModesATenthOfASecondLater) {
    prefs().setInt("unlock2", 2);
    openMenu();
    showPanels({4});
    stepTo(2);
    call(garage(), "select2");
    EXPECT_EQ(prefs().getInt("carselectednow"), 2);
    frames(5);  // 0.083 s
    EXPECT_EQ(panelState(), "000010");
    // Seven frames make 0.117 s, past the tenth of a second, so the garage panel (index 4) has
    // given way to the mode panel (index 5).
    frames(2);
    EXPECT_EQ(panelState(), "000001");
    frames(1);
    EXPECT_TRUE(ads().bannerVisible("medium"));
    EXPECT_FALSE(ads().bannerVisible("bottomleft"));
    // Tractor 0's operation carries no number, and it must replace the 2 stored above.
    call(garage(), "select");
    EXPECT_EQ(prefs().getInt("carselectednow"), 0);
}

TEST_F(GarageTest, FreeCashAsksForARewardedVideoPayingCash) {
    openMenu();
    call(garage(), "watchfreeCash");
    EXPECT_EQ(prefs().getInt("freecash"), 10);
    EXPECT_EQ(ads().journalCount("show rewarded"), 1);
}

TEST_F(GarageTest, CameraCirclesTheStandAtSixDegreesASecondLookingAtIt) {
    openMenu();
    Transform& cam = garage()->transform();
    const Vec3 centre{0, 1, 0};
    const Vec3 before = cam.position() - centre;
    // Sixty frames are one second of play, so the angle measured below is also the speed in
    // degrees per second.
    frames(60);
    const Vec3 after = cam.position() - centre;
    EXPECT_NEAR(after.length(), before.length(), 1e-3f);
    EXPECT_NEAR(after.y, before.y, 1e-3f);
    // The angle between the two offsets follows from their dot product divided by both lengths.
    // The offsets include the height above the centre, so raising the camera would make this angle
    // smaller than its turn about the vertical axis.
    const float degrees =
        std::acos(dot(before, after) / (before.length() * after.length())) * kRad2Deg;
    EXPECT_NEAR(degrees, 6.0f, 0.15f);
    // Two unit vectors have a dot product of 1 only when they point the same way.
    EXPECT_NEAR(dot(cam.forward(), (centre - cam.position()).normalized()), 1.0f, 1e-4f);
}

TEST_F(GarageTest, BackFromAWonLevelOpensTheLevelGridOnce) {
    struct Case {
        int completNext;
        const char* panels;
        int after;
    };
    // A stored 10 asks for the level grid once: opening the menu shows panel 1 and turns the value
    // into 100, so the next opening starts at the main panel. Other values are left as they are.
    for (Case c : {Case{10, "010000", 100}, Case{100, "100000", 100}, Case{20, "100000", 20},
                   Case{0, "100000", 0}}) {
        prefs().setInt("completNext", c.completNext);
        openMenu();
        EXPECT_EQ(panelState(), c.panels) << c.completNext;
        EXPECT_EQ(prefs().getInt("completNext"), c.after) << c.completNext;
    }
}

TEST_F(GarageTest, BackButtonsReloadTheMenuAtTractorZero) {
    openMenu();
    // Moving away from tractor 0 first makes the 0 below proof of the reload.
    stepTo(5);
    call(garage(), "SelectionBack");
    frames(3);
    EXPECT_EQ(garage()->posint, 0);
    EXPECT_EQ(prefs().getInt("carselected"), 0);
    stepTo(5);
    call(garage(), "CarslectionBtn");
    frames(2);
    EXPECT_EQ(garage()->posint, 0);
}

}  // namespace
}  // namespace fg::testing
