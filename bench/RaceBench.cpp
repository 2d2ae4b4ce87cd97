// The bicycle race "GamePlay" headless: one frame of logic and physics while the player
// pedals, both opponents ride their runs and every actor by the road moves, beside an
// engine frame of an empty scene.

#include <benchmark/benchmark.h>

#include "Baseline.h"
#include "app/Game.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Input.h"
#include "state/SharedState.h"

using namespace fg;

namespace {

constexpr float kFrame = 1.0f / 60;

/// Race frames from 5 s after the start (the countdown over, everybody on the move).
void BM_RaceFrame(benchmark::State& state) {
    fg::bench::against(state, "BM_EmptySceneFrame");
    GameOptions o;
    o.quiet = true;
    o.startScene = "GamePlay";
    Game game(o);
    GameMenuShared::Cycle = 1;         // in the new process, before its first frame
    GuiManagersShared::lvlNumber = 2;  // with the landmines out
    game.engine().input().queueKeyDown("up");
    for (int i = 0; i < 5 * 60; ++i) {
        game.runFrame(kFrame);
    }
    for (auto _ : state) {
        game.runFrame(kFrame);
    }
    state.counters["objects"] = static_cast<double>(game.engine().activeScene().objectCount());
}
// 600 frames: ten seconds of the race, the opponents and the player still on the road.
BENCHMARK(BM_RaceFrame)->Iterations(600)->Repetitions(5)->Unit(benchmark::kMicrosecond);

/// The baseline: an engine frame over an empty scene.
void BM_EmptySceneFrame(benchmark::State& state) {
    Engine e;
    e.log().setQuiet(true);
    e.addScene("Empty", [](Scene& s) { s.createObject("nothing"); });
    e.loadScene(0);
    e.runFrame(kFrame);
    for (auto _ : state) {
        e.runFrame(kFrame);
    }
}
BENCHMARK(BM_EmptySceneFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
