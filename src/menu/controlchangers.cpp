/*
 * Hides the panel at start and shows it on request; setingtex() opens and never toggles.
 */
#include "menu/controlchangers.h"

#include "menu/MenuCommon.h"

namespace fg {

FG_REFLECT(controlchangers, b) {
    b.field("settingPanel", &controlchangers::settingPanel);
    b.op("setingtex", &controlchangers::setingtex);
}

void controlchangers::start() {
    menu::setShown(settingPanel, false);
}

void controlchangers::setingtex() {
    menu::setShown(settingPanel, true);
}

}  // namespace fg
