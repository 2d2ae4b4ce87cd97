/*
 * Switches the listener between volume 1 and 0, keeping the flag, the two buttons and the stored
 * string in step. start() writes "enabled" over whatever was stored, so a mute does not carry over
 * to the next start.
 */
#include "audio/mutescript.h"

#include "platform/audio/Audio.h"
#include "platform/engine/Engine.h"
#include "platform/store/Store.h"
#include "state/Keys.h"

namespace fg {

FG_REFLECT(mutescript, b) {
    b.field("muted", &mutescript::muted);
    b.field("muteButton", &mutescript::muteButton);
    b.field("enableButton", &mutescript::enableButton);
    b.op("onClick", &mutescript::onClick);
}

// Exactly one button is meant to be visible at a time; a reference without an object is skipped.
void mutescript::showMuted(bool m) {
    if (GameObject* o = muteButton.get()) {
        o->setActive(m);
    }
    if (GameObject* o = enableButton.get()) {
        o->setActive(!m);
    }
}

void mutescript::start() {
    prefs().setString(keys::Sound, "enabled");
    engine().audio().setVolume(1);
    showMuted(false);
    muted = false;
}

void mutescript::onClick() {
    if (muted) {
        showMuted(false);
        engine().audio().setVolume(1);
        muted = false;
        prefs().setString(keys::Sound, "enabled");
    } else {
        showMuted(true);
        engine().audio().setVolume(0);
        muted = true;
        prefs().setString(keys::Sound, "muted");
    }
}

}  // namespace fg
