#pragma once
#include "platform/core/Component.h"

namespace fg {

class AudioClip;
class AudioSource;

/// The one sound player of the process: interface clicks, the level jingles and a few
/// effects, each played once over whatever is playing.
class Bgsoundscript : public Component {
    FG_COMPONENT(Bgsoundscript)
public:
    const AudioClip* impact = nullptr;
    const AudioClip* completedsound = nullptr;
    const AudioClip* failedsound = nullptr;
    const AudioClip* collisionsoundknife = nullptr;
    const AudioClip* collisionsoundfruits = nullptr;
    const AudioClip* explusionsound = nullptr;
    const AudioClip* hornsound = nullptr;
    Ref<AudioSource> audioSource;

    static inline Ref<Bgsoundscript> instance;
    /// The live sound player, or nullptr before the start-up scene made it.
    static Bgsoundscript* Instance() { return instance.get(); }

    void awake() override;

    void clicksoundplay();
    void completedsoundplayed();
    void failedsoundplayed();
    void explusionsoundplay();
    void hornsoundplay();
    void collisionsoundknifeplay();
    void collisionsoundfruitsplay();

private:
    void play(const AudioClip* clip);
};

/// The click of nearly every button: through the sound player when there is one.
void playClick();

}  // namespace fg
