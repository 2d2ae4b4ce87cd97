#pragma once
#include "vehicle/FlatDriveControl.h"

namespace fg {

/// The tractors' drive: sits low (centre of mass y -0.75) and runs its engine sound.
class TractorControlFLAT : public FlatDriveControl {
    FG_COMPONENT(TractorControlFLAT)
public:
    TractorControlFLAT() : FlatDriveControl({-0.75f, true, false}) {}

    /// A leftover test button: loads "Level 3" at once.
    void onTest();
};

}  // namespace fg
