#pragma once
#include "vehicle/SmoothFollowCamera.h"

namespace fg {

/// A chase camera that runs late in the frame, but only turns to look at the target.
class RMCSmoothFollowGP : public SmoothFollowCamera {
    FG_COMPONENT(RMCSmoothFollowGP)
public:
    RMCSmoothFollowGP() : SmoothFollowCamera({30, 5, 2, 3}) {}

    void lateUpdate() override;
};

}  // namespace fg
