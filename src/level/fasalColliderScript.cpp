/*
 * Counts and destroys the crops that enter the trigger, while update turns the count into the
 * label and writes completeBG once the goal is met. While faileddd holds 10, update does nothing.
 */
#include "level/fasalColliderScript.h"

#include "level/TaskProgress.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Physics.h"
#include "platform/store/Store.h"
#include "platform/ui/Ui.h"
#include "state/Keys.h"

namespace fg {

FG_REFLECT(fasalColliderScript, b) {
    b.field("count", &fasalColliderScript::count);
    b.field("tt", &fasalColliderScript::progressLabel);
    b.field("onetime", &fasalColliderScript::signalPending);
}

void fasalColliderScript::onTriggerEnter(Collider& other) {
    GameObject* crop = other.gameObject();
    // A crop already cut this frame is still in the world until the frame ends.
    if (!crop->alive() || !crop->compareTag("fasal")) {
        return;
    }
    count += 1;
    engine().destroy(crop);
}

void fasalColliderScript::update() {
    Store& st = prefs();
    if (st.getInt(keys::faileddd) == 10) {
        return;
    }
    if (Text* t = progressLabel.get()) {
        t->text = task::label(count, "");
    }
    // The comparison uses the rounded percentage, so 174 of 176 crops (98.86) already count as 99.
    if (task::percent(count) >= kDonePercent && signalPending) {
        st.setInt(keys::completeBG, 10);
        signalPending = false;
    }
}

}  // namespace fg
