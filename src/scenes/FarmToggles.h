#pragma once
// The farm level's world toggles: weather cycles, landscape skins by mode and level, and the
// settings panel with the lights, the driver choice and the horn.

#include <vector>

namespace fg {

class Button;
class GameObject;
class Scene;
namespace scenes {

/// Rain (every mode) and snowfall (snow mode) falling before the camera.
void buildWeather(Scene& s, GameObject* cameraRig);
/// The mode's landscape on `ground` and every piece of `alsoGround`, the town's blocks and
/// the crop fields' colours in `world`.
void buildLandscapeSkins(Scene& s, GameObject* ground, const std::vector<GameObject*>& alsoGround,
                         GameObject* world);
/// The settings panel on `canvas`, opened by `opener`, with the headlamps and drivers of
/// `tractor`.
void buildSettingsPanel(Scene& s, GameObject* canvas, Button* opener, GameObject* tractor);

}  // namespace scenes
}  // namespace fg
