/*
 * Registers the sprayer's counter, using the field table of CellCountTask.
 */
#include "level/sprayColliderScript.h"

#include "platform/ui/Ui.h"

namespace fg {

FG_REFLECT(sprayColliderScript, b) {
    CellCountTask::reflectTask(b);
}

}  // namespace fg
