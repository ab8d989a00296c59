// PYEVAL over one pile of 100 increments (101 nodes) in the vuggy limestone,
// silt, weak rock, liquefied sand and elastic subgrade models, analysis mode,
// static loading, deflections decreasing from the head. Reports the time per
// node ("per_node") and the heap allocations made inside the timed loop
// ("allocs", goal: 0).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>

#include "pyeval_support.h"
#include "soil/pyfixture.h"

namespace {

using namespace korva;

void setUpModel(int code) {
  const double phi = 30.0 * 3.141592653589793 / 180.0;
  // Rock strength and subgrade stress 500 psi, silt c 2 psi; RQD 50, rock
  // mass modulus 10000 psi, krm 0.0005.
  pyfix::Side s{
      .gam = 0.04, .c = 500.0, .phi = phi, .k = 100.0, .e50 = 0.0005, .rqd = 50.0, .er = 10000.0};
  if (code == 7) s.c = 2.0;
  // Head 24 in above the ground; two layers so that silt's second layer uses
  // its equivalent depth.
  pyfix::setUp(1, -24.0, 24.0, 24.0, 1200.0, 100,
               {pyfix::layer(code, 0.0, 300.0, s), pyfix::layer(code, 300.0, 2000.0, s)});
}

void BM_PYEVAL_ROCK(benchmark::State& state) {
  setUpModel(static_cast<int>(state.range(0)));
  bench::timePyeval(state);
}

BENCHMARK(BM_PYEVAL_ROCK)->ArgName("code")->Arg(6)->Arg(7)->Arg(9)->Arg(11)->Arg(12);

}  // namespace

BENCHMARK_MAIN();
