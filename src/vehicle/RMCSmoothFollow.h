#pragma once
#include "vehicle/SmoothFollowCamera.h"

namespace fg {

/// A chase camera that runs late in the frame, after every update has moved the target.
class RMCSmoothFollow : public SmoothFollowCamera {
    FG_COMPONENT(RMCSmoothFollow)
public:
    RMCSmoothFollow() : SmoothFollowCamera({10, 5, 2, 3}) {}

    void lateUpdate() override;
};

}  // namespace fg
