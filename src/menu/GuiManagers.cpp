/*
 * Runs the main menu's panels. Buttons arrive as text in GuiButtons(), where each known name
 * stands for a change of panels, a banner layout or quitting. lvlSelection() is the way into a
 * level: it checks and takes a life, stores the level number, shows the loading panel and starts
 * two frame-counting routines, one for the scene and one for the interstitial. Meanwhile update()
 * keeps the sound buttons in line with the stored setting and handles the escape key.
 */
#include "menu/GuiManagers.h"

#include <cstdlib>

#include "ads/AdsManager.h"
#include "audio/Bgsoundscript.h"
#include "audio/MenuSound.h"
#include "menu/MenuCommon.h"
#include "platform/audio/Audio.h"
#include "platform/engine/Engine.h"
#include "platform/store/Store.h"
#include "platform/ui/Input.h"
#include "services/LivesService.h"
#include "state/GameSettings.h"
#include "state/Keys.h"

namespace fg {

FG_REFLECT(GuiManagers, b) {
    b.field("Guipanels", &GuiManagers::Guipanels);
    b.field("Sound_On", &GuiManagers::Sound_On);
    b.field("Sound_Off", &GuiManagers::Sound_Off);
    b.field("levelsPanel", &GuiManagers::levelsPanel);
    b.field("levelLockedPanel", &GuiManagers::levelLockedPanel);
    b.field("checklife", &GuiManagers::checklife);
    b.op("GuiButtons", &GuiManagers::GuiButtons);
    b.op("lvlSelection", &GuiManagers::lvlSelection);
    b.op("Openlinks", &GuiManagers::Openlinks);
    b.op("SoundOn", &GuiManagers::SoundOn);
    b.op("SoundOff", &GuiManagers::SoundOff);
    b.op("backfromLevel", &GuiManagers::backfromLevel);
}

namespace {

using menu::kExit;
using menu::kGarage;
using menu::kLevels;
using menu::kLoading;
using menu::kMain;
using menu::kModes;

/// The banner layout while the player is choosing: bottom-left instead of the medium one.
void choosingBanners(World& world) {
    if (AdsManager* a = menu::ads(world)) {
        a->hideBannerMedium();
        a->showBannerBottomLeft();
    }
}

/// The banner layout of the main panel and the loading screen.
void restingBanners(World& world) {
    if (AdsManager* a = menu::ads(world)) {
        a->showBannerMediums();
        a->hideBannerbottomLeft();
    }
}

}  // namespace

void GuiManagers::start() {
    engine().setTimeScale(1);
    prefs().setInt(keys::chechstatus, 0);
    menu::openLevelGrid(prefs(), levelsPanel.get(), levelLockedPanel.get());
}

void GuiManagers::update() {
    applyMenuSoundSetting(engine(), Sound_On.get(), Sound_Off.get());
    if (!engine().input().getKeyDown("escape")) {
        return;
    }
    // The two cases must exclude each other: after the first switch the exit panel is shown, and a
    // separate second test would close it again in the same frame.
    if (menu::panelShown(Guipanels, kMain)) {
        menu::switchPanels(Guipanels, {kExit}, {kMain});
    } else if (menu::panelShown(Guipanels, kExit)) {
        menu::switchPanels(Guipanels, {kMain}, {kExit});
    }
}

// Names are compared exactly, case included; one that matches nothing changes no panel but still
// clicks.
void GuiManagers::GuiButtons(const std::string& btn) {
    if (btn == "Play") {
        menu::switchPanels(Guipanels, {kGarage}, {kMain, kLevels, kExit, kLoading});
        choosingBanners(world());
    } else if (btn == "Mode") {
        menu::switchPanels(Guipanels, {kModes}, {kMain, kLevels, kExit, kLoading, kGarage});
        choosingBanners(world());
    } else if (btn == "Exit") {
        menu::switchPanels(Guipanels, {kExit}, {kMain, kLevels, kLoading, kGarage});
    } else if (btn == "Back" || btn == "BackFromSelection") {
        menu::switchPanels(Guipanels, {kMain}, {kLevels, kExit, kLoading, kGarage});
        restingBanners(world());
    } else if (btn == "BackFromLevels") {
        menu::switchPanels(Guipanels, {kModes}, {kMain, kLevels, kExit, kLoading, kGarage});
        restingBanners(world());
    } else if (btn == "Yes") {
        engine().log().info("Application quit from the exit dialog");
        engine().quit();
    } else if (btn == "No") {
        menu::switchPanels(Guipanels, {kMain}, {kLevels, kExit, kLoading, kGarage, kModes});
    }
    playClick(world());
}

void GuiManagers::lvlSelection(int lvl) {
    playClick(world());
    // A game always has its lives service; a level opened without one costs nothing.
    if (LivesService* lives = world().system<LivesService>()) {
        // Tested before any panel or the level number changes, so a player without lives stays on
        // the level grid and only gets the checklife notice. Text that does not start with a
        // number reads as 0 here.
        if (std::atoi(lives->livesText().c_str()) <= 0) {
            menu::setShown(checklife, true);
            return;
        }
        lives->consumeLife();
    }
    // Set before the scene is loaded, because the level's scripts read it: the landmine group
    // depends on it, and so does the progress recorded at the end.
    lvlNumber = lvl;
    menu::setShown(Guipanels, kLevels, false);
    menu::setShown(Guipanels, kLoading, true);
    menu::setShown(Guipanels, kModes, false);
    startRoutine(loadLevelAfterFrames());
    startRoutine(interstitialAfterFrames());
    restingBanners(world());
}

Routine GuiManagers::loadLevelAfterFrames() {
    // The loading panel is already switched on, and this wait gives it kLoadFrames frames before
    // the load begins.
    for (int waits = 0; waits < kLoadFrames; ++waits) {
        co_await nextFrame();
    }
    engine().loadSceneAsync("GP1");
}

Routine GuiManagers::interstitialAfterFrames() {
    for (int waits = 0; waits < kInterstitialFrames; ++waits) {
        co_await nextFrame();
    }
    if (AdsManager* a = menu::ads(world())) {
        a->ShowAdmobVexel();
    }
}

void GuiManagers::Openlinks(const std::string& btn) {
    // Other names are ignored without even a click, unlike in GuiButtons().
    if (btn == "Rate") {
        engine().application().openUrl(engine().settings().get(settings::rateUrl));
        playClick(world());
    }
}

// Goes with the Sound_On button, which is shown while sound plays: pressing it swaps the buttons,
// pauses the audio and stores 2. SoundOff() does the reverse and stores 3, so 3 is the audible
// state.
void GuiManagers::SoundOn() {
    menu::setShown(Sound_On, false);
    menu::setShown(Sound_Off, true);
    engine().audio().setPaused(true);
    prefs().setInt(keys::Sound, 2);
    playClick(world());
}

void GuiManagers::SoundOff() {
    menu::setShown(Sound_On, true);
    menu::setShown(Sound_Off, false);
    engine().audio().setPaused(false);
    prefs().setInt(keys::Sound, 3);
    playClick(world());
}

void GuiManagers::backfromLevel() {
    playClick(world());
}

}  // namespace fg
