/*
 * Leaves the scene after a count of frames, started by the first enable.
 */
#include "flow/nxtlvl.h"

#include "platform/engine/Engine.h"

namespace fg {

FG_REFLECT(nxtlvl, b) {
    b.field("counter", &nxtlvl::counter);
}

void nxtlvl::onEnable() {
    if (armed_) {
        return;
    }
    armed_ = true;
    startRoutine(countFrames());
}

Routine nxtlvl::countFrames() {
    counter = 0;
    co_await nextFrame();
    while (true) {
        // Raised before the test, so 80 waits again and 81 leaves the loop.
        counter += 1;
        if (counter > 80) {
            break;
        }
        co_await nextFrame();
    }
    engine().loadScene(1);
}

}  // namespace fg
