#pragma once
// A recording of a run: every input the game received, frame by frame, written as a
// scenario script that plays the same game again (farmgame --replay FILE).
//
// The first line holds the seed, the start scene and the screen. Then come the wall clock
// the run started with, what the save held at the start (its keys and a life count below
// the maximum, so a player's own save replays too), and then only what the player did and
// what time did: `dt` when the frame time changes, `wallclock at` when the lives' clock
// reads otherwise than a replay would count it, `screen` when the window changes size,
// keys, touches and the player's taps on full-screen ads, and `frames` between them. After
// every second of play, and at the last frame, `expect hash == HEX` holds the world hash of
// the recorded run, so a replay passes exactly when it plays the same game.
//
// Lines reach the file as the run goes: the count of the last `frames` line is rewritten
// in place after every frame, so a run that is killed leaves a script that replays to its
// last frame.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/Math.h"

namespace fg {

class Engine;
class Game;
struct QueuedInput;

/// The lives' wall clock as a scripted run counts it: it read `at` (Unix seconds, perhaps
/// with a fraction) when `since` seconds of frames had been played, and goes on with the
/// frames played since. A window keeps its game's clock this way too, so that a replay
/// counts the very same seconds.
struct PlayedClock {
    int64_t whole = 0;
    double fraction = 0;
    double since = 0;

    /// Reads `at` after `played` seconds of frames.
    void set(double at, double played);
    /// The reading after `played` seconds of frames, whole seconds.
    int64_t read(double played) const;
    /// The reading with its fraction.
    double exact(double played) const;
};

class Recorder {
public:
    Recorder() = default;
    ~Recorder();
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    /// Creates (or empties) the file at `path`; false with the reason when it cannot.
    bool open(const std::string& path, std::string* why);
    bool isOpen() const { return fd_ >= 0; }
    /// Whether lines are still written (open, not finished, no write has failed).
    bool recording() const { return fd_ >= 0 && !finished_; }
    const std::string& path() const { return path_; }
    /// Why writing stopped early (a full disk), empty while all is well.
    const std::string& error() const { return error_; }

    /// Writes the first lines (seed, start scene, screen, the lives' clock reading
    /// `wallClock`, the save as it is now) and listens to the game's input and ads. Call
    /// before the game's first frame.
    void begin(Game& game, double wallClock);
    /// Listens to the game that replaced the last one in the same run (a restart).
    void attach(Game& game);
    /// Stops listening to `game`; call before it goes.
    void detach(Game& game);

    /// The lives' clock was set, between frames, to read `wallClock` (a window's clock
    /// caught up with the system's after a jump).
    void clockSet(double wallClock);
    /// Before each frame: the real frame time and the screen it will see.
    void beforeFrame(float dt, int screenWidth, int screenHeight);
    /// After each frame: counts it, and after every second of play writes the hash.
    void afterFrame(Engine& engine);
    /// A command written as it is (what a scripted run does to the world other than input).
    void command(const std::string& text);
    /// The hash of the last frame, then the file is closed; stops listening.
    void finish(Engine& engine);

    /// Frames and real seconds recorded so far.
    uint64_t frames() const { return frames_; }
    double seconds() const { return seconds_; }

    /// A float written so that the runner reads back the very same float.
    static std::string number(float v);
    static std::string number(double v);

private:
    void input(const QueuedInput& e);
    void adAction(std::string_view action);
    void hash(Engine& engine);
    /// Appends one line; returns its offset in the file.
    void append(const std::string& text);
    /// Replaces the line just appended (it must be the last one).
    void replaceLast(const std::string& text);
    void writeAt(uint64_t offset, const std::string& bytes);
    void fail(const std::string& why);

    enum class Last { Other, Hold, TouchDown };

    std::string path_;
    std::string error_;
    int fd_ = -1;
    bool finished_ = false;
    Game* game_ = nullptr;
    uint64_t size_ = 0;  // bytes written
    // The last line, while nothing follows it: a hold and its release make one `key`, a
    // touch down and up where it went down one `tap`.
    Last last_ = Last::Other;
    uint64_t lastOffset_ = 0;
    std::string lastLine_;
    std::string lastKey_;
    Vec2 lastPosition_;
    // The `frames` line that the next frames add to.
    uint64_t framesOffset_ = 0;
    uint64_t framesCount_ = 0;
    uint64_t frames_ = 0;
    double seconds_ = 0;  // summed as the runner sums its frame times
    float dt_ = -1;       // the frame time a replay has been told
    int screenWidth_ = 0;
    int screenHeight_ = 0;
    int64_t lastHashSecond_ = 0;
    uint64_t lastHashFrame_ = ~0ull;
};

}  // namespace fg
