/*
 * Plays one game at a time from a window's event queue. frame() settles recording requests, drains
 * SDL's events through handle(), corrects the game's clock and only then runs the game, so a
 * recorder learns of a clock change before the frame that sees it. makeGame() replaces the game
 * together with its input feeder and ads, while pads and recorder outlive it. gameClock_ counts on
 * from its last reading by played_, so the two must be reset together.
 */
#include "app/WindowPlay.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>

#ifdef FG_DEV_OVERLAY
#include "app/DevOverlay.h"
#endif
#include "app/GamePads.h"
#include "app/Recorder.h"
#include "app/SimulatedAds.h"
#include "app/WindowInput.h"
#include "app/WindowPlacement.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Input.h"
#include "services/LivesService.h"

namespace fg {

namespace {

double systemSeconds() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

WindowPlay::WindowPlay(SDL_Window* window, const GameOptions& options, Clock clock,
                       std::function<void(Game&)> onGame)
    : window_(window),
      options_(options),
      clock_(clock ? std::move(clock) : Clock(&systemSeconds)),
      onGame_(std::move(onGame)) {
    // The lambda holds this object and looks at played_ on each call. It has to be in options_
    // before makeGame(), which builds the game from them.
    options_.wallClock = [this] { return gameClock_.read(played_); };
    makeGame();
}

void WindowPlay::catchUpClock() {
    const double now = clock_();
    // A small drift is left alone: with the game's clock at 100.0, a reading of 100.4 changes
    // nothing, while 100.6 is taken over.
    if (std::fabs(now - gameClock_.exact(played_)) <= kClockSlack) {
        return;
    }
    // The reading as a recording writes it, so that a replay takes the very same number.
    const std::string written = Recorder::number(now);
    gameClock_.set(std::strtod(written.c_str(), nullptr), played_);
    if (recorder_ && recorder_->recording()) {
        recorder_->clockSet(gameClock_.exact(played_));
    }
}

WindowPlay::~WindowPlay() {
    finish();
}

// The old game is unhooked and shut down before anything is freed, and the helpers built on its
// engine go before the game itself. The new ones are then built in the opposite order.
void WindowPlay::makeGame() {
    // A new game is a new process: its frames and its clock start afresh.
    played_ = 0;
    // The reading goes through the recorder's text form here too, so the start value that record()
    // passes on is one that a recording can write and read back.
    gameClock_.set(std::strtod(Recorder::number(clock_()).c_str(), nullptr), 0);
    if (game_) {
        if (recorder_) {
            recorder_->detach(*game_);
        }
        game_->engine().drawHook = nullptr;
        game_->shutdown();
    }
    ads_.reset();
    feeder_.reset();
    game_.reset();
    game_ = std::make_unique<Game>(options_);
    Engine& engine = game_->engine();
    // With a window the player can see a web page: addresses go to the desktop's opener
    // (the browser's new tab), not only to the log.
    engine.application().setHeadless(false);
    feeder_ = std::make_unique<WindowInput>(window_, engine.input());
    feeder_->syncScreen();
    ads_ = std::make_unique<SimulatedAds>(engine);
    if (pads_) {
        // The pads survive the change of game and would otherwise go on pointing at the input of
        // an engine that is gone.
        pads_->retarget(engine.input());
    }
    if (onGame_) {
        // Told last, when the feeder and the ads of the new game exist. For the first game this
        // happens inside the constructor, before the caller has a WindowPlay to use.
        onGame_(*game_);
    }
}

// The pads are made on the first call and kept even when opening fails, so a later call tries
// again with the same object.
bool WindowPlay::openPads(std::string* why) {
    if (!pads_) {
        pads_ = std::make_unique<GamePads>(game_->engine().input());
    }
    return pads_->open(why);
}

// The new file is opened before the running recording is stopped, so a failed open leaves that
// recording going.
bool WindowPlay::record(const std::string& path, std::string* why) {
    auto recorder = std::make_unique<Recorder>();
    if (!recorder->open(path, why)) {
        return false;
    }
    stopRecording();
    recorder_ = std::move(recorder);
    recorder_->begin(*game_, gameClock_.exact(played_));
    return true;
}

std::string WindowPlay::recordingFolder(const std::string& saveDir) {
    return saveDir.empty() ? std::string(".") : saveDir + "/recordings";
}

void WindowPlay::startRequestedRecording() {
    // Cleared before anything can fail, so a recording that cannot start is tried once and not
    // again on every frame.
    recordRequested_ = false;
    recordingError_.clear();
    // The old recording must end while its own game is alive, because finishing it reads that
    // game's engine.
    stopRecording();
    const std::string folder = recordingFolder(options_.saveDir);
    std::error_code ec;
    // An error lands in ec instead of being thrown. The code goes on to record(), whose failure is
    // what gets reported.
    std::filesystem::create_directories(folder, ec);
    char stamp[32];
    // The name takes its time from the game's clock, read before makeGame() sets that clock anew.
    const std::time_t now = static_cast<std::time_t>(gameClock_.read(played_));
    std::tm local{};
    localtime_r(&now, &local);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::string path = folder + "/farmgame-" + stamp + ".scn";
    // The stamp is only exact to the second, so a second recording within it gets "-2", the next
    // "-3". On an error exists() returns false, which ends the loop.
    for (int n = 2; std::filesystem::exists(path, ec); ++n) {
        path = folder + "/farmgame-" + stamp + "-" + std::to_string(n) + ".scn";
    }
    // A recording replays from a first frame: the game starts again, as after a quit.
    makeGame();
    std::string why;
    if (!record(path, &why)) {
        recordingError_ = "cannot write " + path + ": " + why;
        game_->engine().log().warn("recording: " + recordingError_);
    } else {
        game_->engine().log().info("recording: the game is written down to " + path);
    }
}

void WindowPlay::stopRecording() {
    // The finished recording stays, so the overlay can say where it went.
    if (recorder_ && recorder_->recording()) {
        recorder_->finish(game_->engine());
    }
}

const Recorder* WindowPlay::recorder() const {
    return recorder_.get();
}

bool WindowPlay::running() const {
    return !closed_ && !game_->engine().quitRequested();
}

void WindowPlay::frame(float dt) {
    if (stopRequested_) {
        // A stop is handled before a start: with both asked for, the old recording ends and then
        // the new one begins.
        stopRequested_ = false;
        stopRecording();
    }
    if (recordRequested_) {
        startRequestedRecording();
    }
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        handle(e);
    }
    catchUpClock();
    // Fetched only now, since a requested recording may have replaced the game, and its engine,
    // above.
    Engine& engine = game_->engine();
    // Decided once for the whole frame, so beforeFrame() and afterFrame() come as a pair.
    const bool recording = recorder_ && recorder_->recording();
    if (recording) {
        recorder_->beforeFrame(dt, engine.input().screenWidth(), engine.input().screenHeight());
    }
    game_->runFrame(dt);
    // Added after the frame, so the game's clock stands still while a frame runs: the first frame
    // sees 0 played seconds, the second sees the first one's dt.
    played_ += dt;
    if (recording) {
        recorder_->afterFrame(engine);
    }
}

// Passes an event down a chain, where the first taker ends its way. The order is the priority:
// closing the window, pads, window changes, F11, the overlay, a covering ad and last the game.
void WindowPlay::handle(const SDL_Event& e) {
    if (e.type == SDL_QUIT) {
        closed_ = true;
        return;
    }
    if (pads_ && pads_->feed(e)) {
        return;
    }
    if (e.type == SDL_WINDOWEVENT && (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                                      e.window.event == SDL_WINDOWEVENT_RESIZED)) {
        feeder_->syncScreen();
        if (keeper_) {
            keeper_->note();
        }
        return;
    }
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_MOVED) {
        if (keeper_) {
            keeper_->note();
        }
        return;
    }
    // Repeats are left out, or holding the key would flip full screen back and forth.
    if (e.type == SDL_KEYDOWN && !e.key.repeat && e.key.keysym.sym == SDLK_F11) {
        if (keeper_) {
            keeper_->setFullscreen(!keeper_->fullscreen());
        } else {
            fullscreen_ = !fullscreen_;
            SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        }
        feeder_->syncScreen();
        return;
    }
#ifdef FG_DEV_OVERLAY
    if (overlay_) {
        if (e.type == SDL_KEYDOWN && !e.key.repeat && e.key.keysym.sym == SDLK_F1) {
            overlay_->toggle();
            return;
        }
        // The release of F1 is swallowed like its press, so the game does not see a key go up that
        // never went down.
        if ((e.type == SDL_KEYUP && e.key.keysym.sym == SDLK_F1) || overlay_->processEvent(e)) {
            return;
        }
    }
#endif
    if (e.type == SDL_KEYUP && e.key.keysym.sym == SDLK_F11) {
        return;
    }
    // A full-screen ad covers the game: it takes the taps, its close button closes it.
    if (ads_->covering() && (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP)) {
        // Only a left press counts as a tap. Releases and other buttons are dropped as well, so
        // that no half of a click reaches the game under the ad.
        if (e.type == SDL_MOUSEBUTTONDOWN && e.button.button == SDL_BUTTON_LEFT) {
            Vec2 p = feeder_->toScreen(e.button.x, e.button.y);
            ads_->tap(static_cast<int>(p.x), static_cast<int>(p.y), feeder_->drawableWidth(),
                      feeder_->drawableHeight());
        }
        return;
    }
    feeder_->feed(e);
}

// Works once, as the destructor calls it again after an explicit call. The recording is closed
// before the shutdown because its last hash comes from the running engine.
void WindowPlay::finish() {
    if (finished_) {
        return;
    }
    finished_ = true;
    stopRecording();
    game_->engine().drawHook = nullptr;
    game_->shutdown();
}

}  // namespace fg
