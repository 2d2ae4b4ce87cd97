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
    return clampf(sun->intensity / kFullDaylight, 0, 1);
}

void DaylightSky::start() {
    if (const RenderSettings* r = lighting.get()) {
        day_ = {r->skyColor, r->horizonColor, r->belowHorizonColor, r->fogColor, true};
    }
}

void DaylightSky::lateUpdate() {
    const float t = dayAmount();
    auto mix = [t](float night, float day) { return night + (day - night) * t; };
    auto blend = [&mix](Color night, Color day) {
        return Color{mix(night.r, day.r), mix(night.g, day.g), mix(night.b, day.b), 1};
    };
    const Color sky = blend(nightSky, daySky);
    for (const auto& c : skies) {
        if (Camera* cam = c.get()) {
            cam->backgroundColor = sky;
        }
    }
    if (RenderSettings* r = lighting.get()) {
        r->ambientIntensity = mix(nightAmbient, dayAmbient);
        if (day_.taken) {
            r->skyColor = blend(nightZenith, day_.zenith);
            r->horizonColor = blend(nightHorizon, day_.horizon);
            r->belowHorizonColor = blend(nightBelow, day_.below);
            r->fogColor = blend(nightHorizon, day_.fog);
            r->stars = 1 - t;
        }
    }
}

}  // namespace fg
