#pragma once
// The engine's clock, as game code reads it.

#include <cstdint>

namespace fg {

struct TimeState {
    /// Game time of this frame: min(real frame time, maxFrameTime) x timeScale; inside a
    /// fixed step it is the fixed step.
    float deltaTime = 0;
    /// Real time of this frame, unscaled.
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    /// Game time since the process started (timed calls count it).
    double time = 0;
    /// Game time since the active scene was loaded.
    double timeSinceLevelLoad = 0;
    /// Real time since the process started.
    double realtimeSinceStartup = 0;
    float fixedDeltaTime = 0.02f;
    float maxFrameTime = 1.0f / 3.0f;
    /// Frames run so far; the frame being run has this number.
    uint64_t frameCount = 0;
    bool inFixedStep = false;
};

}  // namespace fg
