/*
 * Polls the stored failure reason and deactivates its own object once it reads "healthfinished",
 * the word HealthManager::FailureReport writes.
 */
#include "level/falsechar.h"

#include "platform/store/Store.h"
#include "state/Keys.h"

namespace fg {

FG_REFLECT(falsechar, b) {
    b.field("ONETIMED", &falsechar::ONETIMED);
}

void falsechar::start() {
    ONETIMED = false;
}

void falsechar::update() {
    if (!ONETIMED && prefs().getString(keys::innocentinjured) == "healthfinished") {
        ONETIMED = true;
        gameObject()->setActive(false);
    }
}

}  // namespace fg
