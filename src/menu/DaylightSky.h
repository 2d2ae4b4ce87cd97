#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace fg {

class Camera;
class Light;
class RenderSettings;

/// The sky and the ambient light follow the daylight: when the light switch turns the
/// daylight off for the headlamps, the sky darkens to night with its stars out, the haze
/// goes dark and the ambient light dims, so the lamps' cones show; with the daylight back,
/// so is the day (the sky of the scene as it was built).
class DaylightSky : public Component {
    FG_COMPONENT(DaylightSky)
public:
    /// The daylight's intensity at which the day is full (the light switch's daylight).
    static constexpr float kFullDaylight = 0.6f;

    Ref<Light> daylight;
    std::vector<Ref<Camera>> skies;  // cameras whose background is the sky
    Ref<RenderSettings> lighting;
    Color daySky{0.55f, 0.75f, 0.95f, 1};
    Color nightSky{0.03f, 0.04f, 0.1f, 1};
    float dayAmbient = 1;
    float nightAmbient = 0.2f;
    // The sky at night: overhead, at the horizon, below it, and the haze.
    Color nightZenith{0.015f, 0.02f, 0.06f, 1};
    Color nightHorizon{0.05f, 0.07f, 0.13f, 1};
    Color nightBelow{0.02f, 0.025f, 0.03f, 1};

    void start() override;
    void lateUpdate() override;
    /// How much of the day there is, 0 (night) .. 1, from the daylight's intensity.
    float dayAmount() const;

private:
    struct DaySky {
        Color zenith, horizon, below, fog;
        bool taken = false;
    } day_;
};

}  // namespace fg
