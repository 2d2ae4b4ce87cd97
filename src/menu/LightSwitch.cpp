/*
 * Flips up to two tagged lamps and sets the daylight against them: 0 when a lamp goes on,
 * kDaylight when it goes off. Without a tagged daylight the lamps still toggle.
 */
#include "menu/LightSwitch.h"

#include "platform/engine/Engine.h"
#include "platform/graphics/Light.h"

namespace fg {

FG_REFLECT(LightSwitch, b) {
    b.op("Switch", &LightSwitch::Switch);
    b.op("Off", &LightSwitch::Off);
}

void LightSwitch::Switch() {
    GameObject* dirObject = engine().findWithTag("dir");
    Light* daylight = dirObject ? dirObject->getComponent<Light>() : nullptr;
    int switched = 0;
    for (GameObject* o : engine().findAllWithTag("Spotlight")) {
        Light* lamp = o->getComponent<Light>();
        if (!lamp) {
            continue;
        }
        // Each lamp sets the daylight, so the last one switched decides it.
        const bool wasOn = lamp->enabled();
        lamp->setEnabled(!wasOn);
        if (daylight) {
            daylight->intensity = wasOn ? kDaylight : 0;
        }
        // Counts only objects that really have a Light, so a tagged object without one does not
        // use up a place.
        if (++switched == 2) {
            break;
        }
    }
}

void LightSwitch::Off() {}

}  // namespace fg
