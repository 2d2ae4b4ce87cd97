/*
 * Copies the target's position and yaw every update, and leaves the object where it is without a
 * target.
 */
#include "vehicle/RotationHandler.h"

namespace fg {

FG_REFLECT(RotationHandler, b) {
    b.field("_target", &RotationHandler::_target);
}

void RotationHandler::update() {
    const GameObject* t = _target.get();
    if (!t) {
        return;
    }
    const Transform& from = t->transform();
    transform().setPosition(from.position());
    transform().setRotation(from.rotation());
    // Overrides the full rotation just copied, so the target's pitch and roll drop out.
    transform().setEulerAngles({_localRotation.x, from.eulerAngles().y, _localRotation.z});
}

}  // namespace fg
