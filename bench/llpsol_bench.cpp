// One lateral solution of a pile of the three-dimensional analysis (100
// increments, soft clay, head moved in both bending planes) beside a floor
// kernel timed in the same run: a plain forward elimination and back
// substitution of the same node positions in both planes plus the same p-y
// evaluation, as many times as the solution made solves. Counters: the time
// per p-y iteration of the solution (ns_per_pyiter) and of the floor
// (floor_ns_per_pyiter), their ratio floor_ratio (goal: at most 1.5), and the
// heap allocations per solution (goal: none).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>

#include "bench_support.h"
#include "lateral/llpplane.h"
#include "lateral/llpsol.h"
#include "model/analysis.h"
#include "model/envelope.h"
#include "model/input.h"
#include "model/pystate.h"
#include "model/reset.h"
#include "model/soil.h"
#include "model/working.h"
#include "pile/node.h"
#include "pile/node2d.h"
#include "softclay_support.h"
#include "soil/pyeval.h"

namespace {

using namespace korva;
using bench::allocations;

constexpr int kInc = 100;
// Head deflection 1 in at 30 degrees from the y axis of the pile.
const double kYT = std::cos(0.5235987755982988), kZT = std::sin(0.5235987755982988);

// Pile of 24 in diameter, 100 ft long (bench::uniformPile, E I 1.0E10 lb-in^2
// in both planes), fixed head in both planes, in soft clay (c 3 to 10 psi,
// effective unit weight 0.02 pci, E50 0.02).
constexpr double kEI = 1.0E10;
void softClayPile() {
  resetRunState();
  IANTYP = 3;
  IUNITS = 1;
  EPS6 = 1.0E-6;
  EPS14 = 1.0E-14;
  NPILES = 1;
  sizePileTables(NPILES);
  IPROP(1) = 1;
  bench::uniformPile(1200.0, kInc);
  CONNECTY(1) = CONNECTZ(1) = 2;
  NOPILE(1) = FACTAX(1) = PFAC(1) = YFAC(1) = 1.0;
  BETA(1) = 3.141592653589793 / 2.0;
  ILSCRV(1) = ITRCRV(1) = -1;
  bench::softClayLayer(2000.0);
  KPASS = 0;
  setNodeIncrements();
  int st = 0;
  NODE(1, st);
}

Mat6 identity() {
  Mat6 r{};
  for (int i = 0; i < 6; ++i) r[i + 6 * i] = 1.0;
  return r;
}

// The floor: five-term rows of both planes eliminated and back-substituted,
// and one p-y evaluation at the closed solution's resultant deflections,
// reps times.
struct Floor {
  NodeArray yref{}, es{}, r{}, smy{}, smz{}, fsm{}, p{};
  NodeArray a[2], b[2], c[2], y[2];
  double h4 = 0.0;
  int st = 0;
  void run(int reps) {
    for (int pl = 0; pl < 2; ++pl) {
      y[pl].fill(0.0);
      a[pl].fill(0.0);
      b[pl].fill(0.0);
      c[pl].fill(0.0);
      a[pl][4] = pl == 0 ? kYT : kZT;
      c[pl][3] = 1.0;
    }
    for (int it = 0; it < reps; ++it) {
      for (int pl = 0; pl < 2; ++pl) {
        double *A_ = a[pl].data(), *B_ = b[pl].data(), *C_ = c[pl].data();
        for (int m = 5; m <= kInc + 4; ++m) {
          const double A = r[m - 1], B = -2.0 * r[m - 1] - 2.0 * r[m];
          const double C = r[m - 1] + 4.0 * r[m] + r[m + 1] + es[m] * h4;
          const double D = -2.0 * r[m] - 2.0 * r[m + 1], E = r[m + 1];
          const double G = A * B_[m - 2] + B;
          const double x = -1.0 / (C + G * B_[m - 1] + A * C_[m - 2]);
          C_[m] = E * x;
          B_[m] = (D + G * C_[m - 1]) * x;
          A_[m] = (A * A_[m - 2] + G * A_[m - 1]) * x;
        }
        double* Y = y[pl].data();
        for (int q = kInc + 4; q >= 1; --q) Y[q] = A_[q] + B_[q] * Y[q + 1] + C_[q] * Y[q + 2];
      }
      PYEVAL(1, st, 1, 1, yref, es, smy, smz, fsm, p);
    }
  }
};

void BM_LLPSOL(benchmark::State& state) {
  softClayPile();
  const Mat6 R = identity();
  const Vec6 uh{0.0, kYT, kZT, 0.0, 0.0, 0.0};
  NodeArray ux{}, px{};
  // The floor asks the soil models the questions of the closed solution.
  Floor fl;
  {
    double vy, vz, my, mz;
    int st = 0;
    KPASS = 1;
    NENVCAS = 1;
    LLPSOL(1, kYT, 0.0, kZT, 0.0, 0.0, 0.0, vy, vz, my, mz, st, uh, R, ux, px);
    KPASS = 0;
    for (int q = 4; q <= kInc + 4; ++q) fl.yref[q] = PNVAL(1, q, PNDYZ);
    const double h = HINC(1);
    fl.h4 = h * h * h * h;
    fl.r.fill(kEI);
  }
  const int solves = llpSolves(1);
  double tSolver = 0.0, tFloor = 0.0;
  long nSolves = 0;
  long allocs = 0;
  for (auto _ : state) {
    double vy = 0.0, vz = 0.0, my = 0.0, mz = 0.0;
    int st = 0;
    const long a0 = allocations;
    const auto t0 = std::chrono::steady_clock::now();
    LLPSOL(1, kYT, 0.0, kZT, 0.0, 0.0, 0.0, vy, vz, my, mz, st, uh, R, ux, px);
    const auto t1 = std::chrono::steady_clock::now();
    allocs += allocations - a0;
    fl.run(solves);
    const auto t2 = std::chrono::steady_clock::now();
    tSolver += std::chrono::duration<double>(t1 - t0).count();
    tFloor += std::chrono::duration<double>(t2 - t1).count();
    nSolves += llpSolves(1);
    benchmark::DoNotOptimize(vy);
    benchmark::DoNotOptimize(fl.y[1]);
  }
  const double perIter = tSolver / static_cast<double>(nSolves);
  const double floorPerIter = tFloor / static_cast<double>(state.iterations() * solves);
  state.counters["solves"] = solves;
  state.counters["ns_per_pyiter"] = 1.0E9 * perIter;
  state.counters["floor_ns_per_pyiter"] = 1.0E9 * floorPerIter;
  state.counters["floor_ratio"] = perIter / floorPerIter;
  state.counters["allocs_per_call"] =
      static_cast<double>(allocs) / static_cast<double>(state.iterations());
}

BENCHMARK(BM_LLPSOL);

}  // namespace

BENCHMARK_MAIN();
