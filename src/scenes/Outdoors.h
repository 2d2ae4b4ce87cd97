#pragma once
// The light of the game's outdoor scenes: the sun throwing soft shadows, the sky with its
// gradient and the sun's disc, light from the sky above and bounced off the ground below,
// and a haze that makes the far fields pale into the horizon.

namespace fg {

class RenderSettings;
class Scene;

namespace scenes {

struct OutdoorLook {
    float fogStart = 90;
    float fogEnd = 520;
    bool fog = true;
};

/// Lights a scene built so far as outdoors: its first directional light becomes the sun
/// with shadows, its perspective cameras that clear to a colour show the sky instead, and
/// its RenderSettings (made when there is none) get the sky, the ambient light and the
/// haze. Returns the settings.
RenderSettings* dressOutdoors(Scene& s, const OutdoorLook& look = {});

}  // namespace scenes
}  // namespace fg
