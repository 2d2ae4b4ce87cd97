#pragma once
#include <vector>

#include "platform/core/Component.h"

namespace fg {

/// A vehicle driving round its points forever: faces the point it heads for and drives
/// forward, one routine per leg; the next leg starts as it arrives.
class moveGO : public Component {
    FG_COMPONENT(moveGO)
public:
    std::vector<Ref<GameObject>> waypoint;
    float speed = 3;
    float minDistance = 0.1f;
    int currentWaypoint = 0;

    void start() override;

private:
    Routine drive();
    float distanceToPoint() const;
};

}  // namespace fg
