/*
 * Orbits the camera around Target once per frame, leaving it where it is while there is no Target.
 */
#include "vehicle/Cameramove.h"

namespace fg {

FG_REFLECT(Cameramove, b) {
    b.field("Target", &Cameramove::Target);
    b.field("rotationangle", &Cameramove::rotationangle);
}

void Cameramove::update() {
    if (const GameObject* t = Target.get()) {
        transform().rotateAround(t->transform().position(), Vec3::up(), rotationangle);
    }
}

}  // namespace fg
