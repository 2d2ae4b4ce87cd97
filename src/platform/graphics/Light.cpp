/*
 * Computes the share of a light that reaches a point and looks up the scene's lights and ambient
 * colours. The ambient functions go through the active settings on each call and fall back step by
 * step: ground light to sky light, sky light to the default colour.
 */
#include "platform/graphics/Light.h"

#include <algorithm>
#include <cmath>

#include "platform/core/World.h"

namespace fg {

FG_REFLECT(Light, b) {
    b.field("intensity", &Light::intensity);
    b.field("range", &Light::range);
    b.field("spotAngle", &Light::spotAngle);
}

namespace {

float smoothstep(float e0, float e1, float x) {
    float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

}  // namespace

float Light::attenuationAt(Vec3 worldPoint) const {
    if (type == LightType::Directional) {
        return 1;
    }
    // The same fall-off and cone as the renderer's shader.
    Vec3 toPoint = worldPoint - transform().position();
    float d = toPoint.length();
    if (range <= 0 || d >= range) {
        return 0;
    }
    // Falls smoothly to zero at the range: with range 10, a point 5 away gets k = 0.75 and a fade
    // of 0.5625.
    float k = 1 - (d / range) * (d / range);
    float fade = k * k;
    // At the light's own position there is no direction to measure against the cone, and 1 / d
    // below would blow up.
    if (d < 1e-6f) {
        return fade;
    }
    float halfAngle = std::clamp(spotAngle, 1.0f, 179.0f) * 0.5f * kDeg2Rad;
    // Cosines shrink as angles grow, so the outer edge is the lower bound. A spotAngle of 30 is
    // full within 12 degrees of the axis and dark from 15.
    float cosOuter = std::cos(halfAngle);
    float cosInner = std::cos(halfAngle * 0.8f);
    float c = dot(toPoint * (1 / d), direction().normalized());
    return fade * smoothstep(cosOuter, cosInner, c);
}

FG_REFLECT(RenderSettings, b) {
    b.field("ambientIntensity", &RenderSettings::ambientIntensity);
    b.field("fog", &RenderSettings::fog);
    b.field("fogStart", &RenderSettings::fogStart);
    b.field("fogEnd", &RenderSettings::fogEnd);
    b.field("stars", &RenderSettings::stars);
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

const RenderSettings* RenderSettings::active(const World& world) {
    const RenderSettings* s = world.findObjectOfType<RenderSettings>();
    return s && s->isActiveAndEnabled() ? s : nullptr;
}

Color RenderSettings::ambient(const World& world) {
    const RenderSettings* s = active(world);
    if (!s) {
        return kDefaultAmbient;
    }
    float k = s->ambientIntensity;
    return {s->ambientColor.r * k, s->ambientColor.g * k, s->ambientColor.b * k, 1};
}

Color RenderSettings::groundAmbient(const World& world) {
    const RenderSettings* s = active(world);
    // Alpha only marks whether a ground colour is set; it does not scale the light.
    if (!s || s->groundAmbientColor.a <= 0) {
        return ambient(world);
    }
    float k = s->ambientIntensity;
    return {s->groundAmbientColor.r * k, s->groundAmbientColor.g * k, s->groundAmbientColor.b * k,
            1};
}

}  // namespace fg
