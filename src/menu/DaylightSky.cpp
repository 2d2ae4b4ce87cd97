/*
 * Blends the sky colour and the ambient light between night and day by the strength of the
 * daylight. lateUpdate() takes one factor from dayAmount() and uses it for both, so they change
 * together.
 */
#include "menu/DaylightSky.h"

#include "platform/graphics/Camera.h"
#include "platform/graphics/Light.h"

namespace fg {

FG_REFLECT(DaylightSky, b) {
    b.field("daylight", &DaylightSky::daylight);
    b.field("lighting", &DaylightSky::lighting);
    b.field("dayAmbient", &DaylightSky::dayAmbient);
    b.field("nightAmbient", &DaylightSky::nightAmbient);
}

float DaylightSky::dayAmount() const {
    const Light* sun = daylight.get();
    if (!sun || !sun->isActiveAndEnabled()) {
        return 0;
    }
    // An intensity of 0.3 gives 0.3 / 0.6 = 0.5, which with the default values sets the ambient
    // light to 0.2 + 0.8 * 0.5 = 0.6.
    return clampf(sun->intensity / kFullDaylight, 0, 1);
}

void DaylightSky::lateUpdate() {
    const float t = dayAmount();
    auto mix = [t](float night, float day) { return night + (day - night) * t; };
    const Color sky{mix(nightSky.r, daySky.r), mix(nightSky.g, daySky.g), mix(nightSky.b, daySky.b),
                    1};
    for (const auto& c : skies) {
        if (Camera* cam = c.get()) {
            cam->backgroundColor = sky;
        }
    }
    if (RenderSettings* r = lighting.get()) {
        r->ambientIntensity = mix(nightAmbient, dayAmbient);
    }
}

}  // namespace fg
