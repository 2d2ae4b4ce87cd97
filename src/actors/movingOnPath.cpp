/*
 * Steps the object round a closed list of points and halts it for a while after a bump. Onetime is
 * the halt flag: bump sets it and schedules moveOn, which clears it, and update does nothing in
 * between. The same two calls keep the "pcollides" entry in step with the flag.
 */
#include "actors/movingOnPath.h"

#include "actors/ActorTouch.h"
#include "platform/physics/Physics.h"
#include "platform/store/Store.h"
#include "state/Keys.h"

namespace fg {

FG_REFLECT(movingOnPath, b) {
    b.field("target", &movingOnPath::target);
    b.field("speed", &movingOnPath::speed);
    b.field("current", &movingOnPath::current);
    b.field("Onetime", &movingOnPath::Onetime);
    b.op("moveOn", &movingOnPath::moveOn);
}

void movingOnPath::start() {
    // Starts from "NO" even if the store still holds "playercollide".
    prefs().setString(keys::pcollides, "NO");
}

void movingOnPath::update() {
    if (Onetime || target.empty()) {
        return;
    }
    // Brings a preset index past the end back into range; the empty check above must come first,
    // or this would divide by zero.
    current %= static_cast<int>(target.size());
    GameObject* p = target[static_cast<size_t>(current)].get();
    if (!p) {
        current = (current + 1) % static_cast<int>(target.size());
        return;
    }
    const Vec3 goal = p->transform().position();
    Transform& t = transform();
    // A point counts as reached within 3 units, and that frame only advances the index.
    if (distance(t.position(), goal) >= 3) {
        t.setPosition(moveTowards(t.position(), goal, speed));
        t.lookAt(goal);
    } else {
        current = (current + 1) % static_cast<int>(target.size());
    }
}

void movingOnPath::onCollisionEnter(const Collision& collision) {
    if (actors::touchedBy(collision, "Player") || actors::touchedBy(collision, "innocent")) {
        bump();
    }
}

void movingOnPath::onTriggerEnter(Collider& other) {
    if (actors::touchedBy(other, "Player") || actors::touchedBy(other, "innocent")) {
        bump();
    }
}

void movingOnPath::bump() {
    if (Onetime) {
        return;  // bumps during the halt are ignored
    }
    Onetime = true;
    prefs().setString(keys::pcollides, "playercollide");
    // The halt is timed from the first bump, since later ones return above.
    invoke("moveOn", kHaltSeconds);
}

void movingOnPath::moveOn() {
    Onetime = false;
    prefs().setString(keys::pcollides, "NO");
}

}  // namespace fg
