#pragma once
#include "platform/core/Component.h"

namespace fg {

/// The sound button of the level screens: listener volume 1 or 0, kept in "soundd".
class soundsbtn : public Component {
    FG_COMPONENT(soundsbtn)
public:
    Ref<GameObject> so;   // shown while sound is on
    Ref<GameObject> sof;  // shown while sound is off

    void start() override;
    /// Pressed while sound is on: turns it off.
    void soundon();
    /// Pressed while sound is off: turns it on.
    void soudoff();

private:
    void showOn(bool on);
};

/// Applies "soundd" to the listener: 10 gives volume 1, 20 volume 0, anything else nothing.
void applyLevelSoundSetting(Engine& engine);

}  // namespace fg
