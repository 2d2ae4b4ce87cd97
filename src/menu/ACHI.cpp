/*
 * Writes the stored score to a label, reading the store again each frame so that a change shows at
 * once.
 */
#include "menu/ACHI.h"

#include "platform/store/Store.h"
#include "platform/ui/Ui.h"
#include "state/Keys.h"

namespace fg {

FG_REFLECT(ACHI, b) {
    b.field("achii", &ACHI::achii);
}

void ACHI::refresh() {
    if (Text* t = achii.get()) {
        t->text = std::to_string(prefs().getInt(keys::Completedscore));
    }
}

void ACHI::start() {
    refresh();
}
void ACHI::update() {
    refresh();
}

}  // namespace fg
