/*
 * Handles the tractor's arrival at the finish: it slows time, shows the success panel and records
 * progress, then onClick restores time and loads the menu. Recording happens once per firstPass,
 * while the slowdown and panel repeat on each arrival.
 */
#include "level/LightWithTractor.h"

#include "platform/engine/Engine.h"
#include "platform/physics/Physics.h"
#include "platform/store/Store.h"
#include "state/Keys.h"

namespace fg {

FG_REFLECT(LightWithTractor, b) {
    b.field("success", &LightWithTractor::success);
    b.field("onetime", &LightWithTractor::firstPass);
    b.op("onClick", &LightWithTractor::onClick);
}

void LightWithTractor::start() {
    if (GameObject* s = success.get()) {
        s->setActive(false);
    }
}

void LightWithTractor::onTriggerEnter(Collider& other) {
    if (!other.gameObject()->compareTag("Tractor")) {
        return;
    }
    // Almost frozen rather than stopped, as the farm game pauses.
    engine().setTimeScale(0.0001f);
    if (GameObject* s = success.get()) {
        s->setActive(true);
    }
    if (!firstPass) {
        return;
    }
    firstPass = false;
    Store& st = prefs();
    const int chosen = st.getInt(keys::levelselect);
    // Choosing 5 with 4 stored writes 5 and adds 2 to the score; with 6 stored, neither changes.
    if (chosen >= st.getInt(keys::levels)) {
        st.setInt(keys::levels, chosen);
        st.setInt(keys::Completedscore, st.getInt(keys::Completedscore) + 2);
    }
}

void LightWithTractor::onClick() {
    // Undoes the near-freeze from onTriggerEnter.
    engine().setTimeScale(1);
    prefs().setInt(keys::succcessful, 10);
    engine().loadSceneAsync("Main Menu");
}

}  // namespace fg
