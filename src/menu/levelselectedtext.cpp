/*
 * Rewrites the label from the shared level number on each update, so no one has to announce a
 * change; without a label nothing happens.
 */
#include "menu/levelselectedtext.h"

#include "platform/ui/Ui.h"
#include "state/SharedState.h"

namespace fg {

FG_REFLECT(levelselectedtext, b) {
    b.field("levelselectedt", &levelselectedtext::label);
}

void levelselectedtext::update() {
    if (Text* t = label.get()) {
        t->text = "LEVELS : " + std::to_string(GuiManagersShared::lvlNumber);
    }
}

}  // namespace fg
