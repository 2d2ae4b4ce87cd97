#include "app/WindowApp.h"

#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "app/WebPage.h"
#endif

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <ostream>
#include <sstream>

#ifdef FG_DEV_OVERLAY
#include "app/DevOverlay.h"
#endif
#include "app/FramePacer.h"
#include "app/GamePads.h"
#include "app/Launcher.h"
#include "app/QualitySetting.h"
#include "app/Recorder.h"
#include "app/ScenarioRunner.h"
#include "app/Script.h"
#include "app/SimulatedAds.h"
#include "app/SoundOutput.h"
#include "app/WindowInput.h"
#include "app/WindowPlacement.h"
#include "app/WindowPlay.h"
#include "platform/audio/Audio.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Input.h"
#include "platform/ui/Ui.h"
#include "render/OffscreenRenderer.h"
#include "render/Renderer.h"
#include "state/GameSettings.h"

namespace fg {

namespace {

constexpr float kScreenshotDt = 1.0f / 60.0f;

const char* kNoDisplay =
    "farmgame: there is no display to open a window on. Without one, play a scenario with "
    "--headless --script FILE, or take a picture with --screenshot FILE.png (see --help)";

#ifndef __EMSCRIPTEN__
bool haveDisplay() {
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v && *v;
    };
    // Without these SDL would fall back to drawing nowhere (and a Wayland probe would
    // print its own complaint first).
    return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("SDL_VIDEODRIVER");
}
#endif

/// Everything a window session owns; torn down in reverse.
class Window {
public:
    ~Window() {
#ifdef FG_DEV_OVERLAY
        overlay.shutdown();
#endif
        if (context) {
            SDL_GL_MakeCurrent(window, context);
            renderer.shutdown();
            SDL_GL_DeleteContext(context);
        }
        if (window) {
            SDL_DestroyWindow(window);
        }
        if (sdl) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        }
    }

    bool sdl = false;
    SDL_Window* window = nullptr;
    /// The settings file that keeps the window (empty: nothing is kept), the placement it
    /// kept and the one the window opened with.
    std::string settingsFile;
    WindowPlacement kept;
    WindowPlacement placement;
    SDL_GLContext context = nullptr;
    Renderer renderer;
#ifdef FG_DEV_OVERLAY
    DevOverlay overlay;
#endif
};

#ifdef __EMSCRIPTEN__
const char* kGlName = "WebGL2 (OpenGL ES 3.0)";
#else
const char* kGlName = "OpenGL 3.3 (core profile)";
#endif

SDL_Window* createWindow(bool multisample, const WindowPlacement& placement) {
#ifdef __EMSCRIPTEN__
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
#endif
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, multisample ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, multisample ? 4 : 0);
    return openPlacedWindow("Farm Tractor", placement, SDL_WINDOW_OPENGL);
}

#ifndef __EMSCRIPTEN__
/// The window as the settings file of the save folder keeps it. Its problems are told by
/// the game when it reads the same file.
WindowPlacement keptPlacement(const std::string& settingsFile) {
    Settings kept;
    declareGameSettings(kept);
    if (!settingsFile.empty()) {
        Log quiet;
        quiet.setQuiet(true);
        kept.load(settingsFile, quiet);
    }
    return placementFromSettings(kept);
}
#endif

#ifndef __EMSCRIPTEN__
/// Whether the current context draws on the CPU (Mesa's llvmpipe or softpipe).
bool softwareRenderer() {
    using GetString = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    return getString && gl::drawsOnCpu(reinterpret_cast<const char*>(getString(GL_RENDERER)));
}
#endif

}  // namespace

std::string keyNameForSdl(int sdlKeycode) {
    const auto k = static_cast<SDL_Keycode>(sdlKeycode);
    if ((k >= SDLK_a && k <= SDLK_z) || (k >= SDLK_0 && k <= SDLK_9)) {
        return std::string(1, static_cast<char>(k));
    }
    if (k >= SDLK_F1 && k <= SDLK_F12) {
        return "f" + std::to_string(k - SDLK_F1 + 1);
    }
    switch (k) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:  // a phone's back key
            return "escape";
        case SDLK_LEFT:
            return "left";
        case SDLK_RIGHT:
            return "right";
        case SDLK_UP:
            return "up";
        case SDLK_DOWN:
            return "down";
        case SDLK_SPACE:
            return "space";
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return "return";
        case SDLK_TAB:
            return "tab";
        case SDLK_BACKSPACE:
            return "backspace";
        case SDLK_DELETE:
            return "delete";
        case SDLK_INSERT:
            return "insert";
        case SDLK_HOME:
            return "home";
        case SDLK_END:
            return "end";
        case SDLK_PAGEUP:
            return "pageup";
        case SDLK_PAGEDOWN:
            return "pagedown";
        case SDLK_LSHIFT:
        case SDLK_RSHIFT:
            return "shift";
        case SDLK_LCTRL:
        case SDLK_RCTRL:
            return "ctrl";
        case SDLK_LALT:
        case SDLK_RALT:
            return "alt";
        default:
            return {};
    }
}

const char* noDisplayMessage() {
    return kNoDisplay;
}

namespace {

/// A window run of the game: opened once, then one frame() per frame until it ends. The
/// desktop calls frame() in a loop and rests between frames; the browser calls it once per
/// animation frame.
class WindowSession {
public:
    WindowSession(std::unique_ptr<Window> window, const GameOptions& options, int frames,
                  std::ostream& err)
        : w_(std::move(window)),
          keeper_(w_->window, w_->placement),
          play_(w_->window, options, {}, [this](Game& game) { attach(game); }),
          framesLeft_(frames) {
        Engine& engine = game().engine();
        if (!(w_->kept == w_->placement)) {
            engine.log().info("window: " + describe(w_->kept) +
                              " does not fit the displays now; opening " + describe(w_->placement));
        }
        int ww = 0, wh = 0;
        SDL_GetWindowSize(w_->window, &ww, &wh);
        engine.log().info("window: " + describe(w_->placement) + "; " + std::to_string(ww) + " x " +
                          std::to_string(wh) + " on the desktop");
        play_.setKeeper(&keeper_);
        if (std::string whyNot; !play_.openPads(&whyNot)) {
            err << "farmgame: no game pads (" << whyNot << "); keys and the mouse still play\n";
        }
#ifdef FG_DEV_OVERLAY
        play_.setOverlay(&w_->overlay);
        w_->overlay.setPlay(&play_);
#endif
        if (std::string whyNot; !sound_.open(&whyNot)) {
            err << "farmgame: no sound device (" << whyNot << "); playing silent\n";
        }
        last_ = SDL_GetPerformanceCounter();
    }
    WindowSession(const WindowSession&) = delete;
    WindowSession& operator=(const WindowSession&) = delete;

    Game& game() {
        return play_.game();
    }
    WindowPlay& play() {
        return play_;
    }

    /// Takes the events that came, plays one frame and queues its sound; false once the
    /// window is closed, the game quits or the frames asked for are played (nothing more
    /// is played then).
    bool frame() {
        if (!play_.running() || framesLeft_ == 0) {
            return false;
        }
        if (framesLeft_ > 0) {
            --framesLeft_;
        }
        Uint64 now = SDL_GetPerformanceCounter();
        float dt = static_cast<float>(static_cast<double>(now - last_) / freq());
        last_ = now;
#ifdef FG_DEV_OVERLAY
        w_->overlay.addFrameTime(dt);
#endif
        play_.frame(dt);
        sound_.pump(game().engine().audio(), dt);
        return play_.running() && framesLeft_ != 0;
    }

    /// Ends the run: the window is kept as it is left, a recording gets its last hash, the
    /// last changes are committed.
    void finish() {
        Engine& engine = game().engine();
        if (!w_->settingsFile.empty()) {
            keeper_.save(engine.settings(), w_->settingsFile, engine.log());
        }
        play_.finish();
    }

    static double freq() {
        return static_cast<double>(SDL_GetPerformanceFrequency());
    }

private:
    /// Draws each frame of `game` into the window.
    void attach(Game& game) {
        Engine& engine = game.engine();
        w_->renderer.setUi(&engine.ui(), &engine.input());
        float scale = renderScaleOf(engine.settings());
#ifdef __EMSCRIPTEN__
        // The browser hides which renderer draws WebGL; the page finds out on its own.
        if (scale == Renderer::kAutoRenderScale && webSoftwareGpu()) {
            scale = Renderer::kSoftwareRenderScale;
        }
#endif
        w_->renderer.setRenderScale(scale);
        engine.drawHook = [this, &engine] {
            w_->renderer.setAdOverlay(&play_.ads());
            followQualitySetting(w_->renderer, engine.settings());
            int dw = 0, dh = 0;
            SDL_GL_GetDrawableSize(w_->window, &dw, &dh);
            w_->renderer.render(engine, dw, dh, 0);
#ifdef FG_DEV_OVERLAY
            w_->overlay.draw(engine);
#endif
            SDL_GL_SwapWindow(w_->window);
        };
    }

    std::unique_ptr<Window> w_;
    WindowKeeper keeper_;
    WindowPlay play_;
    SoundOutput sound_;
    int framesLeft_;
    Uint64 last_ = 0;
};

/// Opens the window with its OpenGL context (OpenGL ES 3.0, which is WebGL2, in the
/// browser) and the renderer; false with a line on `err` when it cannot. On the desktop it
/// opens as `w.settingsFile` keeps it, where that still fits the displays, or as `wanted`
/// says when given.
bool openWindow(Window& w, std::ostream& err, const WindowPlacement* wanted = nullptr) {
#ifndef __EMSCRIPTEN__
    if (!haveDisplay()) {
        err << kNoDisplay << "\n";
        return false;
    }
#endif
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        err << kNoDisplay << " (" << SDL_GetError() << ")\n";
        return false;
    }
    w.sdl = true;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::string(driver) == "offscreen" || std::string(driver) == "dummy") {
        err << kNoDisplay << "\n";
        return false;
    }
#ifdef __EMSCRIPTEN__
    // Multisampled edges cost a software renderer two thirds of its frame rate. The page
    // sizes the canvas: nothing of the window is kept.
    (void)wanted;
    w.settingsFile.clear();
    w.window = createWindow(!webSoftwareGpu(), w.placement);
#else
    w.kept = wanted ? *wanted : keptPlacement(w.settingsFile);
    w.placement = fitPlacement(w.kept, sdlDisplays());
    w.window = createWindow(true, w.placement);
    if (!w.window) {
        w.window = createWindow(false, w.placement);  // no multisampling on this display
    }
#endif
    if (!w.window) {
        err << "farmgame: cannot open a window: " << SDL_GetError() << "\n";
        return false;
    }
    w.context = SDL_GL_CreateContext(w.window);
#ifndef __EMSCRIPTEN__
    if (w.context && softwareRenderer()) {
        // Multisampled edges cost a software renderer two thirds of its frame rate: without
        // a GPU the window goes without them.
        SDL_GL_DeleteContext(w.context);
        SDL_DestroyWindow(w.window);
        w.window = createWindow(false, w.placement);
        w.context = w.window ? SDL_GL_CreateContext(w.window) : nullptr;
    }
#endif
    if (!w.context) {
        err << "farmgame: cannot get " << kGlName << ": " << SDL_GetError() << "\n";
        return false;
    }
    SDL_GL_MakeCurrent(w.window, w.context);
    if (SDL_GL_SetSwapInterval(1) != 0) {
        SDL_GL_SetSwapInterval(0);
    }
    std::string why;
    if (!w.renderer.init(&SDL_GL_GetProcAddress, &why)) {
        err << "farmgame: cannot draw: " << why << "\n";
        return false;
    }
    if (!w.renderer.warning().empty()) {
        err << "farmgame: " << w.renderer.warning() << "\n";
    }
#ifdef FG_DEV_OVERLAY
    if (!w.overlay.init(w.window, w.context, &why)) {
        err << "farmgame: " << why << "\n";
    }
#endif
    return true;
}

}  // namespace

int runWindowed(const GameOptions& gameOptions, const WindowOptions& windowOptions,
                std::ostream& err) {
    GameOptions options = gameOptions;
    options.warningsOnly = !windowOptions.verbose && !options.quiet;
    auto window = std::make_unique<Window>();
    if (!options.saveDir.empty()) {
        window->settingsFile = options.saveDir + "/settings.ini";
    }
    if (!openWindow(*window, err)) {
        return 2;
    }
#ifdef __EMSCRIPTEN__
    // The browser plays the frames, one per animation frame: the page never blocks. The
    // session lives as long as the page.
    auto* session = new WindowSession(std::move(window), options, windowOptions.frames, err);
    webAttachGame(&session->game());
    emscripten_set_main_loop_arg(
        [](void* arg) {
            auto* s = static_cast<WindowSession*>(arg);
            const double began = emscripten_get_now();
            bool going = s->frame();
            webAfterFrame(&s->game(), emscripten_get_now() - began);
            if (!going) {
                emscripten_cancel_main_loop();
                webAttachGame(nullptr);
                s->finish();
                webAfterFrame(nullptr, 0);
                webGameEnded();
            }
        },
        session, 0, false);
    return 0;
#else
    // Vertical sync may be refused or not wait at all (a virtual display, a software
    // renderer): the loop rests between frames itself, one refresh of the display apart.
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window->window);
    FramePacer pacer(framePeriodFor(
        display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 ? mode.refresh_rate : 0));
    WindowSession session(std::move(window), options, windowOptions.frames, err);
    if (!windowOptions.record.empty()) {
        std::string why;
        if (!session.play().record(windowOptions.record, &why)) {
            err << "farmgame: cannot write the recording '" << windowOptions.record << "': " << why
                << "\n";
            session.finish();
            return 2;
        }
    }
    while (session.frame()) {
        const double done =
            static_cast<double>(SDL_GetPerformanceCounter()) / WindowSession::freq();
        if (const double rest = pacer.restAfterFrame(done); rest > 0.001) {
            SDL_Delay(static_cast<Uint32>(rest * 1000));
        }
    }
    session.finish();
    return 0;
#endif
}

int runReplayWindowed(const GameOptions& gameOptions, const WindowOptions& windowOptions,
                      const std::string& file, float dt, std::ostream& out, std::ostream& err) {
    GameOptions options = gameOptions;
    options.warningsOnly = !windowOptions.verbose && !options.quiet;
    std::string why;
    std::optional<std::string> text = readScriptFile(file, why);
    if (!text) {
        err << "farmgame: cannot read recording '" << file << "': " << why << "\n";
        return 2;
    }
    Script script;
    if (auto perr = parseScript(*text, script)) {
        err << "farmgame: " << file << ": " << *perr << "\n";
        return 2;
    }
#ifdef __EMSCRIPTEN__
    (void)dt;
    (void)out;
    err << "farmgame: a replay in a window plays on the desktop; under node use --replay "
           "FILE without --window\n";
    return 2;
#else
    // A window of the recorded screen's size, kept nowhere.
    auto window = std::make_unique<Window>();
    WindowPlacement wanted;
    wanted.width = options.screenWidth;
    wanted.height = options.screenHeight;
    if (!openWindow(*window, err, &wanted)) {
        return 2;
    }
    SoundOutput sound;
    if (std::string whyNot; !sound.open(&whyNot)) {
        err << "farmgame: no sound device (" << whyNot << "); playing silent\n";
    }
    ScenarioRunner runner(options, dt, out);
    runner.setReplay(true);
    if (!windowOptions.record.empty()) {
        auto recorder = std::make_unique<Recorder>();
        if (!recorder->open(windowOptions.record, &why)) {
            err << "farmgame: cannot write the recording '" << windowOptions.record << "': " << why
                << "\n";
            return 2;
        }
        runner.record(std::move(recorder));
    }
    std::unique_ptr<SimulatedAds> ads;
    const Engine* adsOf = nullptr;
    const Uint64 began = SDL_GetPerformanceCounter();
    double played = 0;
    // After every frame: the picture, the sound, and a rest that keeps the recorded pace.
    // The window is only watched: its clicks and keys reach nothing.
    runner.setFrameObserver([&](Engine& engine) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT) {
                return false;
            }
        }
        if (adsOf != &engine) {
            ads = std::make_unique<SimulatedAds>(engine);
            adsOf = &engine;
        }
        window->renderer.setUi(&engine.ui(), &engine.input());
        window->renderer.setAdOverlay(ads.get());
        followQualitySetting(window->renderer, engine.settings());
        window->renderer.setRenderScale(renderScaleOf(engine.settings()));
        int dw = 0, dh = 0;
        SDL_GL_GetDrawableSize(window->window, &dw, &dh);
        window->renderer.render(engine, dw, dh, 0);
        SDL_GL_SwapWindow(window->window);
        sound.pump(engine.audio(), engine.time().unscaledDeltaTime);
        played += engine.time().unscaledDeltaTime;
        const double elapsed =
            static_cast<double>(SDL_GetPerformanceCounter() - began) / WindowSession::freq();
        if (played - elapsed > 0.001) {
            SDL_Delay(static_cast<Uint32>((played - elapsed) * 1000));
        }
        return true;
    });
    const int status = runner.run(script);
    window->renderer.setAdOverlay(nullptr);
    return status;
#endif
}

int runScreenshot(const GameOptions& options, const std::string& file, int frames,
                  const std::string& script, std::ostream& out, std::ostream& err) {
    OffscreenRenderer gfx(options.screenWidth, options.screenHeight);
    std::string why;
    bool drawable = gfx.init(&why);
    std::unique_ptr<SimulatedAds> ads;
    if (drawable && !gfx.renderer().warning().empty()) {
        err << "farmgame: " << gfx.renderer().warning() << "\n";
    }
    auto shoot = [&](Engine& engine) {
        if (!drawable) {
            err << "farmgame: cannot make a screenshot: " << why << "\n";
            return false;
        }
        ads = std::make_unique<SimulatedAds>(engine);
        gfx.renderer().setAdOverlay(ads.get());
        followQualitySetting(gfx.renderer(), engine.settings());
        gfx.renderer().setRenderScale(renderScaleOf(engine.settings()));
        if (!gfx.capture(engine, file, &why)) {
            err << "farmgame: cannot make a screenshot: " << why << "\n";
            return false;
        }
        return true;
    };
    int status = 0;
    if (script.empty()) {
        Game game(options);
        for (int i = 0; i < frames && !game.engine().quitRequested(); ++i) {
            game.runFrame(kScreenshotDt);
        }
        status = shoot(game.engine()) ? 0 : 1;
        game.engine().drawHook = nullptr;
        game.shutdown();
        return status;
    }
    std::string whyNot;
    std::optional<std::string> text = readScriptFile(script, whyNot);
    if (!text) {
        err << "farmgame: cannot read script '" << script << "': " << whyNot << "\n";
        return 2;
    }
    Script parsed;
    if (auto perr = parseScript(*text, parsed)) {
        err << "farmgame: " << script << ": " << *perr << "\n";
        return 2;
    }
    ScenarioRunner runner(options, kScreenshotDt, out);
    status = runner.run(parsed);
    if (!shoot(runner.game().engine())) {
        status = status == 0 ? 1 : status;
    }
    runner.game().engine().drawHook = nullptr;
    return status;
}

}  // namespace fg
