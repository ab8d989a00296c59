// The timed loop of the PYEVAL benchmarks, over pile 1 of 100 increments (101
// nodes) as the benchmark set it up, analysis mode, static loading,
// deflections decreasing from the head. Reports the time per node
// ("per_node") and the heap allocations made inside the timed loop
// ("allocs", goal: 0).
#pragma once

#include <benchmark/benchmark.h>

#include <cmath>

#include "bench_support.h"
#include "soil/pyfixture.h"

namespace korva::bench {

inline void timePyeval(benchmark::State& state) {
  pyfix::Nodes n;
  for (int k = 1; k <= 101; ++k) n.y(k) = 2.0 * std::exp(-0.05 * (k - 1));
  n.eval();  // equivalent depths computed once, as in the first iteration
  const long before = allocations.load();
  for (auto _ : state) {
    int istat = 0;
    PYEVAL(1, istat, 1, 1, n.Y, n.ES, n.SMY, n.SMZ, n.FSM, n.P);
    benchmark::DoNotOptimize(n.P.data());
    benchmark::DoNotOptimize(istat);
  }
  state.counters["allocs"] = static_cast<double>(allocations.load() - before);
  state.counters["per_node"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * 101,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace korva::bench
