/*
 * Runs one race from countdown to result. start clears the banners and picks the bicycle and
 * controls by cycleIndex; update then counts timer2 down, sets the opponents going and runs the
 * race clock in timer. The end comes from a result panel method or from the clock, which leads
 * through TimesUp to showTimeupPanel. Two stored flags, alreadyCompleted and alreadyFailed, let
 * one result block a later one, and failedTime stops the clock. Objects that differ by bicycle sit
 * in sets of four that share one index.
 */
#include "race/GamePlay.h"

#include <cmath>

#include "audio/Bgsoundscript.h"
#include "platform/audio/Audio.h"
#include "platform/engine/Engine.h"
#include "platform/graphics/Animation.h"
#include "platform/store/Store.h"
#include "platform/ui/Input.h"
#include "platform/ui/Ui.h"
#include "state/Keys.h"
#include "state/SharedState.h"

namespace fg {

FG_REFLECT(GamePlay, b) {
    b.field("GamePause", &GamePlay::GamePause);
    b.field("GameFailed", &GamePlay::GameFailed);
    b.field("GameFailed1", &GamePlay::GameFailed1);
    b.field("GameComplete", &GamePlay::GameComplete);
    b.field("HUD", &GamePlay::HUD);
    b.field("HUD1", &GamePlay::HUD1);
    b.field("HUD2", &GamePlay::HUD2);
    b.field("HUD3", &GamePlay::HUD3);
    b.field("TimeupFail", &GamePlay::TimeupFail);
    b.field("failedTime", &GamePlay::failedTime);
    b.field("ispause", &GamePlay::ispause);
    b.field("timer", &GamePlay::timer);
    b.field("text1", &GamePlay::text1);
    b.field("textOneT1", &GamePlay::textOneT1);
    b.field("text2", &GamePlay::text2);
    b.field("textOneT2", &GamePlay::textOneT2);
    b.field("text3", &GamePlay::text3);
    b.field("textOneT3", &GamePlay::textOneT3);
    b.field("text4", &GamePlay::text4);
    b.field("textOneT4", &GamePlay::textOneT4);
    b.field("timer2", &GamePlay::timer2);
    b.field("canvas1", &GamePlay::canvas1);
    b.field("canvas2", &GamePlay::canvas2);
    b.field("canvas3", &GamePlay::canvas3);
    b.field("canvas4", &GamePlay::canvas4);
    b.field("CycleRed", &GamePlay::CycleRed);
    b.field("CycleBlue", &GamePlay::CycleBlue);
    b.field("CycleYellow", &GamePlay::CycleYellow);
    b.field("CycleGreen", &GamePlay::CycleGreen);
    b.field("wintext1", &GamePlay::wintext1);
    b.field("wintext2", &GamePlay::wintext2);
    b.field("wintext3", &GamePlay::wintext3);
    b.field("wintext4", &GamePlay::wintext4);
    b.field("lostext1", &GamePlay::lostext1);
    b.field("lostext2", &GamePlay::lostext2);
    b.field("lostext3", &GamePlay::lostext3);
    b.field("lostext4", &GamePlay::lostext4);
    b.field("losduetoTime1", &GamePlay::losduetoTime1);
    b.field("losduetoTime2", &GamePlay::losduetoTime2);
    b.field("losduetoTime3", &GamePlay::losduetoTime3);
    b.field("losduetoTime4", &GamePlay::losduetoTime4);
    b.field("opp1", &GamePlay::opp1);
    b.field("opp2", &GamePlay::opp2);
    b.field("opAni1", &GamePlay::opAni1);
    b.field("opAni2", &GamePlay::opAni2);
    b.op("Pause", &GamePlay::Pause);
    b.op("Resume", &GamePlay::Resume);
    b.op("Restart", &GamePlay::Restart);
    b.op("Home", &GamePlay::Home);
    b.op("Next", &GamePlay::Next);
    b.op("GamePausePanel", &GamePlay::GamePausePanel);
    b.op("winImg", &GamePlay::winImg);
    b.op("losImg", &GamePlay::losImg);
    b.op("GameCompletePanel", &GamePlay::GameCompletePanel);
    b.op("GameFailPanel", &GamePlay::GameFailPanel);
    b.op("GameFailPanel1", &GamePlay::GameFailPanel1);
    b.op("TimesUp", &GamePlay::TimesUp);
    b.op("alarm", &GamePlay::alarm);
    b.op("showTimeupPanel", &GamePlay::showTimeupPanel);
}

namespace {

void show(const Ref<GameObject>& o, bool on) {
    if (GameObject* g = o.get()) {
        g->setActive(on);
    }
}

// Looks at the object's own switch, so a panel turned on under an inactive parent still counts.
bool shown(const Ref<GameObject>& o) {
    GameObject* g = o.get();
    return g && g->activeSelf();
}

void sound(const World& world, void (Bgsoundscript::*play)()) {
    if (Bgsoundscript* s = Bgsoundscript::Instance(world)) {
        (s->*play)();
    }
}

}  // namespace

// Rounds to the nearest rather than down: a countdown begun at 4 reads "4" down to 3.5, then "3",
// and at 2.5 already "2".
std::string GamePlay::wholeSeconds(float seconds) {
    // The default rounding mode sends halves to the even neighbour.
    const float r = std::nearbyint(seconds);
    return std::to_string(static_cast<long>(r == 0 ? 0.0f : r));
}

// Turns the menu's 1 to 4 into 0 to 3. Any other value gives -1, which callers have to test before
// indexing a set.
int GamePlay::cycleIndex() {
    const int c = GameMenuShared::Cycle;
    return c >= 1 && c <= 4 ? c - 1 : -1;
}

// The others are switched off first and the chosen one last, so an object placed in two slots
// still ends up on. With index -1 the whole set is hidden.
void GamePlay::showOnly(const std::array<Ref<GameObject>*, 4>& set) {
    const int chosen = cycleIndex();
    for (int i = 0; i < 4; ++i) {
        if (i != chosen) {
            show(*set[static_cast<size_t>(i)], false);
        }
    }
    if (chosen >= 0) {
        show(*set[static_cast<size_t>(chosen)], true);
    }
}

void GamePlay::showAll(const std::array<Ref<GameObject>*, 4>& set, bool on) {
    for (Ref<GameObject>* o : set) {
        show(*o, on);
    }
}

void GamePlay::hideControlsAndHuds() {
    showAll(canvases(), false);
    showAll(huds(), false);
}

void GamePlay::start() {
    failedTime = false;
    showAll(winBanners(), false);
    showAll(loseBanners(), false);
    showAll(timeBanners(), false);
    // Starting at 4 gives about three seconds of numbers and one of "GO" before the race begins.
    timer2 = 4;
    engine().setTimeScale(1);
    showAll(huds(), false);
    showOnly(cycles());
    showOnly(canvases());
    alarmLongNext_ = true;
    invoke("alarm", 20);
}

// Each call schedules the next. The flag is flipped before it is read, so the sound comes 20, 40,
// 50, 70 and 80 seconds after the start, and so on.
void GamePlay::alarm() {
    sound(world(), &Bgsoundscript::clicksoundplay);
    alarmLongNext_ = !alarmLongNext_;
    invoke("alarm", alarmLongNext_ ? 10.0f : 20.0f);
}

void GamePlay::findOpponents() {
    Engine& e = engine();
    // Retried each frame until the opponent turns up. Its animation holder is looked up only
    // together with it, so that search is not repeated once opp1 is set.
    if (!opp1) {
        opp1 = e.findWithTag("Opponent1");
        opAni1 = e.findWithTag("Opponentt");
    }
    if (!opp2) {
        opp2 = e.findWithTag("Opponent2");
        opAni2 = e.findWithTag("Opponenttt");
    }
}

void GamePlay::opponentsPlay(bool play) {
    for (const Ref<GameObject>* o : {&opAni1, &opAni2}) {
        GameObject* g = o->get();
        Animation* a = g ? g->getComponent<Animation>() : nullptr;
        if (!a) {
            continue;
        }
        if (play) {
            a->play();
        } else {
            a->stop();
        }
    }
}

void GamePlay::writeCountdown(const std::string& s) {
    const int i = cycleIndex();
    if (i < 0) {
        return;
    }
    if (Text* t = countdownTexts()[static_cast<size_t>(i)]->get()) {
        t->text = s;
    }
}

void GamePlay::update() {
    findOpponents();
    if (engine().input().getKeyDown("escape")) {
        if (!ispause) {
            Pause();
        } else {
            Resume();
        }
    }
    const float dt = time().deltaTime;
    // At 1.01 with a frame of 0.02, timer2 becomes 0.99 and "1" is written; the next frame takes
    // the "GO" branch. The opponents are held still in both.
    if (timer2 >= 1) {
        timer2 -= dt;
        writeCountdown(wholeSeconds(timer2));
        opponentsPlay(false);
    } else if (timer2 >= 0) {
        timer2 -= dt;
        writeCountdown("GO");
        opponentsPlay(false);
    }
    // Tested after the subtraction, so the frame that takes timer2 below 0 already runs the race
    // steps.
    if (timer2 >= 0) {
        return;
    }
    // The race: these steps repeat every frame after the countdown, decided or not.
    opponentsPlay(true);
    showOnly(huds());
    for (Ref<Text>* t : countdownTexts()) {
        if (Text* text = t->get()) {
            text->gameObject()->setActive(false);
        }
    }
    // A clock that has gone below 0 skips this block from then on. From 0.01 with a frame of 0.02,
    // timer becomes -0.01, the text is held at "0" and TimesUp is set for 0.75 s later.
    if (timer >= 0) {
        // GameCompletePanel and GameFailPanel set failedTime too, so a race they have decided
        // keeps its remaining time and cannot run into the time-up.
        if (!failedTime) {
            timer -= dt;
        }
        const int i = cycleIndex();
        if (Text* t = i >= 0 ? clockTexts()[static_cast<size_t>(i)]->get() : nullptr) {
            t->text = wholeSeconds(std::max(timer, 0.0f));
        }
        // Once: a clock stopped exactly at zero would otherwise ask for the time-up again
        // every frame.
        if (timer <= 0 && !failedTime) {
            failedTime = true;
            invoke("TimesUp", 0.75f);
        }
    }
}

// The escape key reads ispause to choose between Pause and Resume, so both must change it together
// with the panel and the time scale.
void GamePlay::Pause() {
    show(GamePause, true);
    hideControlsAndHuds();
    ispause = true;
    engine().setTimeScale(0);
}

void GamePlay::Resume() {
    engine().setTimeScale(1);
    show(GamePause, false);
    ispause = false;
    showOnly(canvases());
    showOnly(huds());
    engine().audio().setPaused(false);
    playClick(world());
}

void GamePlay::Restart() {
    // Both flags are stored preferences that start does not clear. Restart, Home and Next reset
    // them, because a leftover 100 would block result panels in the next race.
    prefs().setInt(keys::alreadyFailed, 0);
    prefs().setInt(keys::alreadyCompleted, 0);
    showOnly(huds());
    engine().setTimeScale(1);
    engine().loadScene(engine().activeScene().buildIndex());
    engine().audio().setPaused(false);
    playClick(world());
}

void GamePlay::Home() {
    engine().setTimeScale(1);
    engine().loadScene("GameLiveMenu");
    prefs().setInt(keys::alreadyFailed, 0);
    prefs().setInt(keys::alreadyCompleted, 0);
    playClick(world());
}

void GamePlay::Next() {
    prefs().setInt(keys::alreadyFailed, 0);
    prefs().setInt(keys::alreadyCompleted, 0);
    engine().setTimeScale(1);
    playClick(world());
    engine().loadScene("GameLiveMenu");
}

// Shows the panel only: the time scale and ispause stay as they were.
void GamePlay::GamePausePanel() {
    hideControlsAndHuds();
    show(GamePause, true);
    playClick(world());
}

// Only turns the banner on; GameCompletePanel clears the set when the full panel replaces it.
void GamePlay::winImg() {
    const int i = cycleIndex();
    if (i >= 0) {
        show(*winBanners()[static_cast<size_t>(i)], true);
    }
}

void GamePlay::losImg() {
    const int i = cycleIndex();
    if (i >= 0) {
        show(*loseBanners()[static_cast<size_t>(i)], true);
    }
}

void GamePlay::GameCompletePanel() {
    // A stored failure wins: the complete panel is hidden and alreadyCompleted is left unwritten.
    if (prefs().getInt(keys::alreadyFailed) == 100) {
        showAll(huds(), false);
        show(GameComplete, false);
        return;
    }
    hideControlsAndHuds();
    failedTime = true;
    show(GameComplete, true);
    showAll(winBanners(), false);
    // From here on GameFailPanel, GameFailPanel1 and TimesUp put up no panel, even if a TimesUp
    // call was already waiting.
    prefs().setInt(keys::alreadyCompleted, 100);
}

void GamePlay::GameFailPanel() {
    if (prefs().getInt(keys::alreadyCompleted) == 0) {
        hideControlsAndHuds();
        show(GameFailed, true);
        showAll(loseBanners(), false);
        failedTime = true;
    }
    opponentsPlay(false);
}

void GamePlay::GameFailPanel1() {
    if (prefs().getInt(keys::alreadyCompleted) != 0) {
        return;
    }
    hideControlsAndHuds();
    show(GameFailed1, true);
    showAll(loseBanners(), false);
}

void GamePlay::TimesUp() {
    // Once: a second call while the panel is up, or on its way, changes nothing.
    if (shown(TimeupFail) || isInvoking("showTimeupPanel")) {
        return;
    }
    if (prefs().getInt(keys::alreadyCompleted) == 0) {
        const int i = cycleIndex();
        if (i >= 0) {
            show(*timeBanners()[static_cast<size_t>(i)], true);
        }
        hideControlsAndHuds();
        invoke("showTimeupPanel", 2);
    }
    opponentsPlay(false);
}

// The banner gives way to the panel here, about 2.75 s after the clock ran out: 0.75 before
// TimesUp and 2 more after it.
void GamePlay::showTimeupPanel() {
    show(TimeupFail, true);
    showAll(canvases(), false);
    const int i = cycleIndex();
    if (i >= 0) {
        show(*timeBanners()[static_cast<size_t>(i)], false);
    }
    showAll(loseBanners(), false);
}

}  // namespace fg
