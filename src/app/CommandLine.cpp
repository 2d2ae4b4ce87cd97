#include "app/CommandLine.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace fg {

const char* usageText() {
    return "usage: farmgame [--headless] [--script FILE] [--frames N] [--dt SECONDS]\n"
           "                [--save-dir DIR] [--seed N] [--scene NAME] [--quiet]\n"
           "                [--screenshot FILE]\n";
}

std::optional<std::string> parseCommandLine(const std::vector<std::string>& args,
                                            CommandLine& out) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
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
        } else if (a == "--script") {
            auto v = value("FILE");
            if (!v)
                return missing(a);
            out.script = *v;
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
            long n = std::strtol(v->c_str(), &end, 10);
            if (v->empty() || *end != '\0' || n < 0 || n > 100000000) {
                return "--frames wants a whole number of frames from 0 to 100000000, not '" + *v +
                       "'";
            }
            out.frames = static_cast<int>(n);
        } else if (a == "--dt") {
            auto v = value("SECONDS");
            if (!v)
                return missing(a);
            char* end = nullptr;
            double d = std::strtod(v->c_str(), &end);
            if (v->empty() || *end != '\0' || !std::isfinite(d) || d <= 0 || d > 1) {
                return "--dt wants seconds per frame above 0 and at most 1, not '" + *v + "'";
            }
            out.dt = static_cast<float>(d);
        } else if (a == "--size") {
            auto v = value("WxH");
            if (!v)
                return missing(a);
            int w = 0, h = 0;
            char x = 0, rest = 0;
            if (std::sscanf(v->c_str(), "%d%c%d%c", &w, &x, &h, &rest) != 3 || x != 'x' ||
                w < 320 || h < 240 || w > 7680 || h > 4320) {
                return "--size wants WIDTHxHEIGHT in pixels, from 320x240 to 7680x4320, not '" +
                       *v + "'";
            }
            out.game.screenWidth = w;
            out.game.screenHeight = h;
        } else if (a == "--seed") {
            auto v = value("N");
            if (!v)
                return missing(a);
            char* end = nullptr;
            unsigned long long n = std::strtoull(v->c_str(), &end, 10);
            if (v->empty() || *end != '\0' || (*v)[0] == '-') {
                return "--seed wants a non-negative whole number, not '" + *v + "'";
            }
            out.game.seed = n;
        } else {
            return "unknown argument '" + a + "'";
        }
    }
    return std::nullopt;
}

}  // namespace fg
