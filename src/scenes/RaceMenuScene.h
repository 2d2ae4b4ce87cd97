#pragma once

namespace fg {
class Scene;
namespace scenes {

/// The race menu "GameLiveMenu": the title and main panel, the bicycle-colour choice with
/// the four bicycles on a turntable, the race grid, the exit dialog and the loading
/// overlay, over the start of the course, watched by a camera that glides between three
/// viewpoints.
void buildRaceMenu(Scene& scene);

}  // namespace scenes
}  // namespace fg
