#pragma once
#include "platform/core/Component.h"
#include "platform/core/World.h"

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

    /// The live sound player of `world` (the first one made registers itself there), or
    /// nullptr before the start-up scene made it.
    static Bgsoundscript* Instance(const World& world) { return world.singleton<Bgsoundscript>(); }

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

/// The click of nearly every button: through the sound player of `world` when there is one.
void playClick(const World& world);

}  // namespace fg
