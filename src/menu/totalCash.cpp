/*
 * Reads the stored cash on each update, so a change made by other code appears without a
 * notification; without a label nothing happens.
 */
#include "menu/totalCash.h"

#include "platform/store/Store.h"
#include "platform/ui/Ui.h"
#include "state/Keys.h"

namespace fg {

FG_REFLECT(totalCash, b) {
    b.field("cashtotal", &totalCash::cashtotal);
}

void totalCash::update() {
    if (Text* t = cashtotal.get()) {
        t->text = "CASH :" + std::to_string(prefs().getInt(keys::totalCash));
    }
}

}  // namespace fg
