// The engine's frame over N objects each with one updating component, beside a bare loop of
// virtual calls over N heap objects: the difference is the engine's overhead. Also a scene
// of 10,000 such components of which 9,000 sit on inactive objects, beside the same scene
// with all of them active: inactive objects should cost the frame (nearly) nothing.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "Baseline.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/engine/Engine.h"

using namespace fg;

namespace {

class Spinner : public Component {
    FG_COMPONENT(Spinner)
public:
    float angle = 0;
    void update() override { angle += 1.0f; }
};
FG_REFLECT(Spinner, b) {
    b.field("angle", &Spinner::angle);
}

struct Base {
    virtual ~Base() = default;
    virtual void update() = 0;
};
struct Plain : Base {
    float angle = 0;
    void update() override { angle += 1.0f; }
};

void perComponent(benchmark::State& state, int64_t components) {
    state.counters["ns_per_component"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * static_cast<double>(components),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

/// An engine whose scene holds `objects` objects with a Spinner each; the first `inactive`
/// of them under a parent that is switched off.
void runFrames(benchmark::State& state, int objects, int inactive) {
    Engine engine;
    engine.log().setQuiet(true);
    engine.addScene("Bench", [objects, inactive](Scene& s) {
        GameObject* off = s.createObject("off");
        off->setActive(false);
        for (int i = 0; i < objects; ++i) {
            s.createObject("o", i < inactive ? off : nullptr)->addComponent<Spinner>();
        }
    });
    engine.loadScene(0);
    engine.runFrame(1.0f / 60);
    for (auto _ : state) {
        // A frame time below the fixed step keeps physics steps out of the measurement.
        engine.runFrame(0.001f);
    }
    perComponent(state, objects - inactive);
}

void BM_EngineFrame(benchmark::State& state) {
    fg::bench::against(state, "BM_VirtualLoop");
    runFrames(state, static_cast<int>(state.range(0)), 0);
}
BENCHMARK(BM_EngineFrame)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_VirtualLoop(benchmark::State& state) {
    std::vector<std::unique_ptr<Base>> objects;
    for (int64_t i = 0; i < state.range(0); ++i) {
        objects.push_back(std::make_unique<Plain>());
    }
    for (auto _ : state) {
        for (auto& o : objects) {
            o->update();
        }
        benchmark::ClobberMemory();
    }
    perComponent(state, state.range(0));
}
BENCHMARK(BM_VirtualLoop)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

/// 10,000 components, 9,000 of them on inactive objects: compare with BM_EngineFrame/10000.
void BM_EngineFrameMostlyInactive(benchmark::State& state) {
    fg::bench::against(state, "BM_EngineFrame/10000");
    runFrames(state, 10000, 9000);
}
BENCHMARK(BM_EngineFrameMostlyInactive)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
