/*
 * Switches on children of civilianactive by level number, with one latch per trigger so that each
 * acts once. The win and the parking flag both ask for the arrival child, so on an unchanged level
 * the second merely repeats the first.
 */
#include "actors/activestill.h"

#include "state/SharedState.h"

namespace fg {

FG_REFLECT(activestill, b) {
    b.field("civilianactive", &activestill::civilianactive);
    b.field("onetime2", &activestill::onetime2);
    b.field("onetime", &activestill::onetime);
    b.field("onetime3", &activestill::onetime3);
}

int activestill::startChild(int L) {
    if (L % 2 != 0 || L < 2 || L > 700) {
        return -1;
    }
    // Cycles through children 0 to 6: level 2 gives 0, level 14 gives 6, level 16 gives 0 again.
    return (L / 2 - 1) % 7;
}

int activestill::arrivalChild(int L) {
    if (L < 1 || L > 700) {
        return -1;
    }
    if (L % 2 != 0) {
        return ((L - 1) / 2) % 7;
    }
    // Even levels use children 7 to 13, clear of the start set: level 2 gives 7, level 14 gives
    // 13.
    return 7 + ((L / 2 - 1) % 7);
}

void activestill::activate(int child) {
    GameObject* parent = civilianactive.get();
    if (child < 0 || !parent) {
        return;
    }
    if (GameObject* c = parent->child(child)) {
        c->setActive(true);
    }
}

void activestill::update() {
    const int L = GuiManagersShared::lvlNumber;
    if (!onetime2) {
        onetime2 = true;
        activate(startChild(L));
    }
    if (!onetime && GameManagerShared::gamewin) {
        onetime = true;
        activate(arrivalChild(L));
    }
    if (!onetime3 && ParkingManagerShared::bahrcivilian) {
        onetime3 = true;
        activate(arrivalChild(L));
    }
}

}  // namespace fg
