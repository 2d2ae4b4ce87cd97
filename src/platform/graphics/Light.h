#pragma once
// Lighting: directional lights (the sun) shining along their object's forward axis, spot
// lights (lamps) shining a cone along it from their object's position and fading out with
// distance, and the scene's ambient colour that lights every surface a little from all sides.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace fg {

class World;

enum class LightType { Directional, Spot };

class Light : public Component {
    FG_COMPONENT(Light)
public:
    LightType type = LightType::Directional;
    Color color = Color::white();
    float intensity = 1;
    /// Spot lights: the distance in metres at which the light has faded to nothing.
    float range = 10;
    /// Spot lights: the full angle of the cone in degrees; the edge fades over its outer
    /// fifth.
    float spotAngle = 30;

    /// How much of the light reaches a point, 0 .. 1: 1 everywhere for a directional light;
    /// for a spot light the product of the fall-off with distance and the cone's edge.
    float attenuationAt(Vec3 worldPoint) const;

    /// The direction the light travels in world space (its object's forward axis).
    Vec3 direction() const { return transform().forward(); }

    /// Active, enabled lights, active scene first.
    static std::vector<Light*> activeLights(const World& world);
};

/// Per-scene drawing settings; a scene without one gets the defaults.
class RenderSettings : public Component {
    FG_COMPONENT(RenderSettings)
public:
    static constexpr Color kDefaultAmbient{0.35f, 0.38f, 0.42f, 1};
    Color ambientColor = kDefaultAmbient;
    float ambientIntensity = 1;

    /// The ambient light of the scene that is drawn (the first active RenderSettings,
    /// else the default colour), already multiplied by its intensity.
    static Color ambient(const World& world);
};

}  // namespace fg
