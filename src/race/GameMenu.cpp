/*
 * Runs the race menu as a set of panels switched on and off by hand, with the camera's follow
 * target moved to match. Button names arrive in Buttons and the escape key in update; both work
 * through the same show and moveCamera helpers. The way to a race goes from "play" to a colour,
 * which stores the choice and opens the level grid, and from there to Levelselection, which times
 * an ad and then the scene load. Banners are changed along the way, and a world without an ads
 * manager skips them.
 */
#include "race/GameMenu.h"

#include "ads/AdsManager.h"
#include "audio/Bgsoundscript.h"
#include "platform/engine/Engine.h"
#include "platform/store/Store.h"
#include "platform/ui/Input.h"
#include "state/GameSettings.h"
#include "state/Keys.h"
#include "vehicle/RMCSmoothFollow.h"

namespace fg {

FG_REFLECT(GameMenu, b) {
    b.field("MenuPenal", &GameMenu::MenuPenal);
    b.field("LevelSelection", &GameMenu::LevelSelection);
    b.field("ExitPenal", &GameMenu::ExitPenal);
    b.field("Loading", &GameMenu::Loading);
    b.field("CycleSelection", &GameMenu::CycleSelection);
    b.field("Tittle", &GameMenu::Tittle);
    b.field("cam1", &GameMenu::cam1);
    b.field("CamPos1", &GameMenu::CamPos1);
    b.field("CamPos2", &GameMenu::CamPos2);
    b.field("CamPos3", &GameMenu::CamPos3);
    b.op("Buttons", &GameMenu::Buttons);
    b.op("exitttt", &GameMenu::exitttt);
    b.op("no", &GameMenu::no);
    b.op("yes", &GameMenu::yes);
    b.op("Levelselection", &GameMenu::Levelselection);
    b.op("raceInterstitial", &GameMenu::raceInterstitial);
    b.op("loadRace", &GameMenu::loadRace);
}

namespace {

void show(const Ref<GameObject>& o, bool on) {
    if (GameObject* g = o.get()) {
        g->setActive(on);
    }
}

// A panel counts as shown only if its parents are active too, so one under a hidden root does not
// claim the back key.
bool shown(const Ref<GameObject>& o) {
    GameObject* g = o.get();
    return g && g->activeInHierarchy();
}

AdsManager* ads(World& world) {
    return AdsManager::Instance(world);
}

/// The banner layout after the back key or button: the medium rectangle, no bottom-right.
void backBanners(World& world) {
    if (AdsManager* a = ads(world)) {
        a->showBannerMediums();
        a->hideBannerbottomRight();
    }
}

}  // namespace

// Only the follow target changes here; RMCSmoothFollow does the moving. Without a camera or that
// component the panels still switch and the view stays put.
void GameMenu::moveCamera(const Ref<GameObject>& marker) {
    GameObject* cam = cam1.get();
    if (auto* follow = cam ? cam->getComponent<RMCSmoothFollow>() : nullptr) {
        follow->target = marker;
    }
}

// Reached both from a colour choice and from start, so it sets every panel but Loading itself
// instead of relying on what was open before.
void GameMenu::openLevelGrid() {
    show(Tittle, false);
    show(MenuPenal, false);
    show(CycleSelection, false);
    show(LevelSelection, true);
    moveCamera(CamPos3);
    show(ExitPenal, false);
}

void GameMenu::start() {
    engine().setTimeScale(1);
    AdsManager* a = ads(world());
    // A stored 10 is a request to open on the level grid. Writing 20 uses it up, so the next visit
    // gets the main panel unless 10 is stored again.
    if (prefs().getInt(keys::completNext) == 10) {
        openLevelGrid();
        prefs().setInt(keys::completNext, 20);
        if (a) {
            a->showBannerTopLeft();
            a->showBannerTopRight();
            a->hideBannerMedium();
            a->hideBannerbottomCentre();
            a->showBannerBottomRight();
        }
    } else if (a) {
        a->showBannerTopLeft();
        a->showBannerTopRight();
        a->showBannerMediums();
        a->hideBannerbottomCentre();
        a->hideBannerbottomRight();
    }
    if (a) {
        a->showBannerBottomLeft();
        a->hideBannertopCentre();
    }
    engine().setTimeScale(1);
}

void GameMenu::update() {
    if (!engine().input().getKeyDown("escape")) {
        return;
    }
    // One step per press. The chain has to be else-if: closing the grid turns MenuPenal on, and a
    // separate test after it would see that and open the exit dialog at once.
    if (shown(LevelSelection)) {
        show(MenuPenal, true);
        show(Tittle, true);
        show(cam1, true);
        show(LevelSelection, false);
        show(ExitPenal, false);
        moveCamera(CamPos1);
    } else if (shown(MenuPenal)) {
        show(MenuPenal, false);
        show(Tittle, false);
        show(LevelSelection, false);
        show(ExitPenal, true);
    } else if (shown(ExitPenal)) {
        show(MenuPenal, true);
        show(Tittle, true);
        show(LevelSelection, false);
        show(ExitPenal, false);
    } else {
        return;  // the colour panel does not react to the key
    }
    backBanners(world());
}

// Follows the same steps as the escape key, but also leaves the colour panel, and closing the exit
// dialog this way does not touch the banners.
void GameMenu::back() {
    if (shown(LevelSelection) || shown(CycleSelection)) {
        // The colour panel keeps its state: the main panel comes up over it.
        show(MenuPenal, true);
        show(Tittle, true);
        show(cam1, true);
        show(LevelSelection, false);
        show(ExitPenal, false);
        moveCamera(CamPos1);
        backBanners(world());
    } else if (shown(MenuPenal)) {
        show(MenuPenal, false);
        show(Tittle, false);
        show(LevelSelection, false);
        show(ExitPenal, true);
        backBanners(world());
    } else if (shown(ExitPenal)) {
        show(MenuPenal, true);
        show(Tittle, true);
        show(LevelSelection, false);
        show(ExitPenal, false);
    }
}

// The two numberings are independent and cannot be derived from each other: red is cycle 1 with
// tractorSelect 2, blue is 2 with 1. Cycle is the one GamePlay turns into an index for its sets of
// four.
void GameMenu::chooseCycle(int cycle, int tractorSelect) {
    openLevelGrid();
    Cycle = cycle;
    prefs().setInt(keys::tractorSelect, tractorSelect);
}

void GameMenu::Buttons(const std::string& name) {
    Engine& e = engine();
    if (name == "play") {
        show(Tittle, false);
        show(MenuPenal, false);
        show(CycleSelection, true);
        show(LevelSelection, false);
        moveCamera(CamPos2);
        show(ExitPenal, false);
        if (AdsManager* a = ads(world())) {
            a->hideBannerMedium();
            a->showBannerBottomRight();
            a->showBannerBottomLeft();
        }
    } else if (name == "CycleRed") {
        chooseCycle(1, 2);
    } else if (name == "CycleBlue") {
        chooseCycle(2, 1);
    } else if (name == "CycleYellow") {
        chooseCycle(3, 4);
    } else if (name == "CycleGreen") {
        chooseCycle(4, 3);
    } else if (name == "rateus") {
        e.application().openUrl(e.settings().get(settings::rateUrl));
    } else if (name == "more") {
        e.application().openUrl(e.settings().get(settings::moreGamesUrl));
    } else if (name == "exit") {
        show(MenuPenal, false);
        show(LevelSelection, false);
        show(ExitPenal, true);
    } else if (name == "yes") {
        e.log().info("Application quit from the race menu");
        e.quit();
    } else if (name == "no") {
        show(MenuPenal, true);
        show(Tittle, true);
        show(cam1, true);
        show(LevelSelection, false);
        show(ExitPenal, false);
    } else if (name == "Home") {
        // The loading panel goes up first because the load is asynchronous and the menu stays on
        // screen meanwhile.
        show(Loading, true);
        e.loadSceneAsync("Main Menu");
    } else if (name == "back") {
        back();
    } else if (name == "cycleSelect") {
        moveCamera(CamPos2);
    }
    // "GameIcon1", "GameIcon2" and any other name: only the click.
    playClick(world());
}

void GameMenu::exitttt() {
    show(ExitPenal, true);
}

void GameMenu::no() {
    show(ExitPenal, false);
}

void GameMenu::yes() {
    engine().log().info("Application quit from the race menu");
    engine().quit();
}

void GameMenu::Levelselection(int /*LevelNum*/) {
    // The race is the same whichever button of the grid was pressed.
    show(Loading, true);
    // Both delays count from the press: the ad step runs at 1.5 s and the scene load at 4 s, which
    // leaves 2.5 s between them.
    invoke("raceInterstitial", 1.5f);
    invoke("loadRace", 4);
    playClick(world());
    backBanners(world());
}

void GameMenu::raceInterstitial() {
    if (AdsManager* a = ads(world())) {
        a->hideBannerMedium();
        a->ShowAdmobVexel();
    }
}

void GameMenu::loadRace() {
    engine().loadSceneAsync("GamePlay");
}

}  // namespace fg
