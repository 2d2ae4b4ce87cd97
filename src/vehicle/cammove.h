#pragma once
#include "platform/core/Component.h"

namespace fg {

/// A camera dolly: glides from startMarker to endMarker at `speed` units per second of
/// game time, looking at `charrick`, and stays at the end.
class cammove : public Component {
    FG_COMPONENT(cammove)
public:
    Ref<GameObject> startMarker;
    Ref<GameObject> endMarker;
    float speed = 1;
    float startTime = 0;
    float journeyLength = 0;
    Ref<GameObject> charrick;

    void start() override;
    void update() override;
};

}  // namespace fg
