/*
 * Runs a level from placing the vehicle to the result panels. awake prepares the vehicle, time
 * limit and environment; update counts down and watches for an end. The first end seen schedules
 * GameWin or Gameover a second later, which shows a caption and, after two more seconds, the panel
 * through completeBG or failedBG. Despite its name, isgameover is true while the level can still
 * end and false once an ending is scheduled. Pause and the result panels start ad routines, whose
 * ids are kept so that Resume can stop them.
 */
#include "level/GameManager.h"

#include <cmath>

#include "ads/AdsManager.h"
#include "audio/Bgsoundscript.h"
#include "audio/soundsbtn.h"
#include "level/Level2Enable.h"
#include "level/LevelRewards.h"
#include "platform/engine/Engine.h"
#include "platform/store/Store.h"
#include "platform/ui/Ui.h"
#include "services/LivesService.h"
#include "state/Keys.h"

namespace fg {

FG_REFLECT(GameManager, b) {
    b.field("rcc", &GameManager::rcc);
    b.field("panels", &GameManager::panels);
    b.field("ispasue", &GameManager::ispasue);
    b.field("_targetTimeCount", &GameManager::_targetTimeCount);
    b.field("_timer", &GameManager::_timer);
    b.field("LevelStart", &GameManager::LevelStart);
    b.field("MapCam", &GameManager::MapCam);
    b.field("Levels", &GameManager::Levels);
    b.field("failedPanel", &GameManager::failedPanel);
    b.field("completePanel", &GameManager::completePanel);
    b.field("completePaneltext", &GameManager::completePaneltext);
    b.field("failedPaneltext", &GameManager::failedPaneltext);
    b.field("isgameover", &GameManager::isgameover);
    b.op("Pause", &GameManager::Pause);
    b.op("Resume", &GameManager::Resume);
    b.op("Restart", &GameManager::Restart);
    b.op("MainMenu", &GameManager::MainMenu);
    b.op("Next", &GameManager::Next);
    b.op("SKIP", &GameManager::SKIP);
    // Timed calls go by name, so the strings given to invoke must match the ones registered here.
    b.op("completeBGText", &GameManager::completeBGText);
    b.op("completeBG", &GameManager::completeBG);
    b.op("failedBGText", &GameManager::failedBGText);
    b.op("failedBG", &GameManager::failedBG);
    b.op("GameWin", &GameManager::GameWin);
    b.op("Gameover", &GameManager::Gameover);
}

namespace {

void show(const Ref<GameObject>& o, bool on) {
    if (GameObject* g = o.get()) {
        g->setActive(on);
    }
}

// An index past the end is ignored, so a scene may fill in fewer entries than the code addresses.
void show(const std::vector<Ref<GameObject>>& list, size_t i, bool on) {
    if (i < list.size()) {
        show(list[i], on);
    }
}

// A missing entry counts as inactive.
bool activeAt(const std::vector<Ref<GameObject>>& list, size_t i) {
    GameObject* g = i < list.size() ? list[i].get() : nullptr;
    return g && g->activeSelf();
}

}  // namespace

std::string GameManager::timerText(int remaining) {
    return std::to_string(remaining / 60) + ":" + std::to_string(remaining % 60);
}

void GameManager::awake() {
    Engine& e = engine();
    const int n = GuiManagersShared::lvlNumber;
    // Pause sets the scale to 0.0001, and Restart and MainMenu do not put it back, so a new level
    // has to.
    e.setTimeScale(1);
    prefs().setString(keys::rrcc_control, "noO");
    if (Text* t = _timer.get(); t && t->gameObject()->parent()) {
        t->gameObject()->parent()->setActive(true);
    }
    if (GameObject* body = rcc.get()) {
        // Level numbers start at 1 and child indices at 0: level 1 starts at child 0.
        GameObject* marker = LevelStart ? LevelStart->child(n - 1) : nullptr;
        if (marker) {
            body->teleportTo(marker->transform().position(), marker->transform().rotation());
        }
    }
    // The first ten levels draw their limit from a wide span, 60 to 120 seconds; later ones stay
    // between 100 and 110.
    _targetTimeCount = n <= 10 ? random().range(60, 120) : random().range(100, 110);
    e.setTimeScale(1);
    isnext = false;
    // update schedules an ending as soon as it sees either end flag, so both must be down before
    // the first frame.
    gamewin = false;
    gameover = false;
    // Several level numbers can share a layout; a number outside 1 to 700 switches no environment
    // on.
    if (n >= 1 && n <= 700) {
        show(Levels, static_cast<size_t>(levelLayout(n) - 1), true);
    }
    applyLevelSoundSetting(e);
}

void GameManager::showBannersOfPlay() {
    if (AdsManager* ads = AdsManager::Instance(world())) {
        ads->hideBannerbottomLeft();
        ads->hideBannerbottomRight();
        ads->hideBannertopLeft();
        ads->hideBannertopRight();
        ads->hideBannerbottomCentre();
        ads->showBannerTopCenter();
        ads->hideBannerMedium();
    }
}

void GameManager::start() {
    isgameover = true;
    showBannersOfPlay();
}

void GameManager::update() {
    if (!ispasue) {
        // Whole seconds only: with a limit of 100, 35.9 s elapsed counts as 35 and leaves 65.
        int elapsed = static_cast<int>(std::floor(time().timeSinceLevelLoad));
        int remaining = _targetTimeCount - elapsed;
        if (remaining <= 0) {
            gameover = true;
            prefs().setString(keys::innocentinjured, "timefinished");
        } else if (Text* t = _timer.get()) {
            t->text = timerText(remaining);
        }
    }
    // The three checks share isgameover, and the first to pass lowers it, so only one ending is
    // scheduled. Within a frame an injury comes before a win, and a win before a time-out.
    if (isgameover && prefs().getString(keys::innocentinjured) == "injured") {
        invoke("Gameover", 1);
        isgameover = false;
    }
    if (isgameover && gamewin) {
        invoke("GameWin", 1);
        isgameover = false;
    }
    if (isgameover && gameover) {
        invoke("Gameover", 1);
        isgameover = false;
    }
}

void GameManager::GameWin() {
    show(MapCam, false);
    completeBGText();
}

void GameManager::Gameover() {
    show(MapCam, false);
    failedBGText();
    if (Bgsoundscript* s = Bgsoundscript::Instance(world())) {
        s->failedsoundplayed();
    }
}

// The waits are counted in frames, not seconds, so they still run out while Pause holds the time
// scale near zero.
void GameManager::startPanelAds() {
    panelAds_.push_back(startRoutine(interstitialAfterFrames(world(), 26)));
    panelAds_.push_back(startRoutine(panelBannersAfterFrames(world(), 16)));
}

void GameManager::stopPanelAds() {
    for (RoutineId id : panelAds_) {
        stopRoutine(id);
    }
    panelAds_.clear();
}

void GameManager::Pause() {
    show(MapCam, false);
    ispasue = true;
    show(panels, 3, false);
    show(panels, 0, true);
    startPanelAds();
    playClick(world());
    // Slowed, not stopped: an hour of pause moves scaled time by 3600 x 0.0001 = 0.36 s.
    engine().setTimeScale(0.0001f);
}

void GameManager::Resume() {
    // A pause left before its ad moments came must not bring the pause panel's banners (the
    // medium rectangle over the steering wheel) or an interstitial into the drive.
    stopPanelAds();
    show(MapCam, true);
    ispasue = false;
    engine().setTimeScale(1);
    show(panels, 3, true);
    show(panels, 0, false);
    playClick(world());
    // Stopping the routines does not take down a banner already on screen; this call hides the
    // medium one and brings the top one back.
    showBannersOfPlay();
}

void GameManager::Restart() {
    playClick(world());
    show(MapCam, true);
    // A game always has its lives service; a level played without one costs nothing.
    if (LivesService* lives = world().system<LivesService>()) {
        // atoi yields 0 for text that does not begin with a number, so such a text leads to the
        // main menu too.
        if (std::atoi(lives->livesText().c_str()) <= 0) {
            engine().loadSceneAsync("MainMenu");
            return;
        }
        lives->consumeLife();
    }
    engine().loadScene(engine().activeScene().name());
}

void GameManager::MainMenu() {
    playClick(world());
    engine().loadScene(1);
}

void GameManager::Next() {
    playClick(world());
    prefs().setInt(keys::completNext, 10);
    engine().loadScene(1);
}

void GameManager::SKIP() {
    prefs().setInt(keys::freecash, 20);
    if (AdsManager* ads = AdsManager::Instance(world())) {
        ads->rewardedvideoAD();
    }
}

void GameManager::completeBGText() {
    show(completePaneltext, true);
    invoke("completeBG", 2);
    // Progress is recorded in two steps, here with the caption and in completeBG with the panel.
    recordCaptionProgress(engine(), GuiManagersShared::lvlNumber);
    if (Bgsoundscript* s = Bgsoundscript::Instance(world())) {
        s->completedsoundplayed();
    }
}

void GameManager::completeBG() {
    show(completePaneltext, false);
    show(completePanel, true);
    // If the backdrop is already up, the controls and the sound are left alone.
    if (!activeAt(panels, 1)) {
        show(panels, 1, true);
        show(panels, 3, false);
        if (Bgsoundscript* s = Bgsoundscript::Instance(world())) {
            s->completedsoundplayed();
        }
    }
    recordPanelProgress(engine(), GuiManagersShared::lvlNumber, prefs().getInt(keys::modeselect));
    startPanelAds();
}

void GameManager::failedBGText() {
    show(failedPaneltext, true);
    invoke("failedBG", 2);
}

void GameManager::failedBG() {
    show(failedPaneltext, false);
    show(failedPanel, true);
    if (!activeAt(panels, 2)) {
        show(panels, 2, true);
        show(panels, 3, false);
    }
    // Unlike in completeBG, the sound here does not depend on whether the backdrop was already up.
    if (Bgsoundscript* s = Bgsoundscript::Instance(world())) {
        s->failedsoundplayed();
    }
    startPanelAds();
}

}  // namespace fg
