#pragma once
// Plays the game from a scenario script: runs frames, acts as the player, fakes the outside
// world and checks expectations, printing one line per check and a closing
// "N passed, N failed".

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "app/Game.h"
#include "app/Recorder.h"
#include "app/Script.h"
#include "platform/core/Value.h"

namespace fg {

class Component;
class Engine;
class GameObject;
class OffscreenRenderer;
class ProcessServices;
class SimulatedAds;

class ScenarioRunner {
public:
    ScenarioRunner(GameOptions options, float frameTime, std::ostream& out);
    /// A runner that only looks at a game played elsewhere (the browser page's own loop):
    /// it owns no game, runs no frames and acts on nothing; see check().
    ScenarioRunner(Game& game, std::ostream& out);
    ~ScenarioRunner();

    /// Runs every command, then finish(); returns the exit status (0 all held, 1 something
    /// failed).
    int run(const Script& script);
    /// Runs the commands of `script` where the run stands, without ending it, so a caller
    /// can look at the game between scripts.
    void runCommands(const Script& script);
    /// Ends the run: commits and closes the game, prints "N passed, N failed" and returns
    /// the exit status.
    int finish();
    Game& game() { return *game_; }
    Engine& engine();
    /// The outside services of the game being played.
    ProcessServices& services();

    int passed() const { return passed_; }
    int failed() const { return failed_; }

    /// Evaluates one check of the script grammar, "expect CONDITION" or the bare
    /// CONDITION, against the game as it is now, and prints its ok or FAIL line to `out`.
    /// Returns whether it held; false too for a line that is not a check.
    bool check(const std::string& line);

    // --- what the commands use ------------------------------------------------------------
    /// Resolves a scenario PATH to a scene object; nullptr with a reason when it fails.
    GameObject* resolvePath(const std::string& path, std::string& why);
    /// The component that `@CLASS` picks: the first of that class whose object is active in
    /// the hierarchy, else the first one at all; active scene first.
    Component* findComponent(const std::string& className);
    std::ostream& out() { return out_; }
    float frameTime() const { return frameTime_; }
    /// The real time of the frames that follow (`dt`).
    void setFrameTime(float seconds) { frameTime_ = seconds; }
    /// The screen of the run from the next frame on (`screen`), as a resized window's.
    void setScreen(int width, int height);
    /// Real seconds of every frame run so far, across restarts.
    double realTime() const { return realTime_; }
    /// Runs frames for at most `seconds` of real time (a frame counts when half of it
    /// fits), stopping early once `done` holds (asked before each frame and after the
    /// last); these frames become the last run. Returns the real seconds run.
    double runFramesFor(double seconds, const std::function<bool()>& done = {});
    void runFrames(int n);
    /// The frames of the last `frames`, `seconds` or `until`, first and last.
    uint64_t lastRunFirstFrame() const { return lastRunFirstFrame_; }
    uint64_t lastRunLastFrame() const { return lastRunLastFrame_; }
    /// Checks the condition of an `expect` or `until` command.
    Outcome checkCondition(const Command& c);
    /// Whether the runner plays a game of its own (not one played elsewhere): only then can
    /// it run frames and restart.
    bool ownsGame() const { return ownGame_ != nullptr; }
    /// Prints the line of a check and counts it.
    void report(const Command& c, const Outcome& o);
    /// Every log line since the start, across restarts.
    std::vector<std::string> logLines() const;
    bool logContains(const std::string& needle) const;
    /// The wall clock that the game's lives see jumps by `seconds` (negative goes back).
    void advanceClock(double seconds);
    /// The wall clock reads `unixSeconds` now (a fraction counts towards the next second)
    /// and goes on with the frames (`wallclock at`).
    void setClock(double unixSeconds);
    /// The wall clock as the game's lives see it now, in Unix seconds.
    int64_t wallClock() const;

    // --- recordings ----------------------------------------------------------------------
    /// Writes this run down as it goes (--record): `recorder` is open and not begun; it
    /// begins here, before the first frame.
    void record(std::unique_ptr<Recorder> recorder);
    Recorder* recorder() { return recorder_.get(); }
    /// Plays a recording (--replay): finish() says whether, and where, the run went
    /// otherwise than the recorded one.
    void setReplay(bool replay) { replay_ = replay; }
    /// Called after every frame with the game's engine (a window draws it); returning
    /// false stops the run: no more frames or commands, and finish() reports it.
    void setFrameObserver(std::function<bool(Engine&)> observer) {
        frameObserver_ = std::move(observer);
    }
    bool stopped() const { return stopped_; }
    /// The player quits and starts the game again on the same save folder (only a game of
    /// the runner's own).
    Failure restartGame();
    /// Writes a PNG of the current frame.
    Failure screenshot(const std::string& file);

private:
    void execute(const Command& c);
    /// `#TAG`: the first object of the active scene with that tag that is active in the
    /// hierarchy, else the first one at all.
    GameObject* objectWithTag(const std::string& tag, std::string& why) const;
    void frame();
    void fail(const Command& c, const std::string& why);

    /// The replay's closing line: the first recorded second that differs, or that all held.
    void reportReplay();

    std::unique_ptr<OffscreenRenderer> shots_;  // made on the first screenshot
    std::unique_ptr<SimulatedAds> shotAds_;
    GameOptions options_;
    float frameTime_;
    std::ostream& out_;
    std::unique_ptr<Game> ownGame_;  // empty when looking at a game played elsewhere
    Game* game_ = nullptr;
    std::vector<std::string> earlierLog_;  // log lines of runs before a restart
    uint64_t lastRunFirstFrame_ = 0;       // frames of the last frames/seconds/until
    uint64_t lastRunLastFrame_ = 0;
    double realTime_ = 0;  // real time of every frame run, across restarts
    // The lives' wall clock: a fixed day in 2027 at the first frame, then it follows the
    // frames, moved by `wallclock advance` and `wallclock at`.
    PlayedClock clock_{kClockStart, 0, 0};
    static constexpr int64_t kClockStart = 1798761600;
    int passed_ = 0;
    int failed_ = 0;
    std::unique_ptr<Recorder> recorder_;
    std::function<bool(Engine&)> frameObserver_;
    bool stopped_ = false;
    bool replay_ = false;
    // The hash checks of a replay: how many held, and the first that did not.
    int hashesHeld_ = 0;
    uint64_t lastHashFrame_ = 0;
    std::string lastHash_;
    int firstHashMiss_ = 0;      // its line, 0 for none
    bool endsWithHash_ = false;  // the script's last command checks the hash
    std::string firstHashMissWhat_;
};

/// Reads a word of a script as a value: quoted words are strings, then true/false, integers,
/// decimals, and anything else a string.
Value parseValue(const Word& w);
/// Compares two values with OP (==, !=, <, <=, >, >=); numbers numerically, others as text.
bool compareValues(const Value& found, const std::string& op, const Value& expected);

}  // namespace fg
