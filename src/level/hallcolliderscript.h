#pragma once
#include "level/CellCountTask.h"

namespace fg {

/// The plough's count of cells turned; it stops once the time has run out, and its label
/// keeps a blank before the percent sign ("12 % Done !").
class hallcolliderscript : public CellCountTask {
    FG_COMPONENT(hallcolliderscript)
public:
    hallcolliderscript() : CellCountTask({true, " "}) {}
};

}  // namespace fg
