#pragma once

namespace fg {
class Scene;
namespace scenes {

/// The race "GamePlay": the course, the four bicycles of the colour choice (one shown) with
/// their controls, HUDs, countdown and banners, the two opponents on their runs, the
/// landmines, the finish, the panels, and the actors by the road.
void buildRace(Scene& scene);

/// Race seconds the opponents take from the start line to the finish.
inline constexpr float kOpponent1Finish = 65;
inline constexpr float kOpponent2Finish = 71;

}  // namespace scenes
}  // namespace fg
