/*
 * Animates a fill from an accumulated clock: awake() zeroes the clock, start() hides the pictures
 * and empties the image, and update() advances both clock and fill.
 */
#include "menu/imageColor.h"

#include "menu/MenuCommon.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Ui.h"

namespace fg {

FG_REFLECT(imageColor, b) {
    b.field("ima", &imageColor::ima);
    b.field("image", &imageColor::image);
    b.field("images", &imageColor::images);
    b.field("timeme", &imageColor::timeme);
}

void imageColor::awake() {
    engine().setTimeScale(1);
    timeme = 0;
}

void imageColor::start() {
    menu::setShown(image, false);
    menu::setShown(images, false);
    if (Image* i = ima.get()) {
        i->setFillAmount(0);
    }
}

void imageColor::update() {
    timeme += time().deltaTime;
    Image* i = ima.get();
    if (timeme >= 1) {
        menu::setShown(image, true);
        menu::setShown(images, true);
        if (i) {
            // Scaling by the frame time keeps the speed independent of the frame rate: 0.98 / 0.6
            // makes a cycle of about 1.6 s.
            i->setFillAmount(i->fillAmount + kFillPerSecond * time().deltaTime);
        }
    }
    // Tested after the fill has grown, so the frame that reaches 0.98 already ends at 0.
    if (i && i->fillAmount >= kRestartAt) {
        i->setFillAmount(0);
    }
}

}  // namespace fg
