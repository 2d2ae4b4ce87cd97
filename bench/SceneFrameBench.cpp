// Rendered frames of every scene of the game at 1280 x 720, drawn offscreen on whatever
// OpenGL the machine has (Mesa's software renderer without a GPU; scripts/bench.sh pins it
// to 2 cores): one frame of logic and physics plus the drawing, finished on the device, as
// the window runs it. Each scene reports its median and worst frame over 120 frames, the
// processor time of a frame summed over all threads (median), its draw calls and triangles
// (median per frame) and the bytes sent to the device (mean per frame, and of those the
// textures'). The baseline is a frame of a scene that holds only a camera: the floor of the
// renderer itself. The world is drawn at the render scale the game would choose for the
// device; FG_RENDER_SCALE (auto or 0.5 to 1, as in settings.ini) sets another, to compare.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Baseline.h"
#include "app/Game.h"
#include "app/QualitySetting.h"
#include "app/SimulatedAds.h"
#include "platform/core/GameObject.h"
#include "platform/engine/Engine.h"
#include "platform/graphics/Camera.h"
#include "platform/store/Store.h"
#include "platform/ui/Input.h"
#include "render/Gl.h"
#include "render/OffscreenRenderer.h"
#include "render/Renderer.h"
#include "services/ProcessServices.h"
#include "state/GameSettings.h"
#include "state/SharedState.h"

using namespace fg;

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr float kFrame = 1.0f / 60;

OffscreenRenderer* renderer() {
    static std::unique_ptr<OffscreenRenderer> r;
    static bool tried = false;
    if (!tried) {
        tried = true;
        r = std::make_unique<OffscreenRenderer>(kWidth, kHeight);
        std::string err;
        if (!r->init(&err)) {
            r.reset();
        } else {
            const char* name = reinterpret_cast<const char*>(gl::GetString(GL_RENDERER));
            benchmark::AddCustomContext("gl_renderer", name ? name : "?");
            benchmark::AddCustomContext("msaa_samples", std::to_string(r->samples()));
            if (const char* asked = std::getenv("FG_RENDER_SCALE")) {
                if (std::optional<float> scale = renderScaleValue(asked)) {
                    r->renderer().setRenderScale(*scale);
                } else {
                    std::fprintf(stderr,
                                 "bench: FG_RENDER_SCALE='%s' refused (expected auto or a number "
                                 "from 0.5 to 1); using auto\n",
                                 asked);
                }
            }
            benchmark::AddCustomContext("render_scale",
                                        std::to_string(r->renderer().renderScale()));
        }
    }
    return r.get();
}

/// Processor time of the whole process (the renderer's threads too), in milliseconds.
double processCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double median(std::vector<double> v) {
    if (v.empty()) {
        return 0;
    }
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

/// Draws `frames` frames of `game`, finished on the device, and reports them.
void measure(benchmark::State& state, Engine& engine, const std::function<void()>& step) {
    OffscreenRenderer* gfx = renderer();
    std::string err;
    std::vector<double> ms, cpu, draws, triangles, casters;
    double uploads = 0, textures = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        const double c0 = processCpuMs();
        step();
        gfx->draw(engine, &err);
        gl::Finish();  // the frame is done when the device is done
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                .count());
        cpu.push_back(processCpuMs() - c0);
        const RenderStats& s = gfx->renderer().stats();
        draws.push_back(s.drawCalls);
        triangles.push_back(s.triangles);
        casters.push_back(s.shadowCasters);
        uploads += static_cast<double>(s.uploadBytes);
        textures += static_cast<double>(s.textureBytes);
    }
    if (ms.empty()) {
        return;
    }
    const double n = static_cast<double>(ms.size());
    state.counters["median_ms"] = median(ms);
    state.counters["worst_ms"] = *std::max_element(ms.begin(), ms.end());
    // The work of a frame summed over every thread: on a machine whose cores are shared
    // the wall time grows with the others' load, this much less.
    state.counters["cpu_ms"] = median(cpu);
    state.counters["draw_calls"] = median(draws);
    state.counters["triangles"] = median(triangles);
    state.counters["shadow_casters"] = median(casters);
    state.counters["upload_bytes"] = uploads / n;
    state.counters["texture_bytes"] = textures / n;
}

/// How a scene is played while it is measured.
struct Play {
    explicit Play(const char* s, int lvl = 0, int frames = 30, const char* held = nullptr,
                  std::function<void()> set = {})
        : scene(s), level(lvl), warmUp(frames), key(held), before(std::move(set)) {}
    const char* scene;
    int level;
    /// Frames run before the measurement: the load, the first uploads, an intro.
    int warmUp;
    /// A key held from the start ("up": the gas pedal), or none.
    const char* key;
    /// Shared state a menu would have set before the scene loads.
    std::function<void()> before;
};

void runScene(benchmark::State& state, const Play& play) {
    fg::bench::against(state, "BM_EmptyFrame");
    OffscreenRenderer* gfx = renderer();
    if (!gfx) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    // Each scene at both graphics qualities: low is what a software renderer gets, high what
    // a real device shows.
    applyQuality(gfx->renderer(), state.range(0) != 0 ? RenderQuality::High : RenderQuality::Low);
    GameOptions opt;
    opt.quiet = true;
    opt.startScene = play.scene;
    Game game(opt);
    // Set in the new process, before its first frame.
    GuiManagersShared::lvlNumber = play.level;
    if (play.before) {
        play.before();
    }
    Engine& engine = game.engine();
    engine.store().setInt("newpp", 1);
    SimulatedAds ads(engine);
    gfx->renderer().setAdOverlay(&ads);
    if (play.key) {
        engine.input().queueKeyDown(play.key);
    }
    std::string err;
    for (int i = 0; i < play.warmUp; ++i) {
        game.runFrame(kFrame);
        game.services().ads().closeShowing();  // the interstitials of a scene's start
        gfx->draw(engine, &err);
    }
    gl::Finish();
    measure(state, engine, [&] { game.runFrame(kFrame); });
    gfx->renderer().setAdOverlay(nullptr);
    game.shutdown();
}

/// The baseline: a scene with nothing but a camera clearing the screen.
void BM_EmptyFrame(benchmark::State& state) {
    if (!renderer()) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    Engine engine;
    engine.log().setQuiet(true);
    engine.activeScene().createObject("Camera")->addComponent<Camera>();
    engine.runFrame(kFrame);
    measure(state, engine, [&] { engine.runFrame(kFrame); });
}

void BM_StartupFrame(benchmark::State& state) {
    runScene(state, Play("Splash"));
}
void BM_MainMenuFrame(benchmark::State& state) {
    runScene(state, Play("MainMenu"));
}
/// Level 14, the longest road of the last region, driven with the gas held down.
void BM_FarmLevelFrame(benchmark::State& state) {
    runScene(state, Play("GP1", 14, 30, "up"));
}
void BM_TaskMenuFrame(benchmark::State& state) {
    runScene(state, Play("Main Menu"));
}
/// The first task scene, its tractor driven.
void BM_TaskSceneFrame(benchmark::State& state) {
    runScene(state, Play("Start Up", 1, 30, "up"));
}
void BM_RaceMenuFrame(benchmark::State& state) {
    runScene(state, Play("GameLiveMenu"));
}
/// The race from 5 s after the start, the player pedalling past the opponents.
void BM_RaceFrame(benchmark::State& state) {
    runScene(state, Play("GamePlay", 2, 300, "up", [] { GameMenuShared::Cycle = 1; }));
}
void BM_ShowroomFrame(benchmark::State& state) {
    runScene(state, Play("BusShowroom"));
}
/// The bus level, driven round its ring road.
void BM_BusLevelFrame(benchmark::State& state) {
    runScene(state, Play("BusLevel", 1, 30, "up"));
}

#define FG_SCENE_BENCH(fn) \
    BENCHMARK(fn)->ArgName("high")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(120)
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond)->Iterations(120);
FG_SCENE_BENCH(BM_StartupFrame);
FG_SCENE_BENCH(BM_MainMenuFrame);
FG_SCENE_BENCH(BM_FarmLevelFrame);
FG_SCENE_BENCH(BM_TaskMenuFrame);
FG_SCENE_BENCH(BM_TaskSceneFrame);
FG_SCENE_BENCH(BM_RaceMenuFrame);
FG_SCENE_BENCH(BM_RaceFrame);
FG_SCENE_BENCH(BM_ShowroomFrame);
FG_SCENE_BENCH(BM_BusLevelFrame);

}  // namespace

BENCHMARK_MAIN();
