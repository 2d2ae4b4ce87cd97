#pragma once
#include "vehicle/SmoothFollowCamera.h"

namespace fg {

/// A chase camera that runs in the ordinary per-frame update.
class camsmoothfollow : public SmoothFollowCamera {
    FG_COMPONENT(camsmoothfollow)
public:
    camsmoothfollow() : SmoothFollowCamera({15, 5, 3, 3}) {}

    void update() override;
};

}  // namespace fg
