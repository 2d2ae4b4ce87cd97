/*
 * Runs the showroom as a stack of panels that MenuBtn and back switch on and off; the current
 * screen is not stored but read from which panels are active. The balance and the bought buses
 * live in the preferences store, while BusIndex and LevelSelected come from the shared base.
 * showNext and showPrevious move BusIndex, showBus displays that bus, and ShowInfo offers either
 * play or buy for it. LevelSelect records the level, puts up the loading panel and leaves the
 * scene change to a routine that waits first.
 */
#include "extras/MainMenuManager.h"

#include "platform/audio/Audio.h"
#include "platform/engine/Engine.h"
#include "platform/store/Store.h"
#include "platform/ui/Input.h"
#include "platform/ui/Ui.h"
#include "state/GameSettings.h"
#include "state/Keys.h"

namespace fg {

FG_REFLECT(MainMenuManager, b) {
    b.field("menupanel", &MainMenuManager::menupanel);
    b.field("click", &MainMenuManager::click);
    b.field("ads", &MainMenuManager::ads);
    b.field("BustTexture", &MainMenuManager::BustTexture);
    b.field("playButton", &MainMenuManager::playButton);
    b.field("buyButton", &MainMenuManager::buyButton);
    b.field("PriceText", &MainMenuManager::PriceText);
    b.field("mainCamera", &MainMenuManager::mainCamera);
    b.field("Scoretext", &MainMenuManager::Scoretext);
    b.field("bus", &MainMenuManager::bus);
    b.op("MenuBtn", &MainMenuManager::MenuBtn);
    b.op("buyBuses", &MainMenuManager::buyBuses);
    b.op("LevelSelect", &MainMenuManager::LevelSelect);
    b.op("showNext", &MainMenuManager::showNext);
    b.op("showPrevious", &MainMenuManager::showPrevious);
    b.op("ShowInfo", &MainMenuManager::ShowInfo);
}

namespace {

// Indices into menupanel, so they must stay in step with the order of that list.
constexpr int kMain = 0;
constexpr int kStand = 1;
constexpr int kSets = 2;
constexpr int kGrid1 = 3;
constexpr int kLoading = 4;
constexpr int kExit = 5;
constexpr int kGrid3 = 6;

void setShown(const Ref<GameObject>& o, bool on) {
    if (GameObject* g = o.get()) {
        g->setActive(on);
    }
}

}  // namespace

int MainMenuManager::price(int bus) {
    // The price rises by 1000 a bus: bus 1 costs 2000 and bus 4 costs 5000.
    return bus >= 1 && bus <= 4 ? 1000 * (bus + 1) : 0;
}

bool MainMenuManager::owned(int bus) const {
    if (bus == 0) {
        return true;
    }
    // The range is tested first, so a key is looked up only for buses that can be bought.
    return bus >= 1 && bus <= 4 && prefs().getInt(keys::busKey(bus)) > 0;
}

bool MainMenuManager::open(int panel) const {
    // A list too short to hold the panel counts as closed. Only the upper end is checked, so panel
    // must not be negative.
    GameObject* p = panel < static_cast<int>(menupanel.size())
                        ? menupanel[static_cast<size_t>(panel)].get()
                        : nullptr;
    return p && p->activeSelf();
}

void MainMenuManager::show(int panel, bool on) {
    if (panel < static_cast<int>(menupanel.size())) {
        setShown(menupanel[static_cast<size_t>(panel)], on);
    }
}

void MainMenuManager::playClick() {
    if (AudioSource* src = ads.get(); src && click) {
        src->playOneShot(click);
    }
}

void MainMenuManager::start() {
    // Restores normal speed in case the scene before left the time scale changed.
    engine().setTimeScale(1);
    if (GameManagerShared::isnext) {
        // Back from a bus level: straight to the level sets.
        show(kSets, true);
        show(kMain, false);
    }
    ads = gameObject()->getComponent<AudioSource>();
    if (Text* t = Scoretext.get()) {
        t->text = std::to_string(prefs().getInt(keys::Score));
    }
}

void MainMenuManager::update() {
    // The balance is read again each frame, so a change made anywhere in the store shows without a
    // call to this class.
    if (Text* t = Scoretext.get()) {
        t->text = std::to_string(prefs().getInt(keys::Score));
    }
    if (GameObject* b = bus.get()) {
        Vec3 e = b->transform().eulerAngles();
        // 25 degrees a second, a full turn in 14.4 seconds at any frame rate.
        e.y += 25 * time().deltaTime;
        b->transform().setEulerAngles(e);
    }
    if (engine().input().getKeyDown("escape")) {
        MenuBtn("Back");
    }
}

void MainMenuManager::MenuBtn(const std::string& name) {
    Engine& e = engine();
    if (name == "Play") {
        show(kMain, false);
        show(kStand, true);
        setShown(mainCamera, true);
    } else if (name == "Rateus") {
        e.application().openUrl(e.settings().get(settings::rateUrl));
    } else if (name == "more") {
        e.application().openUrl(e.settings().get(settings::moreGamesUrl));
    } else if (name == "Right") {
        showNext();
    } else if (name == "Left") {
        showPrevious();
    } else if (name == "Next") {
        show(kStand, false);
        show(kSets, true);
    } else if (name == "1") {
        // LevelSelect receives only a level number, so the chosen set has to be stored here, as
        // its grid opens.
        prefs().setInt(keys::Mode, 1);
        show(kSets, false);
        show(kGrid1, true);
        unlockGrid(kGrid1, "LevelsUnlocked1", "first");
    } else if (name == "3") {
        prefs().setInt(keys::Mode, 3);
        show(kSets, false);
        show(kGrid3, true);
        unlockGrid(kGrid3, "LevelsUnlocked3", "second");
    } else if (name == "Yes") {
        e.log().info("Application quit from the bus showroom");
        e.quit();
    } else if (name == "No") {
        playClick();
        show(kExit, false);
    } else if (name == "Back") {
        back();
    }
}

void MainMenuManager::back() {
    // The exit dialog opens over the main panel, which stays active, so kExit tells the first two
    // cases apart: one press opens the dialog and the next closes it.
    if (open(kMain) && !open(kExit)) {
        show(kExit, true);
    } else if (open(kMain) && open(kExit)) {
        show(kExit, false);
    } else if (open(kStand)) {
        show(kStand, false);
        show(kMain, true);
        setShown(mainCamera, false);
    } else if (open(kSets)) {
        show(kStand, true);
        show(kSets, false);
    } else if (open(kGrid1) || open(kGrid3)) {
        playClick();
        show(open(kGrid1) ? kGrid1 : kGrid3, false);
        show(kSets, true);
    }
}

void MainMenuManager::unlockGrid(int panel, const char* key, const char* word) {
    const int u = prefs().getInt(key);
    GameObject* grid = panel < static_cast<int>(menupanel.size())
                           ? menupanel[static_cast<size_t>(panel)].get()
                           : nullptr;
    GameObject* buttons = grid ? grid->child(1) : nullptr;
    // The counter is the index of the last open button, so the bound is inclusive: 0 opens the
    // first button alone and 3 opens four.
    for (int b = 0; b <= u; ++b) {
        GameObject* o = buttons ? buttons->child(b) : nullptr;
        if (!o) {
            break;  // fewer buttons than the counter reaches
        }
        if (auto* button = o->getComponent<Button>()) {
            button->interactable = true;
        }
        log().info(std::to_string(u) + word);
    }
}

void MainMenuManager::showNext() {
    BusIndex += 1;
    // The size is cast to int before 1 is taken off, so an empty list gives -1 and not a huge
    // unsigned number. With five buses, index 4 steps to 5 and wraps to 0.
    if (BusIndex > static_cast<int>(BustTexture.size()) - 1) {
        BusIndex = 0;
    }
    showBus();
}

void MainMenuManager::showPrevious() {
    BusIndex -= 1;
    if (BusIndex < 0) {
        BusIndex = static_cast<int>(BustTexture.size()) - 1;
    }
    showBus();
}

void MainMenuManager::showBus() {
    // All are hidden first, so one bus at most is visible whichever was shown before.
    for (const Ref<GameObject>& b : BustTexture) {
        setShown(b, false);
    }
    // With an empty list showPrevious leaves BusIndex at -1, so it is checked before it is used.
    if (BusIndex >= 0 && BusIndex < static_cast<int>(BustTexture.size())) {
        setShown(BustTexture[static_cast<size_t>(BusIndex)], true);
    }
    ShowInfo();
}

void MainMenuManager::ShowInfo() {
    // For an index outside 0 to 4 the buttons and the price stay as they were.
    if (BusIndex < 0 || BusIndex > 4) {
        return;
    }
    const bool mine = owned(BusIndex);
    setShown(playButton, mine);
    setShown(buyButton, !mine);
    if (Text* t = PriceText.get()) {
        t->text = BusIndex == 0 ? "Free" : std::to_string(price(BusIndex));
    }
}

void MainMenuManager::buyBuses() {
    const int b = BusIndex;
    // Bus 0 is free and is never sold.
    if (b < 1 || b > 4) {
        return;
    }
    Store& p = prefs();
    const int score = p.getInt(keys::Score);
    // Bus 1 costs 2000, so 2001 is the smallest balance that buys it, leaving 1.
    if (score <= price(b)) {
        return;  // a balance equal to the price is not enough
    }
    p.setInt(keys::busKey(b), 1);
    p.setInt(keys::Score, score - price(b));
    if (Text* t = Scoretext.get()) {
        t->text = std::to_string(score - price(b));
    }
    // owned now finds the key written above, so this swaps the buy button for the play button.
    ShowInfo();
}

void MainMenuManager::LevelSelect(int levelnum) {
    playClick();
    LevelSelected = levelnum;
    show(kLoading, true);
    startRoutine(loadLevel());
}

Routine MainMenuManager::loadLevel() {
    // Counting frames gives the loading panel time to be drawn before the load begins; 81 frames
    // are 1.35 seconds at 60 frames a second.
    for (int waits = 0; waits < kLoadFrames; ++waits) {
        co_await nextFrame();
    }
    engine().loadScene(2);
}

}  // namespace fg
