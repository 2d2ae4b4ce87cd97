#pragma once
#include "platform/core/Component.h"

namespace fg {

/// The mute toggle: listener volume 1 or 0, kept as the string form of "Sound". It always
/// starts unmuted.
class mutescript : public Component {
    FG_COMPONENT(mutescript)
public:
    bool muted = false;
    Ref<GameObject> muteButton;    // shown while muted
    Ref<GameObject> enableButton;  // shown while sound is enabled

    void start() override;
    void onClick();

private:
    void showMuted(bool m);
};

}  // namespace fg
