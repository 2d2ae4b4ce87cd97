#include "app/Launcher.h"

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>

#include "app/CommandLine.h"
#include "app/Game.h"
#include "app/ScenarioRunner.h"
#include "app/Script.h"
#include "app/WindowApp.h"
#include "platform/engine/Engine.h"
#include "scenes/BuildOrder.h"

namespace fg {

namespace {

/// A save folder that lives as long as the run, for pictures that must not touch the
/// player's own saves.
class ThrowawayFolder {
public:
    ThrowawayFolder() {
        std::error_code ec;
        std::string pattern =
            (std::filesystem::temp_directory_path(ec) / "farmgame-shot-XXXXXX").string();
        if (!ec && mkdtemp(pattern.data()) != nullptr) {
            path_ = pattern;
        }
    }
    ~ThrowawayFolder() {
        if (!path_.empty()) {
            std::error_code ec;
            std::filesystem::remove_all(path_, ec);
        }
    }
    ThrowawayFolder(const ThrowawayFolder&) = delete;
    ThrowawayFolder& operator=(const ThrowawayFolder&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

std::string knownScenes() {
    std::string out;
    for (const std::string& n : scenes::sceneNames()) {
        out += (out.empty() ? "" : ", ") + ("'" + n + "'");
    }
    return out;
}

int runHeadless(const CommandLine& cl, std::ostream& out, std::ostream& err) {
    if (cl.script.empty()) {
        Game game(cl.game);
        int frames = cl.frames < 0 ? 0 : cl.frames;
        for (int i = 0; i < frames && !game.engine().quitRequested(); ++i) {
            game.runFrame(cl.dt);
        }
        game.shutdown();
        return 0;
    }
    std::string why;
    std::optional<std::string> text = readScriptFile(cl.script, why);
    if (!text) {
        err << "farmgame: cannot read script '" << cl.script << "': " << why << "\n";
        return 2;
    }
    Script script;
    if (auto perr = parseScript(*text, script)) {
        err << "farmgame: " << cl.script << ": " << *perr << "\n";
        return 2;
    }
    ScenarioRunner runner(cl.game, cl.dt, out);
    return runner.run(script);
}

}  // namespace

std::optional<std::string> readScriptFile(const std::string& path, std::string& why) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        why = "it is a folder, not a file";
        return std::nullopt;
    }
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        why = errno != 0 ? std::strerror(errno) : "it cannot be opened";
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        why = "reading it failed";
        return std::nullopt;
    }
    return text.str();
}

int runFarmgame(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    CommandLine cl;
    if (auto perr = parseCommandLine(args, cl)) {
        err << "farmgame: " << *perr << "\n" << usageText();
        return 2;
    }
    if (cl.help) {
        out << helpText();
        return 0;
    }
    if (cl.version) {
        out << versionText();
        return 0;
    }
    if (!cl.game.startScene.empty()) {
        const auto& names = scenes::sceneNames();
        if (std::find(names.begin(), names.end(), cl.game.startScene) == names.end()) {
            err << "farmgame: there is no scene '" << cl.game.startScene << "'; the scenes are "
                << knownScenes() << "\n";
            return 2;
        }
    }
    if (!cl.script.empty() && !cl.headless && cl.screenshot.empty()) {
        err << "farmgame: --script plays headless or for a picture: add --headless or "
               "--screenshot FILE\n";
        return 2;
    }
    if (!cl.screenshot.empty()) {
        // A picture plays on a folder of its own unless told otherwise, so it never
        // changes (or is changed by) the player's progress.
        ThrowawayFolder folder;
        if (!cl.saveDirGiven) {
            cl.game.saveDir = folder.path();
        }
        if (!cl.script.empty()) {
            std::string why;
            if (!readScriptFile(cl.script, why)) {
                err << "farmgame: cannot read script '" << cl.script << "': " << why << "\n";
                return 2;
            }
        }
        return runScreenshot(cl.game, cl.screenshot, cl.frames < 0 ? 1 : cl.frames, cl.script, out,
                             err);
    }
    if (!cl.saveDirGiven) {
        cl.game.saveDir = defaultSaveDir();
    }
    if (cl.headless) {
        return runHeadless(cl, out, err);
    }
    WindowOptions window;
    window.verbose = cl.verbose;
    window.frames = cl.frames;
    return runWindowed(cl.game, window, err);
}

}  // namespace fg
