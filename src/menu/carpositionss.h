#pragma once
#include "platform/core/Component.h"

namespace fg {

/// Resets the time scale and moves its object onto the place of the object tagged
/// "carPos" when the scene starts.
class carpositionss : public Component {
    FG_COMPONENT(carpositionss)
public:
    Ref<GameObject> carps;

    void start() override;
};

}  // namespace fg
