// PYEVAL over one pile of 100 increments (101 nodes) in a single layer of
// each clay and sand model, analysis mode, static loading, deflections
// decreasing from the head. Reports the time per node ("per_node") and the
// heap allocations made inside the timed loop ("allocs", goal: 0).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>

#include "pyeval_support.h"
#include "soil/pyfixture.h"

namespace {

using namespace korva;

void setUpModel(int code) {
  const double phi = 35.0 * 3.141592653589793 / 180.0;
  pyfix::Side s{.gam = 0.04, .c = 15.0, .phi = phi, .k = 500.0, .e50 = 0.005, .rqd = 0.5};
  // Head 24 in above the ground, so that the first node is skipped as in a
  // typical pile; two layers so that the second uses its equivalent depth.
  pyfix::setUp(1, -24.0, 24.0, 24.0, 1200.0, 100,
               {pyfix::layer(code, 0.0, 300.0, s), pyfix::layer(code, 300.0, 2000.0, s)});
}

void BM_PYEVAL(benchmark::State& state) {
  setUpModel(static_cast<int>(state.range(0)));
  bench::timePyeval(state);
}

// Soft clay, stiff clay with free water, without, sand, API sand, stiff clay
// with initial k, soft clay with J.
BENCHMARK(BM_PYEVAL)->ArgName("code")->Arg(1)->Arg(2)->Arg(3)->Arg(4)->Arg(8)->Arg(10)->Arg(13);

}  // namespace

BENCHMARK_MAIN();
