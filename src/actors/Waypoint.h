#pragma once
#include "platform/core/Component.h"

namespace fg {

/// A waypoint marker: seen while a path is laid out, hidden in play.
class Waypoint : public Component {
    FG_COMPONENT(Waypoint)
public:
    void start() override;
};

}  // namespace fg
