// The farm level scene "GP1": building it, and one frame of logic and physics on the
// heaviest layout while the civilians walk, beside an engine frame of an empty scene.

#include <benchmark/benchmark.h>

#include "Baseline.h"
#include "app/Game.h"
#include "platform/core/GameObject.h"
#include "platform/engine/Engine.h"
#include "state/SharedState.h"

using namespace fg;

namespace {

constexpr float kFrame = 1.0f / 60;

GameOptions farmOptions() {
    GameOptions o;
    o.quiet = true;
    o.startScene = "GP1";
    return o;
}

/// Loading "GP1" again from inside it: the frame that builds the scene, wakes its objects
/// and runs its first update.
void BM_FarmLevelBuild(benchmark::State& state) {
    fg::bench::against(state, "BM_EmptySceneFrame");
    Game game(farmOptions());
    GuiManagersShared::lvlNumber = 14;
    Engine& e = game.engine();
    for (int i = 0; i < 3; ++i) {
        game.runFrame(kFrame);
    }
    const int index = e.sceneIndex("GP1");
    for (auto _ : state) {
        e.loadScene(index);
        game.runFrame(kFrame);
        benchmark::DoNotOptimize(e.activeScene().objectCount());
    }
    state.counters["objects"] = static_cast<double>(e.activeScene().objectCount());
}
BENCHMARK(BM_FarmLevelBuild)->Unit(benchmark::kMillisecond);

/// One frame of level 14 (the longest road of the last region) with the vehicle parked in
/// its yard and the civilians walking to it.
void BM_FarmLevelFrame(benchmark::State& state) {
    fg::bench::against(state, "BM_EmptySceneFrame");
    Game game(farmOptions());
    GuiManagersShared::lvlNumber = 14;
    Engine& e = game.engine();
    for (int i = 0; i < 3; ++i) {
        game.runFrame(kFrame);
    }
    GameObject* tractor = e.find("TractorRig/Tractor");
    GameObject* zone = e.find("Environments/Layout14/ParkingZone");
    tractor->teleportTo(zone->transform().position(), zone->transform().rotation());
    for (int i = 0; i < 60; ++i) {  // the civilians set off 0.9 s after the vehicle parks
        game.runFrame(kFrame);
    }
    for (auto _ : state) {
        game.runFrame(kFrame);
    }
}
// 180 frames: the civilians are still on their way for all of them.
BENCHMARK(BM_FarmLevelFrame)->Iterations(180)->Repetitions(5)->Unit(benchmark::kMicrosecond);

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
