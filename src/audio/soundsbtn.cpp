/*
 * Keeps the level screens' sound switch in one stored integer, 10 for on and 20 for off. start()
 * brings buttons and volume into line with it, and each press changes buttons, volume and store
 * together. applyLevelSoundSetting() sets the volume alone, without needing the buttons.
 */
#include "audio/soundsbtn.h"

#include "audio/Bgsoundscript.h"
#include "platform/audio/Audio.h"
#include "platform/engine/Engine.h"
#include "platform/store/Store.h"
#include "state/Keys.h"

namespace fg {

FG_REFLECT(soundsbtn, b) {
    b.field("so", &soundsbtn::so);
    b.field("sof", &soundsbtn::sof);
    b.op("soundon", &soundsbtn::soundon);
    b.op("soudoff", &soundsbtn::soudoff);
}

void applyLevelSoundSetting(Engine& engine) {
    int v = engine.store().getInt(keys::soundd);
    if (v == 10) {
        engine.audio().setVolume(1);
    } else if (v == 20) {
        engine.audio().setVolume(0);
    }
}

void soundsbtn::showOn(bool on) {
    if (GameObject* o = so.get()) {
        o->setActive(on);
    }
    if (GameObject* o = sof.get()) {
        o->setActive(!on);
    }
}

// With nothing stored yet, sound is turned on and 10 is written, so later readers find a value. A
// stored number other than 10 or 20 leaves buttons and volume as they were.
void soundsbtn::start() {
    Store& st = prefs();
    AudioSystem& audio = engine().audio();
    if (!st.hasKey(keys::soundd)) {
        showOn(true);
        audio.setVolume(1);
        st.setInt(keys::soundd, 10);
        return;
    }
    int v = st.getInt(keys::soundd);
    if (v == 10) {
        showOn(true);
        audio.setVolume(1);
    } else if (v == 20) {
        showOn(false);
        audio.setVolume(0);
        st.setInt(keys::soundd, 20);
    }
}

void soundsbtn::soundon() {
    playClick(world());  // the click starts before the volume drops
    showOn(false);
    engine().audio().setVolume(0);
    prefs().setInt(keys::soundd, 20);
}

void soundsbtn::soudoff() {
    playClick(world());
    showOn(true);
    engine().audio().setVolume(1);
    prefs().setInt(keys::soundd, 10);
}

}  // namespace fg
