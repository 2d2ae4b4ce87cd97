/*
 * Walks a scene's objects once to find the sun, the cameras and the settings, then writes the
 * daylight values into the settings. It has to run after the lights and cameras are made, as later
 * ones are not touched.
 */
#include "scenes/Outdoors.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/Light.h"

namespace fg::scenes {

namespace {

constexpr Color kZenith{0.28f, 0.52f, 0.9f, 1};
constexpr Color kHorizon{0.76f, 0.85f, 0.95f, 1};
constexpr Color kBelowHorizon{0.55f, 0.62f, 0.52f, 1};
constexpr Color kSkyLight{0.46f, 0.52f, 0.62f, 1};
constexpr Color kGroundLight{0.3f, 0.3f, 0.24f, 1};
constexpr Color kSunlight{1, 0.96f, 0.88f, 1};

}  // namespace

RenderSettings* dressOutdoors(Scene& s, const OutdoorLook& look) {
    RenderSettings* settings = nullptr;
    bool sunFound = false;
    for (GameObject* o : s.objects()) {
        if (Light* l = o->getComponent<Light>();
            l && !sunFound && l->type == LightType::Directional) {
            // Later directional lights keep their own colour and shadows.
            sunFound = true;
            l->shadows = LightShadows::Soft;
            l->shadowStrength = 0.8f;
            l->color = kSunlight;
        }
        if (Camera* c = o->getComponent<Camera>();
            c && !c->orthographic && c->clearFlags == CameraClear::SolidColor) {
            c->clearFlags = CameraClear::Sky;
        }
        if (!settings) {
            settings = o->getComponent<RenderSettings>();
        }
    }
    if (!settings) {
        // Created after the loop, so the list of objects does not grow while it is being walked.
        settings = s.createObject("Lighting")->addComponent<RenderSettings>();
    }
    settings->ambientColor = kSkyLight;
    settings->groundAmbientColor = kGroundLight;
    settings->skyColor = kZenith;
    settings->horizonColor = kHorizon;
    settings->belowHorizonColor = kBelowHorizon;
    settings->fog = look.fog;
    // The same colour as the horizon, so far ground fades into the sky without an edge.
    settings->fogColor = kHorizon;
    settings->fogStart = look.fogStart;
    settings->fogEnd = look.fogEnd;
    return settings;
}

}  // namespace fg::scenes
