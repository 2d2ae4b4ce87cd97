#pragma once
#include "platform/core/Component.h"

namespace fg {

/// Shows the sound controls on the first frame after the phone cut-scene has hidden itself.
class soundmanage : public Component {
    FG_COMPONENT(soundmanage)
public:
    Ref<GameObject> soundon;
    Ref<GameObject> demoact;
    bool onet = false;

    void start() override;
    void update() override;
};

}  // namespace fg
