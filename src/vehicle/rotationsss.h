#pragma once
#include "vehicle/PropSpinner.h"

namespace fg {

/// A path vehicle's wheel: 200 degrees about its local x axis every frame, standing still
/// while the path vehicle has hit the player ("pcollides" = "playercollide").
class rotationsss : public PropSpinner {
    FG_COMPONENT(rotationsss)
public:
    rotationsss() : PropSpinner({200, 0, 0}) {}

protected:
    bool spinning() const override;
};

}  // namespace fg
