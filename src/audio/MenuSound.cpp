/*
 * Sets the menu's sound buttons and the listener's pause from one stored integer, in two steps
 * that run in order. Either button may be null.
 */
#include "audio/MenuSound.h"

#include "platform/audio/Audio.h"
#include "platform/core/GameObject.h"
#include "platform/engine/Engine.h"
#include "platform/store/Store.h"
#include "state/Keys.h"

namespace fg {

void applyMenuSoundSetting(Engine& engine, GameObject* soundOn, GameObject* soundOff) {
    int v = engine.store().getInt(keys::Sound, 0);
    auto show = [](GameObject* o, bool on) {
        if (o) {
            o->setActive(on);
        }
    };
    if (v > 1) {
        show(soundOn, false);
        show(soundOff, true);
        engine.audio().setPaused(true);
    }
    // Not an else branch: 3 passes both tests, so it is paused above and unpaused here.
    if (v > 2) {
        show(soundOn, true);
        show(soundOff, false);
        engine.audio().setPaused(false);
    }
}

}  // namespace fg
