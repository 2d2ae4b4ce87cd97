/*
 * Turns the argument list into a CommandLine in one left-to-right pass, and builds the usage, help
 * and version texts. parseCommandLine stops at the first bad argument and returns its message,
 * with the options before it already written to the output; an empty optional means success.
 * Numbers are checked here for form and range, while file, folder and scene names are at most
 * checked for being non-empty. A repeated option overwrites its earlier value.
 */
#include "app/CommandLine.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace fg {

#ifndef FG_VERSION
// A build that defines FG_VERSION itself keeps its own value.
#define FG_VERSION "0.0.0"
#endif

const char* usageText() {
    return "usage: farmgame [--headless] [--script FILE] [--frames N] [--dt SECONDS]\n"
           "                [--save-dir DIR] [--seed N] [--scene NAME] [--size WxH]\n"
           "                [--screenshot FILE] [--record FILE] [--replay FILE [--window]]\n"
           "                [--quiet] [--verbose] [--help] [--version]\n"
           "Try 'farmgame --help' for more.\n";
}

std::string versionText() {
    return std::string("farmgame ") + FG_VERSION + "\n";
}

// The defaults and limits quoted here are plain text: changing one in the parser or in CommandLine
// means changing it here too.
std::string helpText() {
    return "usage: farmgame [OPTION]...\n"
           "A farming and driving game: buy tractors, pick a mode and a level, drive to the\n"
           "yard and bring the farm workers home.\n"
           "\n"
           "Without options the game opens a 1280 x 720 window.\n"
           "\n"
           "Options:\n"
           "  --headless         play without a window or sound, at a fixed frame time\n"
           "  --script FILE      with --headless or --screenshot: play the scenario script\n"
           "                     FILE (its grammar is in docs/scenario.md); exit 0 when\n"
           "                     every check held, 1 when one failed, 2 when FILE cannot be\n"
           "                     read or parsed\n"
           "  --frames N         without a script: run N frames, then exit (a window closes)\n"
           "  --dt SECONDS       real time of one headless frame (default 1/60)\n"
           "  --screenshot FILE  draw without a window and write a PNG of the last frame\n"
           "                     (after --frames N, default 1, or after --script)\n"
           "  --size WxH         the screen of a headless run or a picture, in pixels\n"
           "                     (default 1280x720)\n"
           "  --scene NAME       start in that scene instead of the start-up (names:\n"
           "                     Splash, MainMenu, GP1, ...; an unknown name exits 2)\n"
           "  --save-dir DIR     where progress and settings are kept (see below)\n"
           "  --seed N           seed of the game's random numbers (default fixed)\n"
           "  --record FILE      write the run down as it goes, in a window or headless:\n"
           "                     every key, touch and frame time as a scenario script,\n"
           "                     with the world hash after every second of play\n"
           "  --replay FILE      play a recording headless with its own seed, scene and\n"
           "                     screen (options given here win); exit 0 exactly when\n"
           "                     every recorded hash is reached, else 1, naming the first\n"
           "                     second that differs. Without --save-dir it plays on a\n"
           "                     throwaway folder\n"
           "  --window           with --replay: watch the replay in a window\n"
           "  --quiet            print no log lines\n"
           "  --verbose          in a window, print every log line, not only warnings\n"
           "  --help             show this help and exit\n"
           "  --version          show the version and exit\n"
           "\n"
           "Controls in the window: the mouse is a finger (click and drag the steering\n"
           "wheel and the pedals); arrow keys or W A S D press the pedals and turn the\n"
           "wheel; space holds the handbrake; Escape is the phone's back key; F11 toggles\n"
           "full screen; F1 shows the developer overlay. In the menus the arrow keys move\n"
           "the focus, Tab goes to the next button, Enter or space presses it.\n"
           "A game pad: the left stick steers, the right trigger is the gas and the left\n"
           "one the brake, A the handbrake, Start pauses, Back opens the level's settings;\n"
           "in the menus the d-pad or the stick moves the focus, A presses, B is the back\n"
           "key.\n"
           "\n"
           "Saves: progress.db and settings.ini in $XDG_DATA_HOME/farmgame, else\n"
           "~/.local/share/farmgame, or in the folder of --save-dir. A --screenshot run\n"
           "without --save-dir plays on a throwaway folder and leaves your saves alone.\n"
           "settings.ini may set the game's web addresses (http or https) and ad unit ids,\n"
           "one KEY = VALUE a line; the window keeps its size, place and full screen there.\n"
           "\n"
           "The developer overlay (F1) shows whether a recording runs and starts one: the\n"
           "game starts again from its first frame and the recording goes into the save\n"
           "folder's recordings/.\n"
           "\n"
           "Exit status: 0 done; 1 a scenario check failed or a picture could not be made;\n"
           "2 a wrong option, an unknown scene, an unreadable script, or no display for a\n"
           "window.\n";
}

std::optional<std::string> parseCommandLine(const std::vector<std::string>& args,
                                            CommandLine& out) {
    for (size_t i = 0; i < args.size(); ++i) {
        // Bound before value() moves i, so it still names the option in the error messages.
        const std::string& a = args[i];
        // Takes the next argument as the operand and steps i onto it, so the loop's own increment
        // then moves past it: for "--frames 60" i goes from 0 to 1, and the loop ends at 2. The
        // operand is not examined, so in "--script --quiet" the file name is "--quiet".
        auto value = [&](const char* what) -> std::optional<std::string> {
            if (i + 1 >= args.size()) {
                return std::nullopt;
            }
            (void)what;
            return args[++i];
        };
        auto missing = [&](const std::string& opt) { return opt + " needs a value"; };
        if (a == "--headless") {
            out.headless = true;
        } else if (a == "--quiet") {
            out.game.quiet = true;
        } else if (a == "--help" || a == "-h") {
            out.help = true;
        } else if (a == "--version") {
            out.version = true;
        } else if (a == "--verbose") {
            out.verbose = true;
        } else if (a == "--script") {
            auto v = value("FILE");
            if (!v)
                return missing(a);
            out.script = *v;
        } else if (a == "--window") {
            out.window = true;
        } else if (a == "--record" || a == "--replay") {
            // An empty name is refused like a missing one: record and replay start out empty, so
            // it could not be told from the option being absent.
            auto v = value("FILE");
            if (!v || v->empty())
                return missing(a);
            (a == "--record" ? out.record : out.replay) = *v;
        } else if (a == "--screenshot") {
            auto v = value("FILE");
            if (!v)
                return missing(a);
            out.screenshot = *v;
        } else if (a == "--save-dir") {
            auto v = value("DIR");
            if (!v || v->empty())
                return missing(a);
            out.game.saveDir = *v;
            out.saveDirGiven = true;
        } else if (a == "--scene") {
            auto v = value("NAME");
            if (!v || v->empty())
                return missing(a);
            out.game.startScene = *v;
        } else if (a == "--frames") {
            auto v = value("N");
            if (!v)
                return missing(a);
            char* end = nullptr;
            // strtol stops at the first character it cannot use, so end must sit on the
            // terminator: "60" passes, "60x" fails. Empty text needs its own test because end is
            // on the terminator there too. A number too big for long comes back as LONG_MAX, which
            // the upper bound refuses.
            long n = std::strtol(v->c_str(), &end, 10);
            if (v->empty() || *end != '\0' || n < 0 || n > 100000000) {
                return "--frames wants a whole number of frames from 0 to 100000000, not '" + *v +
                       "'";
            }
            // The upper bound fits an int, so the cast loses nothing. The default of -1 cannot
            // come from here, which keeps "not given" apart from an explicit 0.
            out.frames = static_cast<int>(n);
        } else if (a == "--dt") {
            auto v = value("SECONDS");
            if (!v)
                return missing(a);
            char* end = nullptr;
            // strtod also accepts "nan" and "inf". A NaN compares false with both bounds, so only
            // the isfinite test stops it.
            double d = std::strtod(v->c_str(), &end);
            if (v->empty() || *end != '\0' || !std::isfinite(d) || d <= 0 || d > 1) {
                return "--dt wants seconds per frame above 0 and at most 1, not '" + *v + "'";
            }
            out.dt = static_cast<float>(d);
            out.dtGiven = true;
        } else if (a == "--size") {
            auto v = value("WxH");
            if (!v)
                return missing(a);
            int w = 0, h = 0;
            char x = 0, rest = 0;
            // Exactly three conversions must succeed: width, one character, height. The fourth
            // catches leftovers, so "1280x720" gives 3 and passes, while "1280x720p" gives 4 and
            // "1280x" gives 2.
            if (std::sscanf(v->c_str(), "%d%c%d%c", &w, &x, &h, &rest) != 3 || x != 'x' ||
                w < 320 || h < 240 || w > 7680 || h > 4320) {
                return "--size wants WIDTHxHEIGHT in pixels, from 320x240 to 7680x4320, not '" +
                       *v + "'";
            }
            out.game.screenWidth = w;
            out.game.screenHeight = h;
            out.sizeGiven = true;
        } else if (a == "--seed") {
            auto v = value("N");
            if (!v)
                return missing(a);
            char* end = nullptr;
            // The largest unsigned value is both a valid seed and what strtoull returns on
            // overflow; errno tells them apart. A successful call does not clear errno, so an old
            // ERANGE would refuse a good seed.
            errno = 0;
            unsigned long long n = std::strtoull(v->c_str(), &end, 10);
            // strtoull takes a leading minus and wraps, turning "-1" into the largest unsigned
            // value, hence the test on the first character.
            if (v->empty() || *end != '\0' || (*v)[0] == '-' || errno == ERANGE) {
                return "--seed wants a non-negative whole number, not '" + *v + "'";
            }
            out.game.seed = n;
            out.seedGiven = true;
        } else {
            // Bare words and the "--seed=5" form end up here too, since options are matched whole.
            return "unknown argument '" + a + "'";
        }
    }
    // Each argument was accepted on its own; combinations, such as --window without --replay, are
    // not checked here.
    return std::nullopt;
}

}  // namespace fg
