/*
 * Runs a two-step timer in which rout and rin each schedule the other, with start making the first
 * call. Both read the stored mode again, so a change of mode ends the chain at the next call and
 * leaves the effect as it was.
 */
#include "menu/RAINACTIVE.h"

#include "menu/MenuCommon.h"
#include "platform/store/Store.h"
#include "state/Keys.h"

namespace fg {

FG_REFLECT(RAINACTIVE, b) {
    b.field("RAINGO", &RAINACTIVE::RAINGO);
    b.op("rout", &RAINACTIVE::rout);
    b.op("rin", &RAINACTIVE::rin);
}

bool RAINACTIVE::snow() const {
    return prefs().getInt(keys::modeselect) == 4;
}

void RAINACTIVE::start() {
    if (!snow()) {
        menu::setShown(RAINGO, false);
        return;
    }
    menu::setShown(RAINGO, true);
    invoke("rout", kOnSeconds);
}

void RAINACTIVE::rout() {
    if (snow()) {
        menu::setShown(RAINGO, false);
        invoke("rin", kOffSeconds);
    }
}

void RAINACTIVE::rin() {
    if (snow()) {
        menu::setShown(RAINGO, true);
        invoke("rout", kOnSeconds);
    }
}

}  // namespace fg
