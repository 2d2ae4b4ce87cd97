#pragma once
#include "platform/core/Component.h"

namespace fg {

/// A rider along the children of the scene object named "Waypoints", in child order, every
/// physics step; it stops at the last one.
class WaypointRider : public Component {
    FG_COMPONENT(WaypointRider)
public:
    Ref<GameObject> _waypoints;
    int _targetWaypoint = 0;
    float movementSpeed = 3;

    void start() override;
    void fixedUpdate() override;
};

}  // namespace fg
