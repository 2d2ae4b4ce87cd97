#pragma once
#include "platform/core/Component.h"

namespace fg {

/// Sits on `_target` and turns with its heading, keeping a fixed pitch and roll.
class RotationHandler : public Component {
    FG_COMPONENT(RotationHandler)
public:
    Ref<GameObject> _target;
    /// Pitch (x) and roll (z) in degrees; y is taken from the target.
    Vec3 _localRotation;

    void update() override;
};

}  // namespace fg
