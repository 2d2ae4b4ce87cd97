#pragma once
#include "platform/core/Component.h"

namespace fg {

/// Hides its own object (the waiting civilians) the first time the vehicle parks.
class activestillfalse : public Component {
    FG_COMPONENT(activestillfalse)
public:
    bool oneb = false;
    void update() override;
};

}  // namespace fg
