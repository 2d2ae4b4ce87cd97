// Frame time of the game's own scenes at 1280 x 720, drawn offscreen on whatever OpenGL the
// machine has (Mesa's software renderer without a GPU): one frame of logic and physics plus
// the drawing, as the window runs it. Each case reports the median and worst frame over 120
// frames; the empty-scene case is the floor of the renderer itself.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "app/Game.h"
#include "app/SimulatedAds.h"
#include "platform/engine/Engine.h"
#include "platform/graphics/Light.h"
#include "platform/store/Store.h"
#include "render/Gl.h"
#include "render/OffscreenRenderer.h"
#include "render/Renderer.h"
#include "services/ProcessServices.h"
#include "state/SharedState.h"

using namespace fg;

namespace {

OffscreenRenderer* renderer() {
    static std::unique_ptr<OffscreenRenderer> r;
    static bool tried = false;
    if (!tried) {
        tried = true;
        r = std::make_unique<OffscreenRenderer>(1280, 720, 1);
        std::string err;
        if (!r->init(&err)) {
            r.reset();
        }
    }
    return r.get();
}

void runScene(benchmark::State& state, const std::string& scene, int level, RenderQuality quality,
              bool shadows = true) {
    OffscreenRenderer* gfx = renderer();
    if (!gfx) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    gfx->renderer().setQuality(quality);
    GameOptions opt;
    opt.quiet = true;
    opt.startScene = scene;
    Game game(opt);
    GuiManagersShared::lvlNumber = level;  // in the new process, before its first frame
    game.engine().store().setInt("newpp", 1);
    SimulatedAds ads(game.engine());
    gfx->renderer().setAdOverlay(&ads);
    std::string err;
    for (int i = 0; i < 30; ++i) {  // load, first uploads and the banners out of the way
        game.runFrame(1.0f / 60);
        game.services().ads().closeShowing();
        gfx->draw(game.engine(), &err);
    }
    if (!shadows) {
        for (Light* l : Light::activeLights(game.engine())) {
            l->shadows = LightShadows::None;
        }
    }
    gl::Finish();
    std::vector<double> ms;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        game.runFrame(1.0f / 60);
        gfx->draw(game.engine(), &err);
        gl::Finish();
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                .count());
    }
    gfx->renderer().setAdOverlay(nullptr);
    std::sort(ms.begin(), ms.end());
    if (!ms.empty()) {
        state.counters["median_ms"] = ms[ms.size() / 2];
        state.counters["worst_ms"] = ms.back();
    }
    state.counters["draw_calls"] = gfx->renderer().stats().drawCalls;
    state.counters["triangles"] = gfx->renderer().stats().triangles;
    state.counters["shadow_casters"] = gfx->renderer().stats().shadowCasters;
}

// Each scene at both qualities: low is what a software renderer gets, high a GPU.
void BM_StartupFrame(benchmark::State& state) {
    runScene(state, "", 0, RenderQuality::Low);
}
void BM_MainMenuFrameLow(benchmark::State& state) {
    runScene(state, "MainMenu", 0, RenderQuality::Low);
}
void BM_MainMenuFrameHigh(benchmark::State& state) {
    runScene(state, "MainMenu", 0, RenderQuality::High);
}
void BM_FarmLevelFrameLow(benchmark::State& state) {
    runScene(state, "GP1", 14, RenderQuality::Low);
}
void BM_FarmLevelFrameHigh(benchmark::State& state) {
    runScene(state, "GP1", 14, RenderQuality::High);
}
// Beside it, the same level with the sun's shadows off: what the shadows cost.
void BM_FarmLevelFrameLowNoShadows(benchmark::State& state) {
    runScene(state, "GP1", 14, RenderQuality::Low, false);
}

BENCHMARK(BM_StartupFrame)->Unit(benchmark::kMillisecond)->Iterations(120);
BENCHMARK(BM_MainMenuFrameLow)->Unit(benchmark::kMillisecond)->Iterations(120);
BENCHMARK(BM_MainMenuFrameHigh)->Unit(benchmark::kMillisecond)->Iterations(120);
BENCHMARK(BM_FarmLevelFrameLow)->Unit(benchmark::kMillisecond)->Iterations(120);
BENCHMARK(BM_FarmLevelFrameHigh)->Unit(benchmark::kMillisecond)->Iterations(120);
BENCHMARK(BM_FarmLevelFrameLowNoShadows)->Unit(benchmark::kMillisecond)->Iterations(120);

}  // namespace

BENCHMARK_MAIN();
