/*
 * Copies the shared level number into the label at start, so lvlNumber must be set before then.
 */
#include "menu/LVLNUM.h"

#include "platform/ui/Ui.h"
#include "state/SharedState.h"

namespace fg {

FG_REFLECT(LVLNUM, b) {
    b.field("lvls", &LVLNUM::label);
}

void LVLNUM::start() {
    if (Text* t = label.get()) {
        t->text = "LVL- " + std::to_string(GuiManagersShared::lvlNumber);
    }
}

}  // namespace fg
