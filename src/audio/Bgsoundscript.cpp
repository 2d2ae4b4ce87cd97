/*
 * Plays short effects through one AudioSource that lives on across scenes. awake() makes the first
 * instance the world's singleton and removes later copies, and the named methods each hand their
 * clip to play(). Other code reaches the player through Instance(), which can be null.
 */
#include "audio/Bgsoundscript.h"

#include "platform/audio/Audio.h"
#include "platform/engine/Engine.h"

namespace fg {

FG_REFLECT(Bgsoundscript, b) {
    b.field("impact", &Bgsoundscript::impact);
    b.field("completedsound", &Bgsoundscript::completedsound);
    b.field("failedsound", &Bgsoundscript::failedsound);
    b.field("collisionsoundknife", &Bgsoundscript::collisionsoundknife);
    b.field("collisionsoundfruits", &Bgsoundscript::collisionsoundfruits);
    b.field("explusionsound", &Bgsoundscript::explusionsound);
    b.field("hornsound", &Bgsoundscript::hornsound);
    b.field("audioSource", &Bgsoundscript::audioSource);
    b.op("clicksoundplay", &Bgsoundscript::clicksoundplay);
    b.op("completedsoundplayed", &Bgsoundscript::completedsoundplayed);
    b.op("failedsoundplayed", &Bgsoundscript::failedsoundplayed);
    b.op("explusionsoundplay", &Bgsoundscript::explusionsoundplay);
    b.op("hornsoundplay", &Bgsoundscript::hornsoundplay);
    b.op("collisionsoundknifeplay", &Bgsoundscript::collisionsoundknifeplay);
    b.op("collisionsoundfruitsplay", &Bgsoundscript::collisionsoundfruitsplay);
}

// A later copy leaves before registering, so the clips set on it are not used; those of the first
// instance stay in force. The survivor takes its AudioSource from its own object, replacing
// whatever the field held.
void Bgsoundscript::awake() {
    Bgsoundscript* first = world().singleton<Bgsoundscript>();
    if (first && first != this) {
        // A copy placed in a later scene: the first player keeps playing.
        engine().destroy(gameObject());
        return;
    }
    world().setSingleton(this);
    engine().dontDestroyOnLoad(gameObject());
    audioSource = gameObject()->getComponent<AudioSource>();
}

// Without a source or a clip the call is silent, so a clip field may stay null. One-shots overlap,
// so a new sound does not cut off the last.
void Bgsoundscript::play(const AudioClip* clip) {
    if (AudioSource* src = audioSource.get(); src && clip) {
        src->playOneShot(clip, 1.0f);
    }
}

void Bgsoundscript::clicksoundplay() {
    play(impact);
}
void Bgsoundscript::completedsoundplayed() {
    play(completedsound);
}
void Bgsoundscript::failedsoundplayed() {
    play(failedsound);
}
void Bgsoundscript::explusionsoundplay() {
    play(explusionsound);
}
void Bgsoundscript::hornsoundplay() {
    play(hornsound);
}
void Bgsoundscript::collisionsoundknifeplay() {
    play(collisionsoundknife);
}
void Bgsoundscript::collisionsoundfruitsplay() {
    play(collisionsoundfruits);
}

// With no player in the world the click is skipped, so button handlers can call this without
// checking first.
void playClick(const World& world) {
    if (Bgsoundscript* p = Bgsoundscript::Instance(world)) {
        p->clicksoundplay();
    }
}

}  // namespace fg
