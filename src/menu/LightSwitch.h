#pragma once
#include "platform/core/Component.h"

namespace fg {

/// Night and day: toggles the first two spot lamps (tagged "Spotlight") against the
/// daylight (the light tagged "dir").
class LightSwitch : public Component {
    FG_COMPONENT(LightSwitch)
public:
    static constexpr float kDaylight = 0.6f;

    void Switch();
    void Off();
};

}  // namespace fg
