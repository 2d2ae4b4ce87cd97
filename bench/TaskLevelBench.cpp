// The task levels: the plough's painting frame on a field texture beside a plain copy of the
// same bytes, and one headless frame of each task scene (logic and physics) with its vehicle
// at work, beside an engine frame of an empty scene.

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Baseline.h"
#include "app/Game.h"
#include "level/GroundPaint.h"
#include "platform/core/GameObject.h"
#include "platform/engine/Engine.h"
#include "platform/graphics/Texture.h"
#include "platform/ui/Input.h"

using namespace fg;

namespace {

std::shared_ptr<Texture2D> soil(int size) {
    return Texture2D::noise(size, size, Color(0.72f, 0.58f, 0.4f, 1), 0.12f, 7);
}

size_t textureBytes(const Texture2D& t) {
    size_t n = 0;
    for (int l = 0; l < t.mipmapCount(); ++l) {
        n += static_cast<size_t>(t.mipWidth(l)) * static_cast<size_t>(t.mipHeight(l)) * 4;
    }
    return n;
}

/// One frame of a plough share's painting: the darkening pass over `range(1)` mip levels,
/// the texel under the share, the texture applied with its mip levels rebuilt. The texture
/// is refreshed every 8 frames (outside the timing) so the pass keeps real work to do.
void BM_PaintFrame(benchmark::State& state) {
    fg::bench::against(state, "BM_CopyTextureBytes");
    const int size = static_cast<int>(state.range(0));
    const int mips = static_cast<int>(state.range(1));
    auto fresh = soil(size);
    // The soil paints itself when first read; copies then carry its pixels, so the timing
    // holds the painting frame and not the soil's making.
    benchmark::DoNotOptimize(fresh->data(0));
    Texture2D t(*fresh);
    int frame = 0;
    for (auto _ : state) {
        if (++frame % 8 == 0) {
            state.PauseTiming();
            t = *fresh;
            state.ResumeTiming();
        }
        const float v = static_cast<float>(frame % 97) / 97.0f;
        paint::paintFrame(t, {0.5f, v}, mips);
        benchmark::DoNotOptimize(t.data(0));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(textureBytes(t)));
}
BENCHMARK(BM_PaintFrame)
    ->ArgNames({"size", "mips"})
    ->Args({256, 3})
    ->Args({256, 0})
    ->Args({1024, 3})
    ->Args({1024, 0})
    ->Unit(benchmark::kMicrosecond);

/// The baseline: a plain copy of the same bytes, every mip level of the texture.
void BM_CopyTextureBytes(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    auto t = soil(size);
    benchmark::DoNotOptimize(t->data(0));
    std::vector<uint8_t> dst(textureBytes(*t));
    for (auto _ : state) {
        size_t at = 0;
        for (int l = 0; l < t->mipmapCount(); ++l) {
            const size_t n = static_cast<size_t>(t->mipWidth(l)) * t->mipHeight(l) * 4;
            std::memcpy(dst.data() + at, t->data(l), n);
            at += n;
        }
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(dst.size()));
}
BENCHMARK(BM_CopyTextureBytes)->ArgName("size")->Arg(256)->Arg(1024)->Unit(benchmark::kMicrosecond);

const char* const kTaskScenes[] = {"Start Up", "Level 1", "Spray", "Level 2",
                                   "Level 3",  "Harvest", "Trolly"};

/// One frame of a task scene with the accelerator held, a second into the work.
void BM_TaskSceneFrame(benchmark::State& state) {
    const std::string scene = kTaskScenes[state.range(0)];
    fg::bench::against(state, "BM_EmptySceneFrame", scene);
    GameOptions opt;
    opt.quiet = true;
    opt.startScene = scene;
    Game game(opt);
    for (int i = 0; i < 4; ++i) {
        game.runFrame(1.0f / 60);
    }
    game.engine().input().queueKeyDown("up");
    for (int i = 0; i < 60; ++i) {
        game.runFrame(1.0f / 60);
    }
    for (auto _ : state) {
        game.runFrame(1.0f / 60);
    }
}
// 120 frames: the vehicle is still at work in the field for all of them.
BENCHMARK(BM_TaskSceneFrame)
    ->DenseRange(0, 6)
    ->Iterations(120)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

/// The baseline: an engine frame over an empty scene.
void BM_EmptySceneFrame(benchmark::State& state) {
    Engine e;
    e.log().setQuiet(true);
    e.addScene("Empty", [](Scene& s) { s.createObject("nothing"); });
    e.loadScene(0);
    e.runFrame(1.0f / 60);
    for (auto _ : state) {
        e.runFrame(1.0f / 60);
    }
}
BENCHMARK(BM_EmptySceneFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
