#pragma once
// Names the benchmark of the same program that a figure is read against: scripts/bench.sh
// prints each figure beside that baseline's, from the same run, with their ratio, so a noisy
// machine shifts both alike.

#include <benchmark/benchmark.h>

#include <string>

namespace fg::bench {

/// `what` names the case in the label too (a task scene's name), before the baseline.
inline void against(benchmark::State& state, const char* baseline, const std::string& what = {}) {
    state.SetLabel((what.empty() ? std::string() : what + " ") + "vs " + baseline);
}

}  // namespace fg::bench
