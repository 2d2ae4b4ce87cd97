#pragma once
// The build order of the game's scenes (index -> name) and their builders.

#include <string>
#include <vector>

namespace fg {

class Engine;

namespace scenes {

inline constexpr const char* kStartup = "Splash";
inline constexpr const char* kMainMenu = "MainMenu";
inline constexpr const char* kBusLevel = "BusLevel";
inline constexpr const char* kFarmLevel = "GP1";
inline constexpr const char* kTaskMenu = "Main Menu";
inline constexpr const char* kRace = "GamePlay";
inline constexpr const char* kRaceMenu = "GameLiveMenu";
inline constexpr const char* kBusShowroom = "BusShowroom";

struct StartupOptions {
    /// When set (and not the start-up scene itself), the first start-up builds only its
    /// process-wide objects (ad facade, sound player) and goes straight on to this scene.
    std::string jumpTo;
};

/// The names of the game's scenes in build order (index 0 first).
const std::vector<std::string>& sceneNames();

/// Adds every scene of the game to the engine's build order.
void registerScenes(Engine& engine, const StartupOptions& options);

}  // namespace scenes
}  // namespace fg
