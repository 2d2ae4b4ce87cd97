/*
 * Hides its object at once, then shows and hides it by timed calls.
 */
#include "flow/onstarttt.h"

namespace fg {

FG_REFLECT(onstarttt, b) {
    b.op("showHint", &onstarttt::showHint);
    b.op("hideHint", &onstarttt::hideHint);
}

void onstarttt::onEnable() {
    // showHint enables the object again; without this flag that would reschedule and hide it.
    if (armed_) {
        return;
    }
    armed_ = true;
    // The timed calls survive the hiding below.
    invoke("showHint", 2.0f);
    invoke("hideHint", 5.0f);
    gameObject()->setActive(false);
}

void onstarttt::showHint() {
    gameObject()->setActive(true);
}

void onstarttt::hideHint() {
    gameObject()->setActive(false);
}

}  // namespace fg
