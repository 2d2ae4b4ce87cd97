// Recordings of whole runs replayed in other processes of the game: a window run driven by
// SDL events from the privacy notice to a won farm level, replayed headless to the same
// world; the same recording played by ten processes at once; a run killed in the middle;
// and every scene of the game recorded by one process and replayed by another.

#include <gtest/gtest.h>

#include <SDL.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/Recorder.h"
#include "app/ScenarioRunner.h"
#include "app/Script.h"
#include "app/SimulatedAds.h"
#include "app/WindowPlay.h"
#include "platform/core/GameObject.h"
#include "platform/engine/Engine.h"
#include "platform/engine/WorldHash.h"
#include "platform/store/Store.h"
#include "platform/ui/Input.h"
#include "platform/ui/Ui.h"
#include "platform/ui/UiFocus.h"
#include "render/AdOverlay.h"
#include "render/OffscreenRenderer.h"
#include "scenes/BuildOrder.h"
#include "services/ProcessServices.h"
#include "support/TempDir.h"

extern char** environ;

using namespace fg;

namespace {

std::string readFile(const std::string& path) {
    std::stringstream t;
    t << std::ifstream(path).rdbuf();
    return t.str();
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) {
        out.push_back(l);
    }
    return out;
}

/// The line of `text` that starts with `prefix`, or empty.
std::string lineStarting(const std::string& text, const std::string& prefix) {
    for (const std::string& l : lines(text)) {
        if (l.rfind(prefix, 0) == 0) {
            return l;
        }
    }
    return {};
}

/// The frames a recording holds: the sum of its `frames` lines.
long framesIn(const std::string& recording) {
    long n = 0;
    for (const std::string& l : lines(readFile(recording))) {
        if (l.rfind("frames ", 0) == 0) {
            n += std::atol(l.c_str() + 7);
        }
    }
    return n;
}

// --- other processes of the game ------------------------------------------------------------

/// Starts farmgame with `args`, its output into `outFile` (or, with `pipeOut`, into a pipe
/// whose reading end is put there).
pid_t startGame(const std::vector<std::string>& args, const std::string& outFile,
                int* pipeOut = nullptr) {
    std::vector<std::string> all = {FG_FARMGAME};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    int fds[2] = {-1, -1};
    if (pipeOut) {
        if (pipe(fds) != 0) {
            return -1;
        }
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addclose(&actions, fds[1]);
    } else {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outFile.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
    }
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
        pid = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    if (pipeOut) {
        close(fds[1]);
        *pipeOut = fds[0];
    }
    return pid;
}

/// Waits for the process; its exit status, or 128 + the signal that ended it.
int waitFor(pid_t pid) {
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) {
        return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// --- a window run, played with SDL events ----------------------------------------------------

/// Plays the game in a hidden window the way a desktop player does: mouse events at the
/// window's pixels and key events go onto SDL's queue, the window's loop takes them, and
/// each frame lasts what a window's frame lasts (never quite the same twice).
class WindowPlayer {
public:
    /// With `draw`, every frame is drawn there, as a window draws its frames.
    WindowPlayer(SDL_Window* window, const GameOptions& options, OffscreenRenderer* draw = nullptr)
        : window_(window),
          play_(
              window, options, [this] { return clock_; },
              [draw](Game& g) {
                  // No web page opens from a test.
                  g.engine().application().setOpener([](const std::string&) { return true; });
                  if (draw) {
                      Engine& e = g.engine();
                      e.drawHook = [draw, &e] { draw->draw(e, nullptr); };
                  }
              }) {}

    WindowPlay& play() { return play_; }
    Engine& engine() { return play_.game().engine(); }

    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            static const float kFrameTimes[] = {0.0167f, 0.0159f, 0.0181f, 0.0166f,
                                                0.0172f, 0.0149f, 0.0333f, 0.0163f};
            const float dt = kFrameTimes[frame_++ % 8];
            played_ += dt;
            clock_ = static_cast<double>(kStart + jumped_) + played_;
            play_.frame(dt);
        }
    }
    /// One frame that took `seconds`, as after the window was dragged.
    void stall(float seconds) {
        played_ += seconds;
        clock_ = static_cast<double>(kStart + jumped_) + played_;
        play_.frame(seconds);
    }
    /// Plays frames until `done` holds, at most `maxFrames`; whether it came to hold.
    bool until(const std::function<bool()>& done, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) {
                return true;
            }
            frames(1);
        }
        return done();
    }
    bool active(const char* path) {
        GameObject* o = engine().find(path);
        return o && o->activeInHierarchy();
    }
    /// The wall clock jumps, as when the computer slept.
    void sleepFor(int64_t seconds) { jumped_ += seconds; }

    /// The mouse moves onto screen pixel `p` (origin bottom-left) and clicks there.
    void clickAt(Vec2 p) {
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        const int x = static_cast<int>(p.x);
        const int y = h - static_cast<int>(p.y);
        SDL_Event move{};
        move.type = SDL_MOUSEMOTION;
        move.motion.windowID = SDL_GetWindowID(window_);
        move.motion.x = x;
        move.motion.y = y;
        push(move);
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event e{};
            e.type = type;
            e.button.windowID = SDL_GetWindowID(window_);
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.clicks = 1;
            e.button.x = x;
            e.button.y = y;
            push(e);
        }
        frames(3);
    }
    /// A click in the middle of the element at `path`, as the player sees it.
    void click(const char* path) {
        GameObject* o = engine().find(path);
        ASSERT_NE(o, nullptr) << path;
        ASSERT_TRUE(o->activeInHierarchy()) << path;
        clickAt(engine().ui().screenRect(*o).center());
    }
    /// A click on the close button of the full-screen ad.
    void closeAd() {
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        const PixelRect r = adCloseRect(w, h);
        clickAt({r.x + r.width * 0.5f, r.y + r.height * 0.5f});
    }
    void key(SDL_Keycode k, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.windowID = SDL_GetWindowID(window_);
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = k;
        push(e);
        frames(1);
    }

private:
    static constexpr int64_t kStart = 1767225600;  // 2026-01-01

    void push(SDL_Event& e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

    SDL_Window* window_;
    double clock_ = kStart;
    int64_t jumped_ = 0;
    double played_ = 0;
    uint64_t frame_ = 0;
    WindowPlay play_;
};

float distance(Engine& e, const char* a, const char* b) {
    GameObject* x = e.find(a);
    GameObject* y = e.find(b);
    if (!x || !y) {
        return 1e9f;
    }
    const Vec3 d = x->transform().position() - y->transform().position();
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

constexpr const char* kTractor = "TractorRig/Tractor";
constexpr const char* kYard = "Environments/Layout1/ParkingZone";

/// What the window run saw at its end.
struct WindowRun {
    std::string file;
    std::string lastHash;
    int lives = 0;
};

/// A new player's first game in a window, recorded: the privacy notice, the ad at start-up,
/// the main menu, tractor 0 in the garage, the mountain mode, level 1 (after a night away,
/// the life it cost is back), and a drive into the yard with the arrow key until the level
/// is won. The window grows wider on the way.
void playWindowRun(const std::string& folder, WindowRun& run) {
    SDL_Window* window = SDL_CreateWindow("record", 0, 0, 1280, 720, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    GameOptions options;
    options.quiet = true;
    options.saveDir = folder + "/window-save";
    run.file = folder + "/window-run.scn";
    {
        WindowPlayer p(window, options);
        std::string why;
        ASSERT_TRUE(p.play().record(run.file, &why)) << why;
        p.frames(3);
        ASSERT_TRUE(p.active("Canvas/PrivacyNotice/Dialog/AcceptButton"));
        p.click("Canvas/PrivacyNotice/Dialog/AcceptButton");
        ASSERT_TRUE(p.until([&] { return p.engine().activeScene().name() == "MainMenu"; }, 600));
        ASSERT_TRUE(p.until([&] { return p.play().ads().interstitialShowing(); }, 300));
        p.closeAd();
        ASSERT_FALSE(p.play().ads().covering()) << "the close button took the click";

        // A wider window: the menus lay themselves out again and the clicks follow them.
        SDL_SetWindowSize(window, 1600, 720);
        p.frames(2);
        ASSERT_EQ(p.engine().input().screenWidth(), 1600) << "the window's new size arrived";

        p.click("Canvas/MainPanel/PlayButton");
        ASSERT_TRUE(p.until([&] { return p.active("Canvas/GaragePanel"); }, 120));
        p.click("Canvas/GaragePanel/SelectButtons/SelectButton0");
        ASSERT_TRUE(p.until([&] { return p.active("Canvas/ModePanel"); }, 240));
        p.click("Canvas/ModePanel/MountainButton");
        ASSERT_TRUE(p.until([&] { return p.active("Canvas/LevelPanel"); }, 240));
        p.click("Canvas/LevelPanel/Grid/Levels/Level1");
        ASSERT_EQ(p.play().game().services().lives().lives(), 2) << "the level cost a life";
        ASSERT_TRUE(p.until([&] { return p.engine().activeScene().name() == "GP1"; }, 600));
        if (p.until([&] { return p.play().ads().interstitialShowing(); }, 120)) {
            p.closeAd();
        }
        p.sleepFor(700);
        p.frames(2);
        ASSERT_EQ(p.play().game().services().lives().lives(), 3) << "a life came back";

        ASSERT_TRUE(p.until([&] { return p.active("Canvas/PhoneCall/SkipButton"); }, 240));
        p.click("Canvas/PhoneCall/SkipButton");
        ASSERT_TRUE(p.until([&] { return p.active("Canvas/Controls"); }, 60));
        p.stall(2.5f);
        p.key(SDLK_UP, true);
        ASSERT_TRUE(p.until([&] { return distance(p.engine(), kTractor, kYard) < 8; }, 1800));
        p.key(SDLK_UP, false);
        ASSERT_TRUE(p.until([&] { return p.active("Canvas/CompletePanel"); }, 1200));
        p.frames(10);
        ASSERT_EQ(p.engine().store().getInt("totalCash"), 100) << "the win paid";

        run.lastHash = hashHex(worldHash(p.engine()));
        run.lives = p.play().game().services().lives().lives();
        p.play().finish();
    }
    SDL_DestroyWindow(window);
}

class RecordingTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            skip_ = std::string("no video: ") + SDL_GetError();
            return;
        }
        folder_ = new test::TempDir("fg-window-rec");
        playWindowRun(folder_->str(), run_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
    static void TearDownTestSuite() {
        // FG_KEEP_RECORDING=FILE keeps a copy of the window run's recording to look at.
        if (const char* keep = std::getenv("FG_KEEP_RECORDING"); keep && folder_) {
            std::ofstream(keep) << readFile(run_.file);
        }
        delete folder_;
        folder_ = nullptr;
    }
    void SetUp() override {
        if (!skip_.empty()) {
            GTEST_SKIP() << skip_;
        }
        ASSERT_FALSE(run_.lastHash.empty()) << "the window run did not get to its end";
    }

    static inline std::string skip_;
    static inline test::TempDir* folder_ = nullptr;
    static inline WindowRun run_;
};

TEST_F(RecordingTest, AWindowRunToAWonLevelReplaysHeadlessToTheSameWorld) {
    const std::string text = readFile(run_.file);
    const std::vector<std::string> all = lines(text);
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(all.front(), "#!farmgame --seed 20261223 --scene Splash --size 1280x720");
    EXPECT_EQ(all.back(), "expect hash == " + run_.lastHash) << "the run's last frame";
    // What the window got, as it got it: its own frame times, the clock (and its jump), the
    // new size, clicks as taps, the mouse in between, the arrow key, the ads' close button.
    std::set<std::string> dts;
    for (const std::string& l : all) {
        if (l.rfind("dt ", 0) == 0) {
            dts.insert(l);
        }
    }
    EXPECT_GE(dts.size(), 8u);
    EXPECT_EQ(dts.count("dt 2.5"), 1u) << "the stalled frame";
    for (const char* prefix : {"wallclock at ", "screen 1600 720", "tap ", "touch move ", "hold up",
                               "release up", "ads close", "expect hash == "}) {
        EXPECT_NE(lineStarting(text, prefix), "") << "no line " << prefix;
    }

    // Played again headless on a fresh folder: the world ends the same, and a player would
    // see what the window showed: the tractor standing in the yard, the level won, paid for
    // and the life back.
    Script script;
    ASSERT_FALSE(parseScript(text, script));
    test::TempDir fresh("fg-window-replay");
    GameOptions options;
    options.quiet = true;
    options.saveDir = fresh.str();
    std::ostringstream out;
    ScenarioRunner runner(options, 1.0f / 60, out);
    runner.setReplay(true);
    runner.runCommands(script);
    Engine& e = runner.engine();
    EXPECT_EQ(e.activeScene().name(), "GP1");
    GameObject* complete = e.find("Canvas/CompletePanel");
    ASSERT_NE(complete, nullptr);
    EXPECT_TRUE(complete->activeInHierarchy());
    EXPECT_LT(distance(e, kTractor, kYard), 5.0f);
    EXPECT_GT(e.find(kTractor)->transform().up().y, std::cos(30 * 3.14159265f / 180));
    EXPECT_EQ(e.store().getInt("totalCash"), 100);
    EXPECT_EQ(runner.services().lives().lives(), run_.lives);
    EXPECT_EQ(hashHex(worldHash(e)), run_.lastHash);
    EXPECT_EQ(runner.finish(), 0) << out.str();
    EXPECT_EQ(runner.failed(), 0) << out.str();
    EXPECT_NE(out.str().find("replay: the same game as recorded"), std::string::npos) << out.str();
}

TEST_F(RecordingTest, TenProcessesReplayTheRecordingToTheSameHash) {
    std::vector<pid_t> pids;
    std::vector<std::string> outs;
    for (int i = 0; i < 10; ++i) {
        outs.push_back(folder_->str() + "/replay-" + std::to_string(i) + ".out");
        pids.push_back(startGame({"--replay", run_.file, "--quiet"}, outs.back()));
        ASSERT_GT(pids.back(), 0);
    }
    std::set<std::string> summaries;
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(waitFor(pids[static_cast<size_t>(i)]), 0)
            << readFile(outs[static_cast<size_t>(i)]);
        const std::string summary =
            lineStarting(readFile(outs[static_cast<size_t>(i)]), "replay: ");
        EXPECT_NE(summary.find("the same game as recorded"), std::string::npos) << summary;
        EXPECT_NE(summary.find("the last " + run_.lastHash), std::string::npos) << summary;
        summaries.insert(summary);
    }
    EXPECT_EQ(summaries.size(), 1u) << "every process played the same frames to the same end";
}

TEST_F(RecordingTest, ARecordingStartedDuringPlayStartsTheGameAgainAndReplays) {
    // The overlay's button: the game being played starts again from its first frame on
    // the same saves, so the recording holds what those saves held, and it replays.
    SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    SDL_Window* window = SDL_CreateWindow("again", 0, 0, 1280, 720, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    test::TempDir dir("fg-overlay-rec");
    GameOptions options;
    options.quiet = true;
    options.saveDir = dir.str() + "/save";
    std::string file;
    {
        WindowPlayer p(window, options);
        p.frames(3);
        p.click("Canvas/PrivacyNotice/Dialog/AcceptButton");
        ASSERT_TRUE(p.until([&] { return p.engine().activeScene().name() == "MainMenu"; }, 600));
        EXPECT_EQ(p.play().recorder(), nullptr);
        p.play().requestRecording();
        p.frames(1);
        ASSERT_NE(p.play().recorder(), nullptr);
        EXPECT_TRUE(p.play().recorder()->recording());
        EXPECT_EQ(p.engine().time().frameCount, 1u) << "the game started again";
        EXPECT_EQ(p.engine().activeScene().name(), "Splash");
        p.frames(99);
        p.play().requestStop();
        p.frames(20);
        EXPECT_FALSE(p.play().recorder()->recording());
        EXPECT_EQ(p.play().recorder()->frames(), 100u) << "up to the frame before the stop";
        file = p.play().recorder()->path();
        p.play().finish();
    }
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    EXPECT_EQ(file.rfind(dir.str() + "/save/recordings/farmgame-", 0), 0u) << file;
    const std::string text = readFile(file);
    EXPECT_NE(text.find("\nset pref int newpp 1\n"), std::string::npos) << "the accepted notice";
    EXPECT_EQ(framesIn(file), 100);
    EXPECT_EQ(lines(text).back().rfind("expect hash == ", 0), 0u);
    const std::string out = dir.str() + "/replay.out";
    EXPECT_EQ(waitFor(startGame({"--replay", file, "--quiet"}, out)), 0) << readFile(out);
    EXPECT_NE(lineStarting(readFile(out), "replay: ").find("to the end of the recording"),
              std::string::npos)
        << readFile(out);
}

TEST_F(RecordingTest, ADrawnWindowRunThroughTheMenusByKeysReplaysHeadless) {
    // Drawn every frame as a window draws it, with the keys moving the menus' focus: what
    // the drawing reads (the focus ring, the layout, the world poses) must change nothing
    // the game does, since the headless replay draws nothing.
    SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    OffscreenRenderer screen(320, 180, 1);  // small: the drawing, not the picture, counts
    std::string why;
    if (!screen.init(&why)) {
        GTEST_SKIP() << "nothing to draw with: " << why;
    }
    SDL_Window* window = SDL_CreateWindow("keys", 0, 0, 1280, 720, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    test::TempDir dir("fg-drawn-rec");
    GameOptions options;
    options.quiet = true;
    options.saveDir = dir.str() + "/save";
    const std::string file = dir.str() + "/keys.scn";
    std::string focusedAtEnd, hashAtEnd;
    {
        WindowPlayer p(window, options, &screen);
        ASSERT_TRUE(p.play().record(file, &why)) << why;
        auto press = [&](SDL_Keycode k) {
            p.key(k, true);
            p.key(k, false);
            p.frames(2);
        };
        p.frames(3);
        press(SDLK_RETURN);  // accepts the privacy notice
        ASSERT_TRUE(p.until([&] { return p.engine().activeScene().name() == "MainMenu"; }, 600));
        ASSERT_TRUE(p.until([&] { return p.play().ads().interstitialShowing(); }, 300));
        press(SDLK_ESCAPE);  // closes the ad
        for (SDL_Keycode k : {SDLK_DOWN, SDLK_UP, SDLK_RETURN}) {
            press(k);
        }
        ASSERT_TRUE(p.until([&] { return p.active("Canvas/GaragePanel"); }, 120));
        for (SDL_Keycode k : {SDLK_RIGHT, SDLK_RETURN, SDLK_LEFT, SDLK_LEFT, SDLK_RETURN,
                              SDLK_RIGHT, SDLK_RETURN}) {
            press(k);
        }
        ASSERT_TRUE(p.until([&] { return p.active("Canvas/ModePanel"); }, 240));
        press(SDLK_TAB);
        press(SDLK_RETURN);
        ASSERT_TRUE(p.until([&] { return p.active("Canvas/LevelPanel"); }, 240));
        p.frames(5);
        GameObject* focused = p.engine().ui().focus().peek().object;
        ASSERT_NE(focused, nullptr);
        focusedAtEnd = focused->name();
        EXPECT_EQ(focusedAtEnd, "Level1") << "the level grid starts on its open level";
        EXPECT_NE(p.engine().store().getInt("modeselect"), 1) << "Tab took the second mode";
        hashAtEnd = hashHex(worldHash(p.engine()));
        p.play().finish();
    }
    SDL_DestroyWindow(window);

    Script script;
    ASSERT_FALSE(parseScript(readFile(file), script));
    test::TempDir fresh("fg-drawn-replay");
    options.saveDir = fresh.str();
    std::ostringstream out;
    ScenarioRunner runner(options, 1.0f / 60, out);
    runner.setReplay(true);
    runner.runCommands(script);
    GameObject* focused = runner.engine().ui().focus().peek().object;
    ASSERT_NE(focused, nullptr);
    EXPECT_EQ(focused->name(), focusedAtEnd) << "the focus went where it went in the window";
    EXPECT_EQ(hashHex(worldHash(runner.engine())), hashAtEnd);
    EXPECT_EQ(runner.finish(), 0) << out.str();
}

TEST(KilledRecordingTest, ARunKilledMidwayLeavesARecordingThatReplaysToItsLastFrame) {
    test::TempDir dir("fg-killed");
    const std::string script = dir.str() + "/long.scn";
    // Three checks to say how far it is, then a drive that does not end by itself.
    std::ofstream(script) << "set static GuiManagers.lvlNumber 1\nhold up\n"
                             "frames 30\nexpect scene GP1\nframes 30\nexpect scene GP1\n"
                             "frames 30\nexpect scene GP1\nuntil scene Nowhere within 100000\n";
    const std::string recording = dir.str() + "/cut.scn";
    int fromChild = -1;
    const pid_t pid = startGame({"--headless", "--quiet", "--scene", "GP1", "--script", script,
                                 "--record", recording, "--save-dir", dir.str() + "/save"},
                                "", &fromChild);
    ASSERT_GT(pid, 0);
    // The child prints each check as it passes; after the third it is killed, in the middle
    // of its drive.
    FILE* in = fdopen(fromChild, "r");
    ASSERT_NE(in, nullptr);
    int checks = 0;
    char line[512];
    while (checks < 3 && std::fgets(line, sizeof line, in)) {
        checks += std::string(line).rfind("ok: ", 0) == 0 ? 1 : 0;
    }
    ASSERT_EQ(checks, 3);
    kill(pid, SIGKILL);
    EXPECT_EQ(waitFor(pid), 128 + SIGKILL);
    std::fclose(in);

    const long held = framesIn(recording);
    EXPECT_GE(held, 90) << "at least the frames up to the third check";
    // Killed after a frame, the file ends on its count (or, right after a second, on that
    // second's hash).
    const std::string last = lines(readFile(recording)).back();
    const bool endsOnFrames = last.rfind("frames ", 0) == 0;
    EXPECT_TRUE(endsOnFrames || last.rfind("expect hash == ", 0) == 0) << last;
    const std::string out = dir.str() + "/replay.out";
    EXPECT_EQ(waitFor(startGame({"--replay", recording, "--quiet"}, out)), 0) << readFile(out);
    const std::string summary = lineStarting(readFile(out), "replay: ");
    EXPECT_NE(summary.find("the same game as recorded"), std::string::npos) << summary;
    EXPECT_NE(summary.find("played " + std::to_string(held) + " frames"), std::string::npos)
        << summary;
    if (endsOnFrames) {
        EXPECT_NE(summary.find("cut off"), std::string::npos) << summary;
    }
}

TEST(SeparateProcessesTest, EverySceneRecordedByOneProcessReplaysInAnother) {
    test::TempDir dir("fg-scenes");
    const std::string script = dir.str() + "/busy.scn";
    std::ofstream(script) << "frames 5\nhold up\nseconds 2\nhold left\nseconds 1\nrelease left\n"
                             "release up\nhold down\nseconds 1\nrelease down\ntap 640 360\n"
                             "tap 1200 650\nkey space\nseconds 1\nkey escape\nseconds 1\n";
    const std::vector<std::string>& scenes = scenes::sceneNames();
    std::vector<pid_t> pids;
    for (size_t i = 0; i < scenes.size(); ++i) {
        const std::string n = std::to_string(i);
        pids.push_back(startGame(
            {"--headless", "--quiet", "--scene", scenes[i], "--script", script, "--record",
             dir.str() + "/" + n + ".scn", "--save-dir", dir.str() + "/save" + n},
            dir.str() + "/" + n + ".rec.out"));
    }
    for (size_t i = 0; i < scenes.size(); ++i) {
        EXPECT_EQ(waitFor(pids[i]), 0) << scenes[i];
    }
    pids.clear();
    for (size_t i = 0; i < scenes.size(); ++i) {
        const std::string n = std::to_string(i);
        pids.push_back(startGame({"--replay", dir.str() + "/" + n + ".scn", "--quiet"},
                                 dir.str() + "/" + n + ".out"));
    }
    for (size_t i = 0; i < scenes.size(); ++i) {
        SCOPED_TRACE(scenes[i]);
        const int status = waitFor(pids[i]);
        const std::string out = readFile(dir.str() + "/" + std::to_string(i) + ".out");
        EXPECT_EQ(status, 0) << out;
        EXPECT_NE(lineStarting(out, "replay: ").find("the same game as recorded"),
                  std::string::npos)
            << out;
    }
}

}  // namespace
