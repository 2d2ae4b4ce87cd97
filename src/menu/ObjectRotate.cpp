/*
 * Turns its object about the vertical axis in one of two ways, chosen each frame by the touch
 * count. Without a touch the spin adds to the current rotation; a moving first finger sets the
 * rotation outright from the stored angle x.
 */
#include "menu/ObjectRotate.h"

#include "platform/engine/Engine.h"
#include "platform/ui/Input.h"

namespace fg {

FG_REFLECT(ObjectRotate, b) {
    b.field("speed", &ObjectRotate::speed);
    b.field("xMinLimit", &ObjectRotate::xMinLimit);
    b.field("xMaxLimit", &ObjectRotate::xMaxLimit);
    b.field("x", &ObjectRotate::x);
    b.op("rotateRight", &ObjectRotate::rotateRight);
    b.op("rotateLeft", &ObjectRotate::rotateLeft);
}

float ObjectRotate::swipedAngle(float x, float axis, float minLimit, float maxLimit) {
    // One axis unit turns 250 * 0.007 = 1.75 degrees the other way: from x = 10, an axis of 2
    // gives 6.5.
    x += axis * -250.0f * 0.007f;
    if (x < -360) {
        x += 360;
    }
    if (x > 360) {
        x -= 360;
    }
    return clampf(x, minLimit, maxLimit);
}

void ObjectRotate::update() {
    const Input& in = engine().input();
    if (in.touchCount() == 0) {
        transform().rotate({0, speed * time().deltaTime, 0});
        return;
    }
    // A finger that rests holds the object still, with neither spin nor swipe.
    if (in.getTouch(0).phase != TouchPhase::Moved) {
        return;
    }
    x = swipedAngle(x, in.getAxis("Mouse X"), xMinLimit, xMaxLimit);
    transform().setRotation(Quat::euler(0, x, 0));
}

void ObjectRotate::rotateRight() {
    // Reverses the idle spin, so a second call restores the first direction.
    speed = -speed;
}

void ObjectRotate::rotateLeft() {}

}  // namespace fg
