#pragma once
#include "vehicle/FlatDriveControl.h"

namespace fg {

/// The harvester's drive: its tall body keeps the centre of mass high (y +0.75), and it
/// starts no engine sound.
class HarvesterControlFlat : public FlatDriveControl {
    FG_COMPONENT(HarvesterControlFlat)
public:
    HarvesterControlFlat() : FlatDriveControl({0.75f, false, true}) {}
};

}  // namespace fg
