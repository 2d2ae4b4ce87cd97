#pragma once

namespace fg {
class Scene;
namespace scenes {

/// The bus showroom "BusShowroom": the depot seen from the yard, the stand inside where
/// the five buses turn, and the seven panels of MainMenuManager (main, stand, level sets,
/// two level grids, loading, exit dialog).
void buildBusShowroom(Scene& scene);

/// Levels in each of the showroom's two level sets.
inline constexpr int kBusLevels = 5;

}  // namespace scenes
}  // namespace fg
