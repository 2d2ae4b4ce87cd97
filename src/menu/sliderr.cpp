/*
 * Shows a counter that grows per update, not per second: 0 to 100 takes 100 steps, about 1.7 s at
 * 60 frames a second.
 */
#include "menu/sliderr.h"

#include "platform/ui/Ui.h"

namespace fg {

FG_REFLECT(sliderr, b) {
    b.field("num", &sliderr::num);
    b.field("slider", &sliderr::slider);
}

void sliderr::update() {
    if (Slider* s = slider.get()) {
        s->setValue(static_cast<float>(num));
    }
    // Raised after it was shown, so the starting value appears too; a start above 100 drops back
    // to 100.
    num = num >= kLast ? kLast : num + 1;
}

}  // namespace fg
