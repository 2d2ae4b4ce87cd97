#pragma once
// One builder per scene.

namespace fg {
class Scene;
namespace scenes {
struct StartupOptions;

/// The start-up scene: the ad facade with its start-up, the push listener (and, as the game
/// grows, the sound player and the splash with the privacy notice).
void buildStartup(Scene& scene, const StartupOptions& options);
}  // namespace scenes
}  // namespace fg
