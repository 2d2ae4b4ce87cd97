#pragma once
#include "platform/core/Component.h"

namespace fg {

/// Sets its object down on whatever ground lies under it when the scene starts, so actors
/// and their path points sit on the land however it is shaped.
class GroundSnap : public Component {
    FG_COMPONENT(GroundSnap)
public:
    /// Height above the ground to rest at.
    float height = 0;

    void start() override;
};

}  // namespace fg
