#pragma once
#include "vehicle/PropSpinner.h"

namespace fg {

/// A fan: 200 degrees about its local z axis every frame.
class fanrotat : public PropSpinner {
    FG_COMPONENT(fanrotat)
public:
    fanrotat() : PropSpinner({0, 0, 200}) {}
};

}  // namespace fg
