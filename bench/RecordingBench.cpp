// What writing a run down costs a frame: one frame of the farm level's heaviest layout
// played as it is, the same frame written into a recording (its frame count rewritten in
// the file, and the world hash after every second), and the world hash of that level on
// its own, beside the bare frame.

#include <benchmark/benchmark.h>

#include <memory>

#include "Baseline.h"
#include "app/Game.h"
#include "app/Recorder.h"
#include "platform/engine/Engine.h"
#include "platform/engine/WorldHash.h"
#include "state/SharedState.h"
#include "support/TempDir.h"

using namespace fg;

namespace {

constexpr float kFrame = 1.0f / 60;

/// Level 14 with its vehicle and its road's actors under way.
std::unique_ptr<Game> farmLevel() {
    GameOptions o;
    o.quiet = true;
    o.startScene = "GP1";
    auto game = std::make_unique<Game>(o);
    GuiManagersShared::lvlNumber = 14;
    for (int i = 0; i < 30; ++i) {
        game->runFrame(kFrame);
    }
    return game;
}

/// The baseline: the frame as it is played.
void BM_FarmFrame(benchmark::State& state) {
    auto game = farmLevel();
    for (auto _ : state) {
        game->runFrame(kFrame);
    }
}
BENCHMARK(BM_FarmFrame)->Iterations(600)->Repetitions(5)->Unit(benchmark::kMicrosecond);

/// The same frame while a recording is written.
void BM_FarmFrameRecorded(benchmark::State& state) {
    fg::bench::against(state, "BM_FarmFrame");
    test::TempDir dir("fg-bench-rec");
    auto game = farmLevel();
    Recorder recorder;
    recorder.open(dir.str() + "/run.scn", nullptr);
    recorder.begin(*game, 1798761600);
    Engine& e = game->engine();
    for (auto _ : state) {
        recorder.beforeFrame(kFrame, 1280, 720);
        game->runFrame(kFrame);
        recorder.afterFrame(e);
    }
    recorder.finish(e);
}
BENCHMARK(BM_FarmFrameRecorded)->Iterations(600)->Repetitions(5)->Unit(benchmark::kMicrosecond);

/// The world hash of the level, which a recording takes once a second.
void BM_FarmWorldHash(benchmark::State& state) {
    fg::bench::against(state, "BM_FarmFrame");
    auto game = farmLevel();
    for (auto _ : state) {
        benchmark::DoNotOptimize(worldHash(game->engine()));
    }
}
BENCHMARK(BM_FarmWorldHash)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
