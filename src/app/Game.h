#pragma once
// One run of the game: the engine with its scenes, the save folder and the simulated outside
// services, put together the same way for the window, the headless runner and tests.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace fg {

class Engine;
class ProcessServices;

struct GameOptions {
    std::string saveDir;        // empty: memory only
    uint64_t seed = 20261223;   // the game's random numbers
    bool quiet = false;         // keep the log off stderr
    bool warningsOnly = false;  // only warnings and errors of the log on stderr
    std::string startScene;     // empty: build index 0
    /// The screen in pixels (a window's is its own; headless runs and pictures use this).
    int screenWidth = 1280;
    int screenHeight = 720;
    /// The wall clock seen by the lives service (Unix seconds); empty: the system clock.
    std::function<int64_t()> wallClock;
};

class Game {
public:
    explicit Game(const GameOptions& options);
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    Engine& engine() { return *engine_; }
    /// The outside services and shared static fields of this game's process.
    ProcessServices& services() { return *services_; }
    const GameOptions& options() const { return options_; }
    /// One frame of `realDt` seconds.
    void runFrame(float realDt);
    /// Commits what is pending; the process may end after this.
    void shutdown();

private:
    GameOptions options_;
    // The services outlive the engine: ads and listeners of its objects point into them.
    std::unique_ptr<ProcessServices> services_;
    std::unique_ptr<Engine> engine_;
    bool shutDown_ = false;
};

/// The save folder of a player who gives none: $XDG_DATA_HOME/farmgame, else
/// ~/.local/share/farmgame; empty when neither can be found.
std::string defaultSaveDir();

}  // namespace fg
