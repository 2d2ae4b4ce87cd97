/*
 * Drives one task level from its countdown to the complete or failed panel. The farm task and this
 * component talk through stored keys: update() looks for the completion signal first and runs the
 * clock after it, so a completion in the last frame still beats the time-out. Either ending shows
 * a caption, and a timed call by registered name swaps it for its panel two seconds later. start()
 * has to reset the keys, because they outlast the scene. Pausing and both end panels share one
 * delayed ad sequence.
 */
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
    b.field("settingPanel", &gameScript::settingsPanel);
    b.field("PausePanel", &gameScript::pausePanel);
    b.field("failedPanel", &gameScript::failedPanel);
    b.field("completePanel", &gameScript::completePanel);
    b.field("completePaneltext", &gameScript::completeCaption);
    b.field("failedPaneltext", &gameScript::failedCaption);
    b.field("totalTime", &gameScript::totalTime);
    b.field("timer", &gameScript::timer);
    b.field("onetime", &gameScript::timeUpHandled);
    b.field("onetimeC", &gameScript::completionTaken);
    b.op("setingtex", &gameScript::openSettings);
    b.op("close", &gameScript::closeSettings);
    b.op("pause", &gameScript::pause);
    b.op("resumebtn", &gameScript::resume);
    b.op("nextbtn", &gameScript::next);
    b.op("menubtn", &gameScript::toMenu);
    b.op("restartbtn", &gameScript::restart);
    b.op("rewardedVideo", &gameScript::rewardedVideo);
    b.op("UpdateLevelTimer", &gameScript::showTime);
    // invoke() takes these names too: without "completeBG" and "failedBG" in the table the
    // captions would not give way to their panels.
    b.op("completeBGText", &gameScript::showCompleteCaption);
    b.op("completeBG", &gameScript::showCompletePanel);
    b.op("failedBGText", &gameScript::showFailedCaption);
    b.op("failedBG", &gameScript::showFailedPanel);
    b.op("showPlayBanners", &gameScript::showPlayBanners);
}

namespace {

// The task levels return to the farm game's menu; a level restarts as itself.
constexpr const char* kMenuScene = "MainMenu";
// Both waits are counted in frames, not seconds, and the interstitial comes ten frames after the
// banners.
constexpr int kInterstitialFrames = 26;
constexpr int kBannerFrames = 16;

void show(const Ref<GameObject>& o, bool on) {
    if (GameObject* g = o.get()) {
        g->setActive(on);
    }
}

}  // namespace

// Rounding can lift the seconds to 60, which has to carry into the minutes: 119.7 splits into 1
// minute and 59.7 seconds, the seconds round to 60, and the label reads "Timer:02:00" instead of
// "Timer:01:60".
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
    // The clock runs only while fieldRipe is 20, and a faileddd of 10 left by a lost run would
    // still read as time run out, so both are reset here.
    prefs().setInt(keys::fieldRipe, 20);
    prefs().setInt(keys::faileddd, 20);
    timeUpHandled = false;
    completionTaken = false;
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
        // Writing 20 consumes the signal; left at 10 it would start the caption and record
        // progress again on each frame.
        st.setInt(keys::completeBG, 20);
        showCompleteCaption();
        completionTaken = true;
    }
    // With fieldRipe at another value the clock stands still. The last step may pass zero: 0.01 s
    // left and a frame of 0.02 s give -0.01, which the label shows as 00:00, and the time-out
    // below follows on the next frame.
    if (totalTime > 0 && !completionTaken && st.getInt(keys::fieldRipe) == 20) {
        totalTime -= time().deltaTime;
        showTime(totalTime);
        return;
    }
    if (totalTime <= 0 && !completionTaken) {
        totalTime = 0;
        // The key is written again on each frame until a completion is taken, while the flag
        // limits the caption and its sound to one showing.
        st.setInt(keys::faileddd, 10);
        if (!timeUpHandled) {
            timeUpHandled = true;
            showTime(0);
            showFailedCaption();
        }
    }
}

void gameScript::showTime(float totalSeconds) {
    if (Text* t = timer.get()) {
        t->text = timerText(totalSeconds);
    }
}

void gameScript::openSettings() {
    show(settingsPanel, true);
    playClick(world());
}

void gameScript::closeSettings() {
    show(settingsPanel, false);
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
    // The ads manager is looked up after the wait, so no pointer to it is held across the frames
    // in between.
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
    show(pausePanel, true);
    // toMenu() does not undo this; the menu scripts set the scale back to 1 in their own start().
    engine().setTimeScale(0);
    playClick(world());
}

void gameScript::resume() {
    engine().setTimeScale(1);
    show(pausePanel, false);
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

void gameScript::next() {
    // CameraClass::start() looks for this 10 and then opens the level grid straight away.
    prefs().setInt(keys::completNext, 10);
    engine().loadSceneAsync(kMenuScene);
    playClick(world());
}

void gameScript::toMenu() {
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

void gameScript::restart() {
    engine().setTimeScale(1);
    // A game always has its lives service; a level played without one costs nothing.
    LivesService* lives = world().system<LivesService>();
    // atoi gives 0 for text that does not start with a number, so such a text counts as no lives
    // left and leads to the menu.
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

void gameScript::showCompleteCaption() {
    show(completeCaption, true);
    invoke("completeBG", 2);
    // Progress is recorded in two parts: this one with the caption, the other when the panel
    // opens.
    recordCaptionProgress(engine(), GuiManagersShared::lvlNumber);
    if (Bgsoundscript* s = Bgsoundscript::Instance(world())) {
        s->completedsoundplayed();
    }
}

void gameScript::showCompletePanel() {
    show(completeCaption, false);
    show(completePanel, true);
    // Task levels always count on the mountain counter of the chosen tractor.
    recordPanelProgress(engine(), GuiManagersShared::lvlNumber, 1);
    startPanelAds();
}

void gameScript::showFailedCaption() {
    show(failedCaption, true);
    invoke("failedBG", 2);
    if (Bgsoundscript* s = Bgsoundscript::Instance(world())) {
        s->failedsoundplayed();
    }
}

void gameScript::showFailedPanel() {
    show(failedCaption, false);
    show(failedPanel, true);
    startPanelAds();
}

}  // namespace fg
