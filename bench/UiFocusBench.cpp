// What the menus' keyboard focus costs a drawn frame: settling it (finding what a tap could
// reach, keeping or choosing the focus) beside the layout pass the UI drawing makes anyway,
// on the busiest screen of the game, the level grid with its 200 buttons and locks.

#include <benchmark/benchmark.h>

#include <string>

#include "Baseline.h"
#include "app/Game.h"
#include "platform/core/GameObject.h"
#include "platform/engine/Engine.h"
#include "platform/store/Store.h"
#include "platform/ui/Ui.h"
#include "platform/ui/UiFocus.h"
#include "services/ProcessServices.h"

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

/// The focus as the renderer reads it once a drawn frame.
void BM_FocusView(benchmark::State& state) {
    fg::bench::against(state, "BM_UiLayoutPass");
    UiSystem& ui = grid().ui();
    for (auto _ : state) {
        UiFocus::View v = ui.focus().view();
        benchmark::DoNotOptimize(v);
    }
}

BENCHMARK(BM_UiLayoutPass)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FocusView)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
