/*
 * Alternates the figures by a chain of timed calls: each turn switches them and schedules the
 * other turn, so stop() ends the chain by cancelling the pending call.
 */
#include "menu/changedriver.h"

#include "menu/MenuCommon.h"

namespace fg {

FG_REFLECT(changedriver, b) {
    b.field("driver", &changedriver::driver);
    b.op("male", &changedriver::male);
    b.op("female", &changedriver::female);
    b.op("stop", &changedriver::stop);
}

// The other figure's index is 1 - figure, so only 0 and 1 are valid: showOnly(1) shows element 1
// and hides element 0.
void changedriver::showOnly(int figure) {
    menu::setShown(driver, figure, true);
    menu::setShown(driver, 1 - figure, false);
}

void changedriver::start() {
    showOnly(0);
    invoke("male", kTurnSeconds);
}

void changedriver::male() {
    showOnly(1);
    invoke("female", kTurnSeconds);
}

void changedriver::female() {
    showOnly(0);
    invoke("male", kTurnSeconds);
}

void changedriver::stop() {
    cancelInvoke();
}

}  // namespace fg
