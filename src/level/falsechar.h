#pragma once
#include "platform/core/Component.h"

namespace fg {

/// Hides its own object the first time the vehicle is reported destroyed.
class falsechar : public Component {
    FG_COMPONENT(falsechar)
public:
    bool ONETIMED = false;
    void start() override;
    void update() override;
};

}  // namespace fg
