/*
 * Hides its object once, seconds_ after it first becomes active.
 */
#include "flow/TimedHide.h"

namespace fg {

void TimedHide::onEnable() {
    // Showing it again later starts no new timer.
    if (armed_) {
        return;
    }
    armed_ = true;
    invoke("hideNow", seconds_);
}

void TimedHide::hideNow() {
    gameObject()->setActive(false);
}

}  // namespace fg
