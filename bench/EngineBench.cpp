// One engine frame over 10,000 objects each with one updating component, beside a bare loop
// of virtual calls over 10,000 heap objects: the difference is the engine's overhead.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "Baseline.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/engine/Engine.h"

using namespace fg;

namespace {

constexpr int kObjects = 10000;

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

void BM_EngineFrame10k(benchmark::State& state) {
    fg::bench::against(state, "BM_VirtualLoop10k");
    Engine engine;
    engine.log().setQuiet(true);
    engine.addScene("Bench", [](Scene& s) {
        for (int i = 0; i < kObjects; ++i) {
            s.createObject("o")->addComponent<Spinner>();
        }
    });
    engine.loadScene(0);
    engine.runFrame(1.0f / 60);
    for (auto _ : state) {
        // A frame time below the fixed step keeps physics steps out of the measurement.
        engine.runFrame(0.001f);
    }
    state.counters["ns_per_component"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kObjects,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_EngineFrame10k)->Unit(benchmark::kMicrosecond);

void BM_VirtualLoop10k(benchmark::State& state) {
    std::vector<std::unique_ptr<Base>> objects;
    for (int i = 0; i < kObjects; ++i) {
        objects.push_back(std::make_unique<Plain>());
    }
    for (auto _ : state) {
        for (auto& o : objects) {
            o->update();
        }
        benchmark::ClobberMemory();
    }
    state.counters["ns_per_component"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kObjects,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_VirtualLoop10k)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
