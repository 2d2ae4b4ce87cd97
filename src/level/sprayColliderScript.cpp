#include "level/sprayColliderScript.h"

#include "platform/Ui.h"

namespace fg {

FG_REFLECT(sprayColliderScript, b) {
    CellCountTask::reflectTask(b);
}

}  // namespace fg
