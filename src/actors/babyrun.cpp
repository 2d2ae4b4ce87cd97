/*
 * Moves the object towards points[currPt] every frame, and lets a touch by "player", whether
 * collision or trigger, pick a new index. The movement never changes the index itself, so the
 * object rests at its point until touched.
 */
#include "actors/babyrun.h"

#include "actors/ActorTouch.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/physics/Physics.h"

namespace fg {

FG_REFLECT(babyrun, b) {
    b.field("points", &babyrun::points);
    b.field("currPt", &babyrun::currPt);
    b.field("speed", &babyrun::speed);
}

void babyrun::update() {
    // An index outside the list means standing still, so runOff may pick point 2 even when fewer
    // points are set.
    if (currPt < 0 || currPt >= static_cast<int>(points.size())) {
        return;
    }
    if (GameObject* p = points[static_cast<size_t>(currPt)].get()) {
        Transform& t = transform();
        t.setPosition(
            moveTowards(t.position(), p->transform().position(), speed * time().deltaTime));
    }
}

void babyrun::onCollisionEnter(const Collision& collision) {
    if (actors::touchedBy(collision, "player")) {
        runOff();
    }
}

void babyrun::onTriggerEnter(Collider& other) {
    if (actors::touchedBy(other, "player")) {
        runOff();
    }
}

void babyrun::runOff() {
    currPt = random().range(1, 3);  // point 1 or point 2, never back to 0
}

}  // namespace fg
