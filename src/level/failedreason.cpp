/*
 * Polls the stored failure reason each frame until it is one of three known words, then sets the
 * label and stops looking.
 */
#include "level/failedreason.h"

#include "platform/store/Store.h"
#include "platform/ui/Ui.h"
#include "state/Keys.h"

namespace fg {

FG_REFLECT(failedreason, b) {
    b.field("lvls", &failedreason::lvls);
    b.field("onetime", &failedreason::onetime);
}

void failedreason::start() {
    onetime = true;
}

void failedreason::update() {
    if (!onetime) {
        return;
    }
    std::string reason = prefs().getString(keys::innocentinjured);
    const char* label = reason == "timefinished"     ? "Time Finished"
                        : reason == "healthfinished" ? "Vehicle is DAMAGED"
                        : reason == "injured"        ? "Don't Injured Innocent Citizen"
                                                     : nullptr;
    // Other values, such as the "no" that civiliancollisions stores at level start, end up here.
    if (!label) {
        return;  // keep watching
    }
    if (Text* t = lvls.get()) {
        t->text = label;
    }
    onetime = false;
}

}  // namespace fg
