/*
 * Counts tagged cells as they enter the trigger, while update refreshes the label and schedules
 * the completion signal once the percentage is reached.
 */
#include "level/CellCountTask.h"

#include "level/TaskProgress.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Physics.h"
#include "platform/store/Store.h"
#include "platform/ui/Ui.h"
#include "state/Keys.h"

namespace fg {

void CellCountTask::start() {
    count = 0;
}

void CellCountTask::onTriggerEnter(Collider& other) {
    GameObject* cell = other.gameObject();
    // A destroyed cell may still report a contact; skipping it avoids counting it twice.
    if (!cell->alive() || !cell->compareTag("CubeCollider")) {
        return;
    }
    count += 1;
    engine().destroy(cell);
}

void CellCountTask::update() {
    if (variant_.stopsWhenTimeIsUp && prefs().getInt(keys::faileddd) == 10) {
        return;
    }
    if (Text* t = progressLabel.get()) {
        t->text = task::label(count, variant_.labelSeparator);
    }
    if (signalPending && task::percent(count) >= kDonePercent) {
        // This is the name reflectTask registers for signalCompletion, so the two must change
        // together.
        invoke("LoadLevelSpray", 0);
        signalPending = false;
    }
}

void CellCountTask::signalCompletion() {
    if (!signalled) {
        prefs().setInt(keys::completeBG, 10);
        signalled = true;
    }
}

}  // namespace fg
