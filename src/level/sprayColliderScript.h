#pragma once
#include "level/CellCountTask.h"

namespace fg {

/// The sprayer's spray volume: counts the cells it wets, and keeps counting and signalling
/// after the time has run out.
class sprayColliderScript : public CellCountTask {
    FG_COMPONENT(sprayColliderScript)
public:
    sprayColliderScript() : CellCountTask({false, ""}) {}
};

}  // namespace fg
