#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "state/SharedState.h"

namespace fg {

class CharacterController;

/// A walker on patrol: heads for each point in turn over the ground (height does not
/// count), turning smoothly, waits there, and after the last point starts again or stops.
class waypointhandle : public Component, public waypointhandleShared {
    FG_COMPONENT(waypointhandle)
public:
    std::vector<Ref<GameObject>> waypoint;
    float patrolSpeed = 3;
    bool loop = true;
    float dampingLook = 6;
    /// Seconds to wait at each point.
    float pauseDuration = 0;
    /// Game time at which the current wait began; 0 while not waiting.
    float curTime = 0;
    int currentWaypoint = 0;
    Ref<CharacterController> character;

    void start() override;
    void update() override;

private:
    void patrol();
};

}  // namespace fg
