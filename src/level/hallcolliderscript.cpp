/*
 * Registers the plough's counter with the fields shared by all cell-counting tasks.
 */
#include "level/hallcolliderscript.h"

#include "platform/ui/Ui.h"

namespace fg {

FG_REFLECT(hallcolliderscript, b) {
    CellCountTask::reflectTask(b);
}

}  // namespace fg
