/*
 * Deactivates its own object when bahrcivilian is first seen set; the latch lets a later
 * reactivation stand.
 */
#include "actors/activestillfalse.h"

#include "state/SharedState.h"

namespace fg {

FG_REFLECT(activestillfalse, b) {
    b.field("oneb", &activestillfalse::oneb);
}

void activestillfalse::update() {
    if (!oneb && ParkingManagerShared::bahrcivilian) {
        oneb = true;
        gameObject()->setActive(false);
    }
}

}  // namespace fg
