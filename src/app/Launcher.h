#pragma once
// What `farmgame` does with its command line: help and version, the checks that name a
// wrong start scene or an unreadable script, and the run itself (a window, headless, or a
// picture). main() is this with the process's streams.

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace fg {

/// Runs farmgame with `args` (without the program name); returns the exit status: 0 done,
/// 1 a scenario check failed or a picture could not be made, 2 a wrong argument, an
/// unknown scene, a script that cannot be read or parsed, or no display for a window.
int runFarmgame(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

/// The text of a scenario script file, or the reason it cannot be read ("it is a folder",
/// the system's reason) in `why`.
std::optional<std::string> readScriptFile(const std::string& path, std::string& why);

}  // namespace fg
