/*
 * Moves the object towards one child of the "Waypoints" object per physics step and turns it
 * halfway to its heading each time. The offset measured at the top of a step serves both the move
 * and the turn, so the step that advances the index still turns towards the point just reached.
 */
#include "actors/WaypointRider.h"

#include "platform/core/Time.h"
#include "platform/engine/Engine.h"

namespace fg {

FG_REFLECT(WaypointRider, b) {
    b.field("_waypoints", &WaypointRider::_waypoints);
    b.field("_targetWaypoint", &WaypointRider::_targetWaypoint);
    b.field("movementSpeed", &WaypointRider::movementSpeed);
}

void WaypointRider::start() {
    _waypoints = engine().find("Waypoints");
}

void WaypointRider::fixedUpdate() {
    GameObject* points = _waypoints.get();
    GameObject* target = points ? points->child(_targetWaypoint) : nullptr;
    if (!target) {
        return;
    }
    Transform& t = transform();
    const Vec3 direction = target->transform().position() - t.position();
    if (direction.length() >= 0.1f) {
        t.setPosition(t.position() +
                      direction.normalized() * (movementSpeed * time().fixedDeltaTime));
    } else if (_targetWaypoint + 1 < points->childCount()) {
        ++_targetWaypoint;
    } else {
        return;  // at the last point: stays, and no longer turns
    }
    // Keeps a near-zero offset from being normalised when the rider sits exactly on a point.
    if (direction.length() > 1e-6f) {
        // Halfway towards facing along the way, each step.
        const Quat want = Quat::lookRotation(direction.normalized());
        Quat now = t.rotation();
        // A quaternion and its negative are the same rotation, so a negative dot product flips the
        // target and the average takes the shorter way round.
        const float sign =
            now.x * want.x + now.y * want.y + now.z * want.z + now.w * want.w < 0 ? -1.0f : 1.0f;
        Quat mid{(now.x + sign * want.x) * 0.5f, (now.y + sign * want.y) * 0.5f,
                 (now.z + sign * want.z) * 0.5f, (now.w + sign * want.w) * 0.5f};
        t.setRotation(mid.normalized());
    }
}

}  // namespace fg
