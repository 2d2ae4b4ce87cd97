/*
 * Parses the arguments, turns down combinations that do not fit together and picks the run: a
 * picture, a replay, headless or a window. A replay is handled as a script: its header line fills
 * in what the command line left open, and its path becomes the script's. The save folder is
 * settled last; the player's own is used when no folder is named and the run is neither a picture
 * nor a replay. A negative frame count stands for none given, and the picture and headless runs
 * put their own default in its place.
 */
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
#include "app/Recorder.h"
#include "app/ScenarioRunner.h"
#include "app/Script.h"
#include "app/WindowApp.h"
#include "platform/engine/Engine.h"
#include "scenes/BuildOrder.h"

namespace fg {

namespace {

/// A save folder that lives as long as the run, for pictures and replays that must not
/// touch the player's own saves.
class ThrowawayFolder {
public:
    // mkdtemp replaces the X's in place, so pattern holds the real name afterwards. On failure
    // path_ stays empty, which as a save folder means memory only: the run goes on and still
    // leaves the player's saves alone.
    ThrowawayFolder() {
        std::error_code ec;
        std::string pattern =
            (std::filesystem::temp_directory_path(ec) / "farmgame-run-XXXXXX").string();
        if (!ec && mkdtemp(pattern.data()) != nullptr) {
            path_ = pattern;
        }
    }
    ~ThrowawayFolder() {
        if (!path_.empty()) {
            std::error_code ec;
            // The error code form keeps a failed removal from throwing out of a destructor.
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

/// Opens the recording of --record; a message when the file cannot be written.
std::unique_ptr<Recorder> openRecording(const CommandLine& cl, std::ostream& err) {
    // A null result means that the reason has been printed already, so callers just return 2.
    auto recorder = std::make_unique<Recorder>();
    std::string why;
    if (!recorder->open(cl.record, &why)) {
        err << "farmgame: cannot write the recording '" << cl.record << "': " << why << "\n";
        return nullptr;
    }
    return recorder;
}

/// Takes the seed, start scene, screen and frame time of a recording's first line
/// ("#!farmgame --seed N --scene NAME --size WxH") where the command line gives none.
std::optional<std::string> applyRecordingHeader(const std::string& text, CommandLine& cl) {
    // Without a line break find gives npos, and substr then takes the whole text.
    const std::string first = text.substr(0, text.find('\n'));
    const std::string prefix = "#!farmgame ";
    if (first.compare(0, prefix.size(), prefix) != 0) {
        return std::nullopt;  // a plain script: the defaults
    }
    std::vector<Word> split;
    if (auto serr = splitWords(first.substr(prefix.size()), split)) {
        return "its first line: " + *serr;
    }
    std::vector<std::string> words;
    for (const Word& w : split) {
        words.push_back(w.text);
    }
    // The header goes through the ordinary parser, so its values meet the same checks as typed
    // ones. It is parsed into a separate CommandLine to keep cl untouched until the header is
    // known to be good.
    CommandLine header;
    if (auto perr = parseCommandLine(words, header)) {
        return "its first line: " + *perr;
    }
    for (size_t i = 0; i < words.size(); ++i) {
        const std::string& w = words[i];
        // Only words that start with two dashes are looked at; a value such as the 42 in `--seed
        // 42` is passed over.
        if (w.rfind("--", 0) == 0 && w != "--seed" && w != "--scene" && w != "--size" &&
            w != "--dt") {
            return "its first line may give --seed, --scene, --size and --dt, not " + w;
        }
    }
    // A flag decides rather than the value, since a seed typed on the command line may equal the
    // default. The scene needs no flag because empty already means that none was given.
    if (!cl.seedGiven) {
        cl.game.seed = header.game.seed;
    }
    if (cl.game.startScene.empty()) {
        cl.game.startScene = header.game.startScene;
    }
    if (!cl.sizeGiven) {
        cl.game.screenWidth = header.game.screenWidth;
        cl.game.screenHeight = header.game.screenHeight;
    }
    if (!cl.dtGiven) {
        cl.dt = header.dt;
    }
    return std::nullopt;
}

// Returns 2 when the script or the recording file fails, the runner's own status for a script, and
// 0 for plain frames.
int runHeadless(const CommandLine& cl, std::ostream& out, std::ostream& err) {
    if (!cl.record.empty() && cl.script.empty()) {
        // Frames without a script, written down.
        std::unique_ptr<Recorder> recorder = openRecording(cl, err);
        if (!recorder) {
            return 2;
        }
        // The runner needs a stream to write to; with no script to report on, its output is
        // dropped.
        std::ostringstream quiet;
        ScenarioRunner runner(cl.game, cl.dt, quiet);
        runner.record(std::move(recorder));
        runner.runFrames(cl.frames < 0 ? 0 : cl.frames);
        runner.finish();
        return 0;
    }
    if (cl.script.empty()) {
        Game game(cl.game);
        int frames = cl.frames < 0 ? 0 : cl.frames;
        // The game may ask to quit before the count is reached, which ends the run early but still
        // with status 0.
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
    if (!cl.record.empty()) {
        // Opening the recording empties the file, so it waits until the script has been read and
        // parsed: a bad script leaves an earlier recording as it was.
        std::unique_ptr<Recorder> recorder = openRecording(cl, err);
        if (!recorder) {
            return 2;
        }
        runner.record(std::move(recorder));
    }
    runner.setReplay(!cl.replay.empty());
    return runner.run(script);
}

}  // namespace

std::optional<std::string> readScriptFile(const std::string& path, std::string& why) {
    std::error_code ec;
    // On Linux a folder can be opened as a stream and fails only when read, so it is ruled out
    // first with a clear reason.
    if (std::filesystem::is_directory(path, ec)) {
        why = "it is a folder, not a file";
        return std::nullopt;
    }
    // Cleared so that an older error is not reported as this one's reason. The stream need not set
    // errno at all, hence the fallback text.
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        why = errno != 0 ? std::strerror(errno) : "it cannot be opened";
        return std::nullopt;
    }
    std::stringstream text;
    // An empty file sets the fail bit of `text` but not the bad bit of `in`, so the result is an
    // empty string rather than nullopt.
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
    if (cl.window && cl.replay.empty()) {
        err << "farmgame: --window goes with --replay FILE (a game without options plays in a "
               "window)\n";
        return 2;
    }
    if (!cl.replay.empty()) {
        if (!cl.script.empty() || !cl.screenshot.empty()) {
            err << "farmgame: --replay plays its recording; it takes no --script or "
                   "--screenshot\n";
            return 2;
        }
        std::string why;
        std::optional<std::string> text = readScriptFile(cl.replay, why);
        if (!text) {
            err << "farmgame: cannot read recording '" << cl.replay << "': " << why << "\n";
            return 2;
        }
        // Done before the scene check below, so that a scene named by the recording is checked
        // like one from the command line.
        if (auto herr = applyRecordingHeader(*text, cl)) {
            err << "farmgame: " << cl.replay << ": " << *herr << "\n";
            return 2;
        }
        // From here the recording is a script to the rest of the code. With --window it is one
        // without headless, which is why the --script check below also looks at cl.replay.
        cl.script = cl.replay;
        cl.headless = !cl.window;
    }
    if (!cl.record.empty() && !cl.screenshot.empty()) {
        err << "farmgame: --record writes down a window or headless run, not a picture\n";
        return 2;
    }
    if (!cl.game.startScene.empty()) {
        const auto& names = scenes::sceneNames();
        if (std::find(names.begin(), names.end(), cl.game.startScene) == names.end()) {
            err << "farmgame: there is no scene '" << cl.game.startScene << "'; the scenes are "
                << knownScenes() << "\n";
            return 2;
        }
    }
    if (!cl.script.empty() && !cl.headless && cl.screenshot.empty() && cl.replay.empty()) {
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
            // Read only to report a bad path before the picture is begun; the text is dropped and
            // runScreenshot is given the path.
            if (!readScriptFile(cl.script, why)) {
                err << "farmgame: cannot read script '" << cl.script << "': " << why << "\n";
                return 2;
            }
        }
        // The folder's destructor runs after this call has returned, so the saves last for the
        // whole run.
        return runScreenshot(cl.game, cl.screenshot, cl.frames < 0 ? 1 : cl.frames, cl.script, out,
                             err);
    }
    if (!cl.replay.empty()) {
        // A replay plays on a folder of its own unless told otherwise: the recorded save
        // is in the recording, and the player's own progress stays as it is.
        ThrowawayFolder folder;
        if (!cl.saveDirGiven) {
            cl.game.saveDir = folder.path();
        }
        if (cl.window) {
            WindowOptions window;
            window.verbose = cl.verbose;
            window.record = cl.record;
            return runReplayWindowed(cl.game, window, cl.replay, cl.dt, out, err);
        }
        // With cl.script set this takes the script branch of runHeadless, with replay mode on and
        // cl.frames unused.
        return runHeadless(cl, out, err);
    }
    if (!cl.saveDirGiven) {
        cl.game.saveDir = defaultSaveDir();
    }
    if (cl.headless) {
        return runHeadless(cl, out, err);
    }
    WindowOptions window;
    window.verbose = cl.verbose;
    // Handed on as it is, so a missing count reaches the window as a negative number.
    window.frames = cl.frames;
    window.record = cl.record;
    return runWindowed(cl.game, window, err);
}

}  // namespace fg
