#include "extras/LifeAlertCaller.h"

#include "platform/store/Store.h"
#include "state/Keys.h"

namespace fg {

FG_REFLECT(LifeAlertCaller, b) {
    b.field("alert", &LifeAlertCaller::alert);
}

void LifeAlertCaller::update() {
    GameObject* a = alert.get();
    if (!a) {
        return;
    }
    Store& st = prefs();
    if (st.getString(keys::successsprite) != "done" && st.getString(keys::failedsprite) != "done") {
        return;
    }
    // The alert acts each time it is shown; it takes the message down as it does.
    a->setActive(false);
    a->setActive(true);
}

void LifeAlertCaller::onDisable() {
    if (GameObject* a = alert.get()) {
        a->setActive(false);
    }
}

}  // namespace fg
