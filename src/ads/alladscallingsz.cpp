/*
 * Runs frame-counted waits for the ad moments a scene triggers, and draws a full-screen picture
 * while loadingbool is set. Menuadcall sets that flag and starts the routine that clears it; the
 * other moments change nothing on screen.
 */
#include "ads/alladscallingsz.h"

#include "platform/engine/Engine.h"

namespace fg {

FG_REFLECT(alladscallingsz, b) {
    b.field("loadingbool", &alladscallingsz::loadingbool);
    b.op("Menuadcall", &alladscallingsz::Menuadcall);
    b.op("winadscall", &alladscallingsz::winadscall);
    b.op("bannerads", &alladscallingsz::bannerads);
    b.op("failadcall", &alladscallingsz::failadcall);
    b.op("hidebannerads", &alladscallingsz::hidebannerads);
}

void alladscallingsz::awake() {
    loadingbool = false;
}

void alladscallingsz::onGui() {
    if (loadingbool) {
        engine().ui().drawFullScreen(loadingtex);
    }
}

Routine alladscallingsz::overlayFor(int frames) {
    int counter = 0;
    // With frames at 101 the loop waits 101 times while counter goes from 0 to 101; zero or a
    // negative count clears the flag without waiting.
    while (counter <= frames - 1) {
        co_await nextFrame();
        ++counter;
    }
    loadingbool = false;
}

Routine alladscallingsz::waitFrames(int frames) {
    // The moment waits and ends; it shows no ad of its own.
    for (int i = 0; i < frames; ++i) {
        co_await nextFrame();
    }
}

void alladscallingsz::Menuadcall() {
    loadingbool = true;
    startRoutine(overlayFor(101));
    startRoutine(waitFrames(5));
}

void alladscallingsz::winadscall() {
    startRoutine(waitFrames(15));
}
void alladscallingsz::bannerads() {
    startRoutine(waitFrames(11));
}
void alladscallingsz::failadcall() {
    startRoutine(waitFrames(14));
}
void alladscallingsz::hidebannerads() {}

}  // namespace fg
