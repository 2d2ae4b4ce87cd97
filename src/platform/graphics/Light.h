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
/// Whether a light casts shadows: one directional light (the sun) may, with soft edges.
enum class LightShadows { None, Soft };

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
    /// A directional light's shadows: what stands between it and a surface keeps its light
    /// off, leaving `shadowStrength` of it out (1: all of it; the ambient light stays).
    LightShadows shadows = LightShadows::None;
    float shadowStrength = 0.85f;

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
    /// The light from all around: `ambientColor` from the sky above, `groundAmbientColor`
    /// bounced up from the ground (alpha 0: the same as from above), both times the
    /// intensity.
    Color ambientColor = kDefaultAmbient;
    Color groundAmbientColor = Color::clear();
    float ambientIntensity = 1;

    /// The sky a camera that clears to it (CameraClear::Sky) shows: `skyColor` overhead
    /// fading to `horizonColor`, `belowHorizonColor` under it, and the disc of the sun (the
    /// light with shadows, else the first directional one) `sunSize` degrees across while
    /// it shines. `stars` (0..1) shows stars in a dark sky.
    Color skyColor{0.3f, 0.55f, 0.92f, 1};
    Color horizonColor{0.78f, 0.86f, 0.95f, 1};
    Color belowHorizonColor{0.45f, 0.52f, 0.45f, 1};
    float sunSize = 2.2f;
    float stars = 0;

    /// Distance fog: surfaces from `fogStart` to `fogEnd` metres away fade into `fogColor`.
    bool fog = false;
    Color fogColor{0.78f, 0.86f, 0.95f, 1};
    float fogStart = 60;
    float fogEnd = 450;

    /// The ambient light of the scene that is drawn (the first active RenderSettings,
    /// else the default colour), already multiplied by its intensity.
    static Color ambient(const World& world);
    /// The light from below, likewise.
    static Color groundAmbient(const World& world);
    /// The first active RenderSettings, or nullptr.
    static const RenderSettings* active(const World& world);
};

}  // namespace fg
