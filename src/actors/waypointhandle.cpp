/*
 * Walks the object over a list of points, turning it smoothly and pausing at each one. Every frame
 * update either patrols towards the current point or, past the end, restarts the list if loop is
 * set, then publishes the index through the shared cwp.
 */
#include "actors/waypointhandle.h"

#include "platform/core/Time.h"
#include "platform/physics/PhysicsCharacter.h"

namespace fg {

FG_REFLECT(waypointhandle, b) {
    b.field("waypoint", &waypointhandle::waypoint);
    b.field("patrolSpeed", &waypointhandle::patrolSpeed);
    b.field("loop", &waypointhandle::loop);
    b.field("dampingLook", &waypointhandle::dampingLook);
    b.field("pauseDuration", &waypointhandle::pauseDuration);
    b.field("curTime", &waypointhandle::curTime);
    b.field("currentWaypoint", &waypointhandle::currentWaypoint);
    b.field("character", &waypointhandle::character);
}

void waypointhandle::start() {
    // Optional: without a controller, patrol moves the transform directly.
    character = gameObject()->getComponent<CharacterController>();
}

void waypointhandle::update() {
    if (currentWaypoint < static_cast<int>(waypoint.size())) {
        patrol();
    } else if (loop) {
        currentWaypoint = 0;  // moves again from the next frame
    }
    cwp = currentWaypoint;
}

void waypointhandle::patrol() {
    GameObject* point = waypoint[static_cast<size_t>(currentWaypoint)].get();
    if (!point) {
        ++currentWaypoint;  // a point that is gone is passed over
        return;
    }
    Transform& t = transform();
    Vec3 offset = point->transform().position() - t.position();
    // Flattening the offset keeps the arrival test, the heading and the step level.
    offset.y = 0;
    const float now = static_cast<float>(time().time);
    if (offset.length() < 0.5f) {
        if (curTime == 0) {
            curTime = now;
        }
        // With a pause of 2 and arrival at time 10, the index advances on the first frame at 12 or
        // later; with a pause of 0 it advances in the arrival frame.
        if (now - curTime >= pauseDuration) {
            curTime = 0;
            ++currentWaypoint;
        }
        return;
    }
    const float dt = time().deltaTime;
    // The clamp keeps a long frame from turning past the goal: 0.02 s at damping 6 turns 12% of
    // the way, and 0.5 s turns fully.
    t.setRotation(
        Quat::slerp(t.rotation(), Quat::lookRotation(offset), clampf(dt * dampingLook, 0, 1)));
    const Vec3 step = offset.normalized() * (patrolSpeed * dt);
    if (CharacterController* c = character.get()) {
        c->move(step);
    } else {
        t.setPosition(t.position() + step);
    }
}

}  // namespace fg
