#pragma once

#include "platform/core/Math.h"

namespace fg {
class Scene;
namespace scenes {

/// The bus level at build index 2: a town block with a ring road and its bus stops, the
/// bus chosen in the showroom driven with the farm's controls, the route's HUD and panels.
void buildBusLevel(Scene& scene);

/// Where the bus starts and which way it faces (degrees about the up axis).
inline constexpr Vec3 kBusStart{2.5f, 0.6f, 8};
/// The ring road's corners: the bus drives clockwise from the south-west one.
inline constexpr float kTownWidth = 110;
inline constexpr float kTownLength = 160;

}  // namespace scenes
}  // namespace fg
