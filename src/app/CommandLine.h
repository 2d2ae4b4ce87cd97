#pragma once
// The command line of farmgame, checked up front with a message naming what was wrong.

#include <optional>
#include <string>
#include <vector>

#include "app/Game.h"

namespace fg {

struct CommandLine {
    bool headless = false;
    std::string script;
    int frames = -1;
    float dt = 1.0f / 60.0f;
    GameOptions game;
    bool saveDirGiven = false;
    std::string screenshot;
    bool help = false;
    bool version = false;
    /// Every log line on stderr in a window, not only warnings and errors.
    bool verbose = false;
    /// Writes the run down as a script that plays it again (window or headless).
    std::string record;
    /// Plays a recording, headless unless `window`.
    std::string replay;
    bool window = false;
    // Given on the command line (a recording's own first line gives them otherwise).
    bool seedGiven = false;
    bool sizeGiven = false;
    bool dtGiven = false;
};

/// Parses arguments (without the program name); an error message when they are wrong.
std::optional<std::string> parseCommandLine(const std::vector<std::string>& args, CommandLine& out);
/// The one-line synopsis printed after a wrong argument.
const char* usageText();
/// What --help prints: every option, the controls and where saves live.
std::string helpText();
/// What --version prints.
std::string versionText();

}  // namespace fg
