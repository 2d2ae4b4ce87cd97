#pragma once

namespace fg {
class Scene;
namespace scenes {

/// The farm level scene "GP1": fourteen layouts, start markers for levels 1 to 200, the
/// tractor and harvester rigs, civilians, hazards and the level's screens.
void buildFarmLevel(Scene& scene);

}  // namespace scenes
}  // namespace fg
