// One lateral solution of a plane pile (100 increments, soft clay) beside a
// floor kernel over the same data: a plain forward elimination and back
// substitution of the 107 node positions plus the same p-y evaluation, as
// many times as the solution made solves. Prints the time per p-y iteration
// of both and their ratio (goal: at most 1.5), and the heap allocations made
// inside the timed loops (goal: none).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "bench_support.h"
#include "foundation/node2d.h"
#include "lateral/llpplane.h"
#include "lateral/llpsol2d.h"
#include "model/analysis.h"
#include "model/envelope.h"
#include "model/input.h"
#include "model/pystate.h"
#include "model/reset.h"
#include "model/soil.h"
#include "model/working.h"
#include "softclay_support.h"
#include "soil/pyeval.h"

namespace {

using namespace korva;
using bench::allocations;

constexpr int kInc = 100;

// Pile of 24 in diameter, 100 ft long, fixed head, in soft clay (c 3 to 10
// psi, effective unit weight 0.02 pci, E50 0.02).
void softClayPile() {
  resetRunState();
  IANTYP = 2;
  IUNITS = 1;
  EPS6 = 1.0E-6;
  EPS14 = 1.0E-14;
  NPILES = 1;
  IPROP(1) = 1;
  NINC(1) = kInc;
  PLENG(1) = 1200.0;
  NSECT(1) = 1;
  PSECT.FROM(1, 1) = 0.0;
  PSECT.TO(1, 1) = 1200.0;
  PSECT.DIAT(1, 1) = PSECT.DIAB(1, 1) = 24.0;
  PSECT.EIZT(1, 1) = PSECT.EIZB(1, 1) = 1.0E11;
  PSECT.IZT(1, 1) = PSECT.IZB(1, 1) = 1.0E11 / 29.0E6;
  PSECT.AREAT(1, 1) = PSECT.AREAB(1, 1) = 50.0;
  CONNECTY(1) = 2;
  NOPILE(1) = FACTAX(1) = PFAC(1) = YFAC(1) = 1.0;
  ILSCRV(1) = -1;
  bench::softClayLayer(2000.0);
  KPASS = 0;
  setNodeIncrements();
  int st = 0;
  NODE2D(1, st);
}

double solverPerIter = 0.0, floorPerIter = 0.0;
int solvesPerCall = 0;

void BM_LLPSOL2D(benchmark::State& state) {
  softClayPile();
  NodeArray ux{}, px{};
  const Mat3 T{{{1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}, {0.0, 0.0, 1.0}}};
  const Vec3 uh{0.0, 1.0, 0.0};
  long solves = 0;
  double v = 0.0, m = 0.0;
  int st = 0;
  const long a0 = allocations;
  const auto t0 = std::chrono::steady_clock::now();
  for (auto _ : state) {
    LLPSOL2D(1, 1.0, 0.0, 0.0, v, m, st, uh, T, ux, px);
    solves += llpSolves(1);
    benchmark::DoNotOptimize(v);
  }
  const double dt = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  const long inLoop = allocations - a0;
  solvesPerCall = llpSolves(1);
  solverPerIter = dt / static_cast<double>(solves);
  state.counters["solves"] = llpSolves(1);
  state.counters["ns_per_pyiter"] = 1.0E9 * solverPerIter;
  state.counters["allocs_per_call"] =
      static_cast<double>(inLoop) / static_cast<double>(state.iterations());
}

// The floor: the same five-term rows eliminated and back-substituted, and
// the same p-y evaluation, nothing else.
void BM_Floor(benchmark::State& state) {
  softClayPile();
  // The p-y curves are evaluated at the deflections of the solver's closed
  // solution, so both kernels ask the soil models the same questions.
  NodeArray yref{}, ux{}, px{};
  {
    const Mat3 T{{{1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}, {0.0, 0.0, 1.0}}};
    double v = 0.0, m = 0.0;
    int st = 0;
    KPASS = 1;
    NENVCAS = 1;
    LLPSOL2D(1, 1.0, 0.0, 0.0, v, m, st, {0.0, 1.0, 0.0}, T, ux, px);
    KPASS = 0;
    for (int q = 4; q <= kInc + 4; ++q) yref[q] = PNVAL(1, q, 2);
  }
  NodeArray y{}, es{}, r{}, a{}, b{}, c{}, smy{}, smz{}, fsm{}, p{};
  const double h = HINC(1), h4 = h * h * h * h;
  for (int i = 1; i <= MXNODE; ++i) r[i] = 1.0E11;
  const int reps = solvesPerCall > 0 ? solvesPerCall : 10;
  long solves = 0;
  int st = 0;
  const long a0 = allocations;
  const auto t0 = std::chrono::steady_clock::now();
  for (auto _ : state) {
    // Head rows as the solver's fixed head: y(4) = 1, y(3) = y(5).
    y.fill(0.0);
    a[4] = 1.0;
    c[3] = 1.0;
    for (int it = 0; it < reps; ++it) {
      for (int m = 5; m <= kInc + 4; ++m) {
        const double A = r[m - 1], B = -2.0 * r[m - 1] - 2.0 * r[m];
        const double C = r[m - 1] + 4.0 * r[m] + r[m + 1] + es[m] * h4;
        const double D = -2.0 * r[m] - 2.0 * r[m + 1], E = r[m + 1];
        const double G = A * b[m - 2] + B;
        const double x = -1.0 / (C + G * b[m - 1] + A * c[m - 2]);
        c[m] = E * x;
        b[m] = (D + G * c[m - 1]) * x;
        a[m] = (A * a[m - 2] + G * a[m - 1]) * x;
      }
      for (int q = kInc + 4; q >= 1; --q) y[q] = a[q] + b[q] * y[q + 1] + c[q] * y[q + 2];
      PYEVAL(1, st, 1, 1, yref, es, smy, smz, fsm, p);
      ++solves;
    }
    benchmark::DoNotOptimize(y);
  }
  const double dt = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  const long inLoop = allocations - a0;
  floorPerIter = dt / static_cast<double>(solves);
  state.counters["ns_per_pyiter"] = 1.0E9 * floorPerIter;
  state.counters["allocs_per_call"] =
      static_cast<double>(inLoop) / static_cast<double>(state.iterations());
}

BENCHMARK(BM_LLPSOL2D);
BENCHMARK(BM_Floor);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  if (solverPerIter > 0.0 && floorPerIter > 0.0)
    std::printf("LLPSOL2D per p-y iteration / floor kernel per iteration: %.3f (goal <= 1.5)\n",
                solverPerIter / floorPerIter);
  benchmark::Shutdown();
  return 0;
}
