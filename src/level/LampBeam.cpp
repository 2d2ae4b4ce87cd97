/*
 * Copies the enabled state of the Light on its own object to the beam object, once at start and
 * then in every late update.
 */
#include "level/LampBeam.h"

#include "platform/core/GameObject.h"
#include "platform/graphics/Light.h"

namespace fg {

FG_REFLECT(LampBeam, b) {
    b.field("beam", &LampBeam::beam);
}

void LampBeam::start() {
    lateUpdate();
}

void LampBeam::lateUpdate() {
    GameObject* b = beam.get();
    if (!b) {
        return;
    }
    const Light* lamp = gameObject()->getComponent<Light>();
    // A missing Light counts as off.
    const bool on = lamp && lamp->enabled();
    if (b->activeSelf() != on) {
        b->setActive(on);
    }
}

}  // namespace fg
