#include "platform/graphics/Light.h"

#include "platform/core/World.h"

namespace fg {

FG_REFLECT(Light, b) {
    b.field("intensity", &Light::intensity);
}

FG_REFLECT(RenderSettings, b) {
    b.field("ambientIntensity", &RenderSettings::ambientIntensity);
}

std::vector<Light*> Light::activeLights(const World& world) {
    std::vector<Light*> out;
    for (Light* l : world.findObjectsOfType<Light>()) {
        if (l->isActiveAndEnabled()) {
            out.push_back(l);
        }
    }
    return out;
}

Color RenderSettings::ambient(const World& world) {
    const RenderSettings* s = world.findObjectOfType<RenderSettings>();
    if (!s || !s->isActiveAndEnabled()) {
        return kDefaultAmbient;
    }
    float k = s->ambientIntensity;
    return {s->ambientColor.r * k, s->ambientColor.g * k, s->ambientColor.b * k, 1};
}

}  // namespace fg
