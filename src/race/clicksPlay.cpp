/*
 * Switches the race between running and paused by changing the engine's time scale and swapping
 * two scene objects. The escape key picks onPause or onPauseExit from `paused`, which both methods
 * keep in step with the objects shown. The same methods are registered as operations, so they can
 * also be called by name.
 */
#include "race/clicksPlay.h"

#include "platform/engine/Engine.h"
#include "platform/ui/Input.h"

namespace fg {

FG_REFLECT(clicksPlay, b) {
    b.field("interactive", &clicksPlay::interactive);
    b.field("pauseImage", &clicksPlay::pauseImage);
    b.field("paused", &clicksPlay::paused);
    b.op("onPause", &clicksPlay::onPause);
    b.op("onPauseExit", &clicksPlay::onPauseExit);
    b.op("menu", &clicksPlay::menu);
    b.op("Restart", &clicksPlay::Restart);
}

namespace {

void show(const Ref<GameObject>& o, bool on) {
    if (GameObject* g = o.get()) {
        g->setActive(on);
    }
}

}  // namespace

void clicksPlay::start() {
    show(interactive, true);
    show(pauseImage, false);
    paused = false;
}

void clicksPlay::update() {
    if (!engine().input().getKeyDown("escape")) {
        return;
    }
    if (!paused) {
        onPause();
    } else {
        onPauseExit();
    }
}

void clicksPlay::onPause() {
    // Nearly stopped, not stopped: at 0.0001 a real second moves game time on by 0.1 ms.
    engine().setTimeScale(0.0001f);
    show(pauseImage, true);
    show(interactive, false);
    paused = true;
}

void clicksPlay::onPauseExit() {
    engine().setTimeScale(1);
    show(pauseImage, false);
    show(interactive, true);
    paused = false;
}

void clicksPlay::menu() {
    // The time scale belongs to the engine, so the pause's value is undone before another scene is
    // loaded.
    engine().setTimeScale(1);
    engine().loadScene(0);
}

void clicksPlay::Restart() {
    engine().setTimeScale(1);
    engine().loadScene(engine().activeScene().buildIndex());
}

}  // namespace fg
