#pragma once
#include "platform/core/Component.h"

namespace fg {

/// A prop that turns by a fixed Euler step about its local axes every frame (not scaled
/// by the frame time), shared by the fan and the wheel spinners.
class PropSpinner : public Component {
public:
    explicit PropSpinner(Vec3 stepDegrees) : step_(stepDegrees) {}

    void update() override;

protected:
    /// Whether the prop turns in this frame.
    virtual bool spinning() const { return true; }

private:
    Vec3 step_;
};

}  // namespace fg
