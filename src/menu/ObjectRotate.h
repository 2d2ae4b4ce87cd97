#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace fg {

/// A touch turntable: spins idly while no finger is down and follows a horizontal swipe
/// while one moves.
class ObjectRotate : public Component {
    FG_COMPONENT(ObjectRotate)
public:
    float speed = 0;  // degrees per second of the idle spin
    Vec2 FirstTouchPos;
    Vec2 LastTouchPos;
    float xMinLimit = -360;
    float xMaxLimit = 360;
    float x = 0;  // the swipe angle, degrees

    void update() override;

    void rotateRight();
    void rotateLeft();

    /// The swipe angle after a movement of `axis` ("Mouse X" units) from `x`, wrapped once
    /// and clamped to the limits.
    static float swipedAngle(float x, float axis, float minLimit, float maxLimit);
};

}  // namespace fg
