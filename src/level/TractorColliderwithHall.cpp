/*
 * Writes 10 to completeBG on the first "CheckPoint" contact, provided faileddd does not hold 10.
 */
#include "level/TractorColliderwithHall.h"

#include "platform/physics/Physics.h"
#include "platform/store/Store.h"
#include "state/Keys.h"

namespace fg {

FG_REFLECT(TractorColliderwithHall, b) {
    b.field("onetime", &TractorColliderwithHall::signalPending);
}

void TractorColliderwithHall::onTriggerEnter(Collider& other) {
    if (!other.gameObject()->compareTag("CheckPoint") || prefs().getInt(keys::faileddd) == 10 ||
        !signalPending) {
        return;
    }
    // Cleared only here, so contacts with other objects do not use up the signal.
    signalPending = false;
    prefs().setInt(keys::completeBG, 10);
}

}  // namespace fg
