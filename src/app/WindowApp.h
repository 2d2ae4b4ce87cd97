#pragma once
// The game in a window (SDL2, OpenGL 3.3 core), and pictures of frames made without one.

#include <iosfwd>
#include <string>

#include "app/Game.h"

namespace fg {

struct WindowOptions {
    /// Every log line on `err`; otherwise only warnings and errors (the rest stays in the
    /// log, which the developer overlay shows).
    bool verbose = false;
    /// Close after this many frames; negative: when the player closes the window.
    int frames = -1;
    /// Writes the run down into this file as it goes (see Recorder); empty: no recording.
    std::string record;
};

/// Plays the game in a 1280 x 720 resizable window until it is closed or the game quits:
/// the mouse acts as one finger, touches as fingers, Escape (and a phone's back key) as
/// escape, other keys by their names; F11 toggles full screen, F1 the developer overlay.
/// Returns the exit status: 0, or 2 when there is no display (one line on `err` says so
/// and points at --headless and --screenshot) or no OpenGL 3.3 context.
int runWindowed(const GameOptions& options, const WindowOptions& window, std::ostream& err);

/// Plays the recording `file` (its seed, scene and screen already in `options`) in a window
/// of the recorded screen's size, at the pace it was recorded; its check lines go to `out`.
/// Closing the window stops the replay. Returns 0 when every recorded hash was reached,
/// 1 when one was not or the replay was stopped, 2 when the file cannot be read or parsed
/// or no window opens.
int runReplayWindowed(const GameOptions& options, const WindowOptions& window,
                      const std::string& file, float dt, std::ostream& out, std::ostream& err);

/// The line that says there is no display, and how to play without one.
const char* noDisplayMessage();

/// Without a window: plays `frames` frames at 1/60 s, or the scenario `script` when one is
/// named (its lines go to `out`), then writes a 1280 x 720 PNG of the last frame to `file`.
/// Returns 0; 1 when the script's checks failed or the picture could not be made; 2 when
/// the script cannot be read.
int runScreenshot(const GameOptions& options, const std::string& file, int frames,
                  const std::string& script, std::ostream& out, std::ostream& err);

/// The game's name for an SDL key code (see Input::keyName), or empty for keys the game
/// does not know. A phone's back key is escape.
std::string keyNameForSdl(int sdlKeycode);

}  // namespace fg
