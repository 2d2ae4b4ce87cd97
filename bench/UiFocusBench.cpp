// What the keyboard focus costs. A drawn frame: settling the focus (finding what a tap could
// reach, keeping or choosing the focus) beside the layout pass the UI drawing makes anyway,
// on the busiest screen of the game, the level grid with its 200 buttons and locks. A
// driving frame: the gas held by its key (the focus then asks whether the pedal could be
// reached) beside the same frame with a finger on the pedal, in the farm and a task level.

#include <benchmark/benchmark.h>

#include <string>

#include "Baseline.h"
#include "app/Game.h"
#include "platform/core/GameObject.h"
#include "platform/engine/Engine.h"
#include "platform/store/Store.h"
#include "platform/ui/Input.h"
#include "platform/ui/Ui.h"
#include "platform/ui/UiFocus.h"
#include "services/ProcessServices.h"
#include "state/SharedState.h"

using namespace fg;

namespace {

/// The main menu on its level grid, with no ad over it.
class LevelGrid {
public:
    LevelGrid() : game_(options()) {
        game_.engine().store().setInt("newpp", 1);
        game_.services().ads().setFill(false);
        for (int i = 0; i < 10; ++i) {
            game_.runFrame(1.0f / 60);
        }
        Engine& e = game_.engine();
        e.find("Canvas/MainPanel")->setActive(false);
        e.find("Canvas/LevelPanel", true)->setActive(true);
        game_.runFrame(1.0f / 60);
    }
    UiSystem& ui() { return game_.engine().ui(); }

private:
    static GameOptions options() {
        GameOptions o;
        o.quiet = true;
        o.startScene = "MainMenu";
        return o;
    }
    Game game_;
};

LevelGrid& grid() {
    static LevelGrid g;
    return g;
}

/// Baseline: the layout of every element, as the UI drawing makes it each frame.
void BM_UiLayoutPass(benchmark::State& state) {
    UiSystem& ui = grid().ui();
    size_t n = 0;
    for (auto _ : state) {
        n = ui.elements().size();
        benchmark::DoNotOptimize(n);
    }
    state.counters["elements"] = static_cast<double>(n);
}

/// The focus read on its own (the automation's look at it): it lays the UI out itself.
void BM_FocusView(benchmark::State& state) {
    fg::bench::against(state, "BM_UiLayoutPass");
    UiSystem& ui = grid().ui();
    for (auto _ : state) {
        UiFocus::View v = ui.focus().peek();
        benchmark::DoNotOptimize(v);
    }
}

/// What the drawing of the UI reads in a frame: the layout of every element, and the focus
/// ring's place worked out on that same layout.
void BM_DrawnLayoutAndFocus(benchmark::State& state) {
    UiSystem& ui = grid().ui();
    for (auto _ : state) {
        const UiSystem::LayoutHold hold(ui);
        benchmark::DoNotOptimize(ui.laidOut().size());
        UiFocus::View v = ui.focus().peek();
        benchmark::DoNotOptimize(v);
    }
}

BENCHMARK(BM_UiLayoutPass)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FocusView)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawnLayoutAndFocus)->Unit(benchmark::kMicrosecond);

// --- what a held key costs a frame ---------------------------------------------------------

/// How the gas pedal is held down in a driving frame.
enum class Gas { Finger, Key };

/// Holds the gas pedal down as a finger on it, or as its desktop key.
void pressGas(Game& game, Gas gas) {
    Input& in = game.engine().input();
    if (gas == Gas::Key) {
        in.queueKeyDown("up");
        return;
    }
    GameObject* pedal = in.keyOwner("up");  // the pedal the key would press
    if (!pedal) {
        return;
    }
    const Vec2 c = game.engine().ui().screenRect(*pedal).center();
    in.queuePointerDown(c.x, c.y, in.freePointerId());
}

/// Times 120 frames of driving on, after the pedal has been down for a second; reports how
/// far the vehicle went, the same whichever way the pedal is held.
void timeDriving(benchmark::State& state, Game& game, Gas gas, const char* vehicle) {
    pressGas(game, gas);
    for (int i = 0; i < 60; ++i) {
        game.runFrame(1.0f / 60);
    }
    GameObject* v = game.engine().find(vehicle);
    const Vec3 from = v ? v->transform().position() : Vec3{};
    for (auto _ : state) {
        game.runFrame(1.0f / 60);
    }
    const Vec3 to = v ? v->transform().position() : Vec3{};
    state.counters["metres"] = (to - from).length();
    state.SetLabel(gas == Gas::Key ? "key" : "finger");
}

/// The farm level on the flat lowland of level 2, the tractor driving east under its gas.
void BM_FarmLevelDrive(benchmark::State& state) {
    GameOptions opt;
    opt.quiet = true;
    opt.startScene = "GP1";
    Game game(opt);
    GuiManagersShared::lvlNumber = 2;
    for (int i = 0; i < 2; ++i) {
        game.runFrame(1.0f / 60);
    }
    game.engine().find("TractorRig/Tractor")->teleportTo({-250, 0.3f, -150}, Quat::euler(0, 90, 0));
    for (int i = 0; i < 60; ++i) {
        game.runFrame(1.0f / 60);
    }
    timeDriving(state, game, static_cast<Gas>(state.range(0)), "TractorRig/Tractor");
}

/// The ploughing task, the tractor at work in the field under its gas.
void BM_TaskLevelDrive(benchmark::State& state) {
    GameOptions opt;
    opt.quiet = true;
    opt.startScene = "Level 2";
    Game game(opt);
    for (int i = 0; i < 4; ++i) {
        game.runFrame(1.0f / 60);
    }
    timeDriving(state, game, static_cast<Gas>(state.range(0)), "TractorRig/Tractor");
}

// 0: a finger holds the gas, 1: its key does. 120 frames: the vehicle drives on for all.
BENCHMARK(BM_FarmLevelDrive)
    ->ArgName("key")
    ->DenseRange(0, 1)
    ->Iterations(120)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TaskLevelDrive)
    ->ArgName("key")
    ->DenseRange(0, 1)
    ->Iterations(120)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
