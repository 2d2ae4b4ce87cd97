#include "level/gameScript.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "ads/AdsManager.h"
#include "audio/Bgsoundscript.h"
#include "audio/soundsbtn.h"
#include "level/LevelRewards.h"
#include "platform/engine/Engine.h"
#include "platform/store/Store.h"
#include "platform/ui/Ui.h"
#include "services/LivesService.h"
#include "state/Keys.h"
#include "state/SharedState.h"

namespace fg {

FG_REFLECT(gameScript, b) {
    b.field("settingPanel", &gameScript::settingPanel);
    b.field("PausePanel", &gameScript::PausePanel);
    b.field("failedPanel", &gameScript::failedPanel);
    b.field("completePanel", &gameScript::completePanel);
    b.field("completePaneltext", &gameScript::completePaneltext);
    b.field("failedPaneltext", &gameScript::failedPaneltext);
    b.field("totalTime", &gameScript::totalTime);
    b.field("timer", &gameScript::timer);
    b.field("onetime", &gameScript::onetime);
    b.field("onetimeC", &gameScript::onetimeC);
    b.op("setingtex", &gameScript::setingtex);
    b.op("close", &gameScript::close);
    b.op("pause", &gameScript::pause);
    b.op("resumebtn", &gameScript::resumebtn);
    b.op("nextbtn", &gameScript::nextbtn);
    b.op("menubtn", &gameScript::menubtn);
    b.op("restartbtn", &gameScript::restartbtn);
    b.op("rewardedVideo", &gameScript::rewardedVideo);
    b.op("UpdateLevelTimer", &gameScript::UpdateLevelTimer);
    b.op("completeBGText", &gameScript::completeBGText);
    b.op("completeBG", &gameScript::completeBG);
    b.op("failedBGText", &gameScript::failedBGText);
    b.op("failedBG", &gameScript::failedBG);
    b.op("showPlayBanners", &gameScript::showPlayBanners);
}

namespace {

// The task levels return to the farm game's menu; a level restarts as itself.
constexpr const char* kMenuScene = "MainMenu";
constexpr int kInterstitialFrames = 26;
constexpr int kBannerFrames = 16;

void show(const Ref<GameObject>& o, bool on) {
    if (GameObject* g = o.get()) {
        g->setActive(on);
    }
}

}  // namespace

std::string gameScript::timerText(float totalSeconds) {
    const float t = totalSeconds > 0 ? totalSeconds : 0.0f;
    int minutes = static_cast<int>(std::floor(t / 60.0f));
    // The default rounding mode sends halves to the even neighbour.
    int seconds = static_cast<int>(std::nearbyint(std::fmod(t, 60.0f)));
    if (seconds == 60) {
        minutes += 1;
        seconds = 0;
    }
    char buf[32];
    std::snprintf(buf, sizeof buf, "Timer:%02d:%02d", minutes, seconds);
    return buf;
}

void gameScript::start() {
    engine().setTimeScale(1);
    prefs().setInt(keys::fieldRipe, 20);
    prefs().setInt(keys::faileddd, 20);
    onetime = false;
    onetimeC = false;
    applyLevelSoundSetting(engine());
    if (AdsManager* ads = AdsManager::Instance(world())) {
        ads->hideBannerMedium();
        ads->hideBannerbottomCentre();
        ads->showBannerBottomRight();
        ads->showBannerTopLeft();
        ads->showBannerTopRight();
        ads->showBannerBottomLeft();
    }
    invoke("showPlayBanners", 3);
}

void gameScript::showPlayBanners() {
    if (AdsManager* ads = AdsManager::Instance(world())) {
        ads->hideBannerbottomLeft();
        ads->hideBannerbottomRight();
        ads->hideBannertopLeft();
        ads->hideBannertopRight();
        ads->hideBannertopCentre();
        ads->showBannerBottomCenter();
    }
}

void gameScript::update() {
    Store& st = prefs();
    // Every signal is taken, also one after the time-out, and a second one pays again.
    if (st.getInt(keys::completeBG) == 10) {
        st.setInt(keys::completeBG, 20);
        completeBGText();
        onetimeC = true;
    }
    if (totalTime > 0 && !onetimeC && st.getInt(keys::fieldRipe) == 20) {
        totalTime -= time().deltaTime;
        UpdateLevelTimer(totalTime);
        return;
    }
    if (totalTime <= 0 && !onetimeC) {
        totalTime = 0;
        st.setInt(keys::faileddd, 10);
        if (!onetime) {
            onetime = true;
            UpdateLevelTimer(0);
            failedBGText();
        }
    }
}

void gameScript::UpdateLevelTimer(float totalSeconds) {
    if (Text* t = timer.get()) {
        t->text = timerText(totalSeconds);
    }
}

void gameScript::setingtex() {
    show(settingPanel, true);
    playClick(world());
}

void gameScript::close() {
    show(settingPanel, false);
    playClick(world());
}

void gameScript::startPanelAds() {
    startRoutine(interstitialAfterFrames(world(), kInterstitialFrames));
    startRoutine(panelBannersAfterFrames(kBannerFrames));
}

Routine gameScript::panelBannersAfterFrames(int frames) {
    for (int waits = 0; waits < frames; ++waits) {
        co_await nextFrame();
    }
    if (AdsManager* ads = AdsManager::Instance(world())) {
        ads->hideBannerbottomCentre();
        ads->showBannerMediums();
        ads->showBannerTopLeft();
        ads->showBannerTopRight();
        ads->hideBannerbottomLeft();
        ads->showBannerBottomRight();
    }
}

void gameScript::pause() {
    startPanelAds();
    show(PausePanel, true);
    engine().setTimeScale(0);
    playClick(world());
}

void gameScript::resumebtn() {
    engine().setTimeScale(1);
    show(PausePanel, false);
    playClick(world());
    if (AdsManager* ads = AdsManager::Instance(world())) {
        ads->hideBannerbottomLeft();
        ads->hideBannerbottomRight();
        ads->hideBannertopLeft();
        ads->hideBannertopRight();
        ads->hideBannertopCentre();
        ads->hideBannerMedium();
        ads->showBannerBottomCenter();
    }
}

void gameScript::nextbtn() {
    prefs().setInt(keys::completNext, 10);
    engine().loadSceneAsync(kMenuScene);
    playClick(world());
}

void gameScript::menubtn() {
    engine().loadSceneAsync(kMenuScene);
    playClick(world());
}

void gameScript::rewardedVideo() {
    prefs().setInt(keys::freecash, 20);
    if (AdsManager* ads = AdsManager::Instance(world())) {
        ads->rewardedvideoAD();
    }
    playClick(world());
}

void gameScript::restartbtn() {
    engine().setTimeScale(1);
    // A game always has its lives service; a level played without one costs nothing.
    LivesService* lives = world().system<LivesService>();
    if (lives && std::atoi(lives->livesText().c_str()) <= 0) {
        engine().loadSceneAsync(kMenuScene);
    } else {
        if (lives) {
            lives->consumeLife();
        }
        // The running task level again (not the race that shares the name "GamePlay").
        engine().loadSceneAsync(engine().activeScene().buildIndex());
    }
    playClick(world());
}

void gameScript::completeBGText() {
    show(completePaneltext, true);
    invoke("completeBG", 2);
    recordCaptionProgress(engine(), GuiManagersShared::lvlNumber);
    if (Bgsoundscript* s = Bgsoundscript::Instance(world())) {
        s->completedsoundplayed();
    }
}

void gameScript::completeBG() {
    show(completePaneltext, false);
    show(completePanel, true);
    // Task levels always count on the mountain counter of the chosen tractor.
    recordPanelProgress(engine(), GuiManagersShared::lvlNumber, 1);
    startPanelAds();
}

void gameScript::failedBGText() {
    show(failedPaneltext, true);
    invoke("failedBG", 2);
    if (Bgsoundscript* s = Bgsoundscript::Instance(world())) {
        s->failedsoundplayed();
    }
}

void gameScript::failedBG() {
    show(failedPaneltext, false);
    show(failedPanel, true);
    startPanelAds();
}

}  // namespace fg
