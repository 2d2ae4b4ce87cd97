/*
 * Drives the object round its waypoint list with a chain of coroutines, each starting its
 * successor when the current point is reached. The routines share currentWaypoint, which is
 * advanced before the next one starts, because drive measures its first distance at once.
 */
#include "actors/moveGO.h"

#include "platform/core/Time.h"

namespace fg {

FG_REFLECT(moveGO, b) {
    b.field("waypoint", &moveGO::waypoint);
    b.field("speed", &moveGO::speed);
    b.field("minDistance", &moveGO::minDistance);
    b.field("currentWaypoint", &moveGO::currentWaypoint);
}

void moveGO::start() {
    // drive indexes the list without a check of its own, so it must not start on an empty one.
    if (!waypoint.empty()) {
        startRoutine(drive());
    }
}

float moveGO::distanceToPoint() const {
    GameObject* p = waypoint[static_cast<size_t>(currentWaypoint)].get();
    return p ? distance(transform().position(), p->transform().position()) : 0.0f;
}

Routine moveGO::drive() {
    // The distance of each pass is the one measured in the pass before.
    float d = distanceToPoint();
    while (d > minDistance) {
        const float remembered = distanceToPoint();
        if (GameObject* p = waypoint[static_cast<size_t>(currentWaypoint)].get()) {
            transform().lookAt(p->transform().position());
        }
        transform().translate({0, 0, speed * time().deltaTime});
        if (remembered <= minDistance) {
            currentWaypoint =
                currentWaypoint + 1 >= static_cast<int>(waypoint.size()) ? 0 : currentWaypoint + 1;
            startRoutine(drive());  // takes its first step at once
        }
        co_await nextFrame();
        // On arrival this carries the small distance into the loop test, which ends the old
        // routine one frame after its successor started.
        d = remembered;
    }
}

}  // namespace fg
