#pragma once
#include "platform/core/Component.h"

namespace fg {

/// An orbiting camera: turns about the vertical axis through Target by a fixed step per
/// frame.
class Cameramove : public Component {
    FG_COMPONENT(Cameramove)
public:
    Ref<GameObject> Target;
    /// Degrees per frame, whatever the frame time.
    float rotationangle = 0.5f;

    void update() override;
};

}  // namespace fg
