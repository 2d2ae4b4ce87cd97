/*
 * Runs the garage: circling the stand, stepping through the tractors, buying and selecting, then
 * moving on to the mode and level panels. posint is the tractor on show, and the offered button
 * follows from it and from the stored ownership. update() refreshes the level grid from the store
 * in each frame, so a newly chosen mode only has to be stored for the grid to follow. Selecting a
 * tractor stores it under a key of its own and opens the mode panel a moment later; choosing a
 * mode leads to the level grid.
 */
#include "menu/CameraClass.h"

#include <string>
#include <utility>

#include "ads/AdsManager.h"
#include "audio/Bgsoundscript.h"
#include "audio/MenuSound.h"
#include "menu/MenuCommon.h"
#include "platform/engine/Engine.h"
#include "platform/store/Store.h"
#include "state/Keys.h"

namespace fg {

namespace {

template <size_t... I>
void registerTractorEntries(ClassBuilder<CameraClass>& b, std::index_sequence<I...>) {
    (b.op(("Buy" + std::to_string(I + 1)).c_str(), &CameraClass::BuyEntry<I + 1>), ...);
    b.op("select", &CameraClass::selectEntry<0>);
    (b.op(("select" + std::to_string(I + 1)).c_str(), &CameraClass::selectEntry<I + 1>), ...);
}

using menu::kExit;
using menu::kGarage;
using menu::kLevels;
using menu::kLoading;
using menu::kMain;
using menu::kModes;

}  // namespace

FG_REFLECT(CameraClass, b) {
    b.field("target", &CameraClass::target);
    b.field("posint", &CameraClass::posint);
    b.field("BuyPanel", &CameraClass::BuyPanel);
    b.field("buyBTN", &CameraClass::buyBTN);
    b.field("selectBTN", &CameraClass::selectBTN);
    b.field("CameraclassGO", &CameraClass::CameraclassGO);
    b.field("levelsPanel", &CameraClass::levelsPanel);
    b.field("levelLockedPanel", &CameraClass::levelLockedPanel);
    b.op("nextv", &CameraClass::nextv);
    b.op("previousv", &CameraClass::previousv);
    b.op("closeBuyPanel", &CameraClass::closeBuyPanel);
    b.op("watchfreeCash", &CameraClass::watchfreeCash);
    b.op("SelectionBack", &CameraClass::SelectionBack);
    b.op("CarslectionBtn", &CameraClass::CarslectionBtn);
    b.op("modemountain", &CameraClass::modemountain);
    b.op("modecity", &CameraClass::modecity);
    b.op("modedesert", &CameraClass::modedesert);
    b.op("modesnow", &CameraClass::modesnow);
    b.op("backfromMode", &CameraClass::backfromMode);
    b.op("lvlselected", &CameraClass::lvlselected);
    b.op("lvlselectedx", &CameraClass::lvlselectedx);
    registerTractorEntries(b, std::make_index_sequence<CameraClass::kTractors - 1>{});
}

void CameraClass::hideAll(const std::vector<Ref<GameObject>>& buttons) {
    for (const auto& b : buttons) {
        menu::setShown(b, false);
    }
}

void CameraClass::start() {
    engine().setTimeScale(1);
    applyMenuSoundSetting(engine(), nullptr, nullptr);
    hideAll(selectBTN);
    // Back from a won level with "next": straight to the level grid, once.
    if (prefs().getInt(keys::completNext) == 10) {
        menu::switchPanels(CameraclassGO, {kLevels}, {kMain, kExit, kLoading, kGarage, kModes});
        // Any value but 10 ends the request; without this write each later start of the menu would
        // open on the level grid.
        prefs().setInt(keys::completNext, 100);
        if (AdsManager* a = menu::ads(world())) {
            a->showBannerTopRight();
            a->showBannerBottomLeft();
            a->hideBannerbottomCentre();
            a->hideBannerbottomRight();
            a->hideBannertopCentre();
            a->hideBannerMedium();
            a->hideBannertopLeft();
        }
    }
}

void CameraClass::update() {
    Store& st = prefs();
    if (posint == 0) {
        // Tractor 0 is free: its select button is the only offer.
        hideAll(buyBTN);
        menu::setShown(selectBTN, 0, true);
    }
    if (GameObject* centre = target.empty() ? nullptr : target[0].get()) {
        point = centre->transform().position();
        transform().rotateAround(point, Vec3::up(), 3 * speedMod * time().deltaTime);
        // Aiming has to follow the move, since the direction depends on the camera's new position.
        transform().lookAt(point);
    }
    // This is the tractor on show, which changes with each step; the one the player settles on is
    // stored by choose() under carselectednow.
    st.setInt(keys::carselected, posint);
    for (int k = 1; k < kTractors; ++k) {
        if (menu::tractorOwned(st, k)) {
            menu::setShown(buyBTN, k - 1, false);
        }
    }
    menu::openLevelGrid(st, levelsPanel.get(), levelLockedPanel.get());
}

// Clears both rows first, so that no button of the previous tractor stays behind. Tractor 5 gets
// selectBTN[5] when owned and buyBTN[4] when not, because the buy row has no entry for the free
// tractor 0.
void CameraClass::showOfferFor(int tractor) {
    hideAll(buyBTN);
    hideAll(selectBTN);
    if (tractor < 1 || tractor >= kTractors) {
        return;  // tractor 0's select button comes back with the next frame
    }
    if (menu::tractorOwned(prefs(), tractor)) {
        menu::setShown(selectBTN, tractor, true);
    } else {
        menu::setShown(buyBTN, tractor - 1, true);
    }
}

void CameraClass::nextv() {
    playClick(world());
    // Stepping wraps round at both ends: after 19 comes 0, and previousv() goes from 0 to 19.
    posint = posint + 1 >= kTractors ? 0 : posint + 1;
    showOfferFor(posint);
}

void CameraClass::previousv() {
    playClick(world());
    posint = posint == 0 ? kTractors - 1 : posint - 1;
    showOfferFor(posint);
}

void CameraClass::buy(int tractor) {
    playClick(world());
    Store& st = prefs();
    // The price grows with the index: tractor 7 costs 7000, so a player with 7500 keeps 500. Cash
    // equal to the price is enough.
    const int price = kPricePerIndex * tractor;
    const int cash = st.getInt(keys::totalCash);
    if (cash < price) {
        menu::setShown(BuyPanel, true);
    } else {
        st.setInt(keys::totalCash, cash - price);
        // The value stored is the tractor's own number, not a flag value common to all.
        st.setInt(keys::unlockKey(tractor), tractor);
        menu::setShown(selectBTN, tractor, true);
    }
    menu::setShown(buyBTN, tractor - 1, false);
}

void CameraClass::closeBuyPanel() {
    playClick(world());
    menu::setShown(BuyPanel, false);
}

void CameraClass::watchfreeCash() {
    playClick(world());
    // Stored before the video is asked for; the button inside a level stores 20 under the same
    // key.
    prefs().setInt(keys::freecash, 10);
    if (AdsManager* a = menu::ads(world())) {
        a->rewardedvideoAD();
    }
}

void CameraClass::choose(int tractor) {
    playClick(world());
    // ChosenTractorSkin reads this key when a level starts, to pick the paint.
    prefs().setInt(keys::carselectednow, tractor);
    invoke("lvlselected", 0.1f);
}

void CameraClass::lvlselected() {
    menu::switchPanels(CameraclassGO, {kModes}, {kMain, kLevels, kExit, kLoading, kGarage});
    playClick(world());
    if (AdsManager* a = menu::ads(world())) {
        a->showBannerMediums();
        a->hideBannerbottomLeft();
    }
}

void CameraClass::SelectionBack() {
    playClick(world());
    engine().loadSceneAsync("MainMenu");
}

void CameraClass::CarslectionBtn() {
    playClick(world());
    engine().loadScene("MainMenu");
}

void CameraClass::chooseMode(int mode) {
    // The mode has to be in the store before update() next refreshes the grid, which
    // lvlselectedx() locks until then.
    prefs().setInt(keys::modeselect, mode);
    lvlselectedx();
    if (AdsManager* a = menu::ads(world())) {
        a->hideBannerMedium();
        a->showBannerBottomLeft();
        a->hideBannertopLeft();
    }
    playClick(world());
}

void CameraClass::modemountain() {
    chooseMode(1);
}
void CameraClass::modecity() {
    chooseMode(2);
}
void CameraClass::modedesert() {
    chooseMode(3);
}
void CameraClass::modesnow() {
    chooseMode(4);
}

void CameraClass::lvlselectedx() {
    menu::switchPanels(CameraclassGO, {kLevels}, {kMain, kExit, kLoading, kGarage, kModes});
    // The next frame's refresh reopens only what the new choice has reached.
    menu::lockLevelGrid(levelLockedPanel.get());
}

void CameraClass::backfromMode() {
    menu::switchPanels(CameraclassGO, {kGarage}, {kMain, kLevels, kExit, kLoading, kModes});
    if (AdsManager* a = menu::ads(world())) {
        a->hideBannerMedium();
        a->showBannerBottomLeft();
    }
    playClick(world());
}

}  // namespace fg
