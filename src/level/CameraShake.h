#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace fg {

/// Jitters the camera (or the camera's shaken child) around the pose it had when the shake
/// began, for as long as the remaining shake lasts; at rest it sits on its parent.
class CameraShake : public Component {
    FG_COMPONENT(CameraShake)
public:
    float _shakeIntensity = 0.1f;
    float _shakeDecay = 0.02f;
    Vec3 _orignalPosition;
    Quat _orignalRotation;
    float _initializeShake = 0;

    /// Starts a shake of `amount` around the present world pose; a shake of 1 lasts
    /// ceil(1 / _shakeDecay) frames.
    void shakeCamera(float amount);
    void update() override;
};

}  // namespace fg
