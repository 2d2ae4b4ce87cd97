#pragma once
// The game played through a window's events: the window's events reach the game (the mouse
// as a finger, keys by their names, taps on full-screen ads), a recording writes them down
// when one runs, and each frame() polls the events and plays one frame. Drawing, sound and
// pacing belong to whoever shows the window; without them (a hidden window) this is the
// whole of a window run, which tests drive with events pushed onto SDL's queue.

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/Game.h"
#include "app/Recorder.h"

namespace fg {

class DevOverlay;
class GamePads;
class SimulatedAds;
class WindowInput;
class WindowKeeper;

class WindowPlay {
public:
    /// The wall clock of the computer, Unix seconds with their fraction.
    using Clock = std::function<double()>;
    /// Further apart than this, the game's clock catches up with the computer's.
    static constexpr double kClockSlack = 0.5;

    /// A game on `window`. The lives' clock of the game counts the frames' real time from
    /// a reading of `clock` (the system clock when empty), which is read before every
    /// frame: when the two are more than kClockSlack apart (the computer slept, its clock
    /// was set) the game's clock takes the new reading. So a replay, counting the same
    /// frames, sees the same seconds. `onGame` is told of each game made, the first and any
    /// that replaces it.
    WindowPlay(SDL_Window* window, const GameOptions& options, Clock clock = {},
               std::function<void(Game&)> onGame = {});
    ~WindowPlay();
    WindowPlay(const WindowPlay&) = delete;
    WindowPlay& operator=(const WindowPlay&) = delete;

    Game& game() { return *game_; }
    SimulatedAds& ads() { return *ads_; }
    /// The overlay that takes F1 and the events over its windows; nullptr for none.
    void setOverlay(DevOverlay* overlay) { overlay_ = overlay; }
    /// What keeps the window's size, place and full screen; nullptr: F11 switches full
    /// screen by itself and nothing is kept.
    void setKeeper(WindowKeeper* keeper) { keeper_ = keeper; }
    /// Starts the game pads; false, with the reason, when there are none to be had.
    bool openPads(std::string* why);

    /// Takes every waiting event of SDL's queue, then plays one frame of `dt` real seconds
    /// (also while the game has quit; see running()).
    void frame(float dt);
    /// False once the window was closed or the game quit.
    bool running() const;

    // --- recording -----------------------------------------------------------------------
    /// Records the game from its first frame into `path` (call before the first frame).
    bool record(const std::string& path, std::string* why);
    /// Asks for a recording from the next frame on: the game starts again from its first
    /// frame on the same save folder, as a player quitting and coming back, and the
    /// recording goes into the save folder's recordings/ (see recordingFolder()).
    void requestRecording() { recordRequested_ = true; }
    /// Asks for the recording to end before the next frame (the overlay asks while the
    /// frame is drawn, and a recording ends between frames).
    void requestStop() { stopRequested_ = true; }
    /// Ends the recording with the hash of the last frame.
    void stopRecording();
    /// The recording running or the last one (see Recorder::recording()), or nullptr.
    const Recorder* recorder() const;
    /// Why the last recording could not start, empty when it could.
    const std::string& recordingError() const { return recordingError_; }
    /// Where the overlay's recordings go: `saveDir`/recordings, else the working folder.
    static std::string recordingFolder(const std::string& saveDir);

    /// Ends the run: a recording gets its last hash, the store commits.
    void finish();

private:
    void handle(const SDL_Event& e);
    void makeGame();
    void startRequestedRecording();

    SDL_Window* window_;
    GameOptions options_;
    Clock clock_;
    std::function<void(Game&)> onGame_;
    /// Takes the computer's clock when the game's has come too far from it.
    void catchUpClock();

    PlayedClock gameClock_;  // the lives' clock of the game
    double played_ = 0;      // real seconds of the game's frames
    std::unique_ptr<Game> game_;
    std::unique_ptr<WindowInput> feeder_;
    std::unique_ptr<SimulatedAds> ads_;
    std::unique_ptr<Recorder> recorder_;
    std::unique_ptr<GamePads> pads_;
    DevOverlay* overlay_ = nullptr;
    WindowKeeper* keeper_ = nullptr;
    std::string recordingError_;
    bool recordRequested_ = false;
    bool stopRequested_ = false;
    bool fullscreen_ = false;
    bool closed_ = false;
    bool finished_ = false;
};

}  // namespace fg
