#pragma once
#include "platform/core/Component.h"

namespace fg {

/// A bus stop: a bay on the road where passengers wait. The bus has stopped at it when its
/// middle stands in the bay.
class BusStop : public Component {
    FG_COMPONENT(BusStop)
public:
    /// The waiting passengers, who get on (and go) when the bus has stopped.
    Ref<GameObject> passengers;
    /// Half the bay across the road and along it, metres.
    float halfWidth = 2.5f;
    float halfLength = 6;
    bool served = false;

    /// Whether a world point lies in the bay.
    bool inBay(Vec3 point) const;
    /// The passengers get on.
    void board();
};

}  // namespace fg
