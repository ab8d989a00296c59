// One lateral solution of a plane pile (24 in, 100 increments, fixed head
// deflected 1 in) in soft clay and in API sand, beside a fair floor timed in
// the same repetition: the five-term banded elimination and back
// substitution over the same node positions, then one closed-form
// evaluation per node of the curve with its parameters precomputed (soft
// clay p = min(0.5 pu (y / y50)^(1/3), pu), API sand p = A pu tanh(k z y /
// (A pu))) and its secant p / y, as many times as the solution made solves,
// at the deflections of the solution's closed state; nothing else.
//
// Each repetition times both kernels in processor time, call for call, and
// reports floor_ratio = (solution per solve) / (floor per solve); the line
// printed at the end gives the median over the repetitions (goal: at most
// 1.45). The soft clay is solved once more closing on to 1.0E-12 past
// TOLPIL (1.0E-5), as a rigid cap's small steps ask of their piles: its
// solves run past the 16th, where the soil iteration's stall watch begins,
// and its floor ratio holds the watch's cost (goal: the same). ns_per_pyiter is the solution's time
// per p-y iteration (solve), and allocs_per_call the heap allocations inside the timed loop (goal:
// none).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "bench_support.h"
#include "lateral/llpplane.h"
#include "lateral/llpsol2d.h"
#include "model/analysis.h"
#include "model/envelope.h"
#include "model/input.h"
#include "model/pystate.h"
#include "model/reset.h"
#include "model/soil.h"
#include "model/working.h"
#include "pile/node2d.h"
#include "softclay_support.h"
#include "soil/py_sand.h"
#include "soil/py_softclay.h"
#include "soil/soilprop.h"
#include "timing_support.h"

namespace {

using namespace korva;
using bench::allocations;
using bench::threadSeconds;

constexpr int kInc = 100;
constexpr int kHead = 1 + NODOFF;
constexpr int kTip = kInc + kHead;
constexpr double kDia = 24.0;

enum class Soil { SoftClay, ApiSand };

// Sand by the API criteria from the ground surface to X = 2000 in: friction
// angle 35 degrees, effective unit weight 0.035 pci, k 90 pci, static.
void apiSandLayer() {
  NSLAY = 1;
  KSOIL(1) = 8;
  XLTOP(1) = 0.0;
  XLBOT(1) = 2000.0;
  SOILPT.SPX(1) = SOILPT.SPXG(1) = 0.0;
  SOILPT.SPX(2) = SOILPT.SPXG(2) = 2000.0;
  SOILPT.SPGAM(1) = SOILPT.SPGAM(2) = 0.035;
  SOILPT.SPPHI(1) = SOILPT.SPPHI(2) = 35.0 * 3.141592653589793 / 180.0;
  SOILPT.SPK(1) = SOILPT.SPK(2) = 90.0;
  NSOILPT = NGAMPT = 2;
}

// Pile of 24 in diameter, 100 ft long, fixed head.
void pileIn(Soil soil) {
  resetRunState();
  IANTYP = 2;
  IUNITS = 1;
  PI = 3.141592653589793;
  EPS6 = 1.0E-6;
  EPS14 = 1.0E-14;
  KSTATIC = 1;
  NPILES = 1;
  sizePileTables(NPILES);
  IPROP(1) = 1;
  NINC(1) = kInc;
  PLENG(1) = 1200.0;
  NSECT(1) = 1;
  PSECT.FROM(1, 1) = 0.0;
  PSECT.TO(1, 1) = 1200.0;
  PSECT.DIAT(1, 1) = PSECT.DIAB(1, 1) = kDia;
  PSECT.EIZT(1, 1) = PSECT.EIZB(1, 1) = 1.0E11;
  PSECT.IZT(1, 1) = PSECT.IZB(1, 1) = 1.0E11 / 29.0E6;
  PSECT.AREAT(1, 1) = PSECT.AREAB(1, 1) = 50.0;
  CONNECTY(1) = 2;
  NOPILE(1) = FACTAX(1) = PFAC(1) = YFAC(1) = 1.0;
  ILSCRV(1) = -1;
  bench::softClayLayer(2000.0);  // and the lateral solution controls
  if (soil == Soil::ApiSand) apiSandLayer();
  KPASS = 0;
  setNodeIncrements();
  int st = 0;
  NODE2D(1, st);
}

// The floor's data: the rows of the pile's bending stiffness, the curve
// parameters of every node and the deflections at which they are read.
struct Floor {
  Soil soil = Soil::SoftClay;
  NodeArray r{}, es{}, a{}, b{}, c{}, y{}, yref{};
  NodeArray c1{}, c2{};  // soft clay: pu, y50; API sand: A pu, A pu / (k z)
  double h4 = 0.0;
};

void setUpFloor(Floor& f, Soil soil) {
  f.soil = soil;
  // The deflections of the solution's closed state.
  {
    const Mat3 T{{{1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}, {0.0, 0.0, 1.0}}};
    NodeArray ux{}, px{};
    double v = 0.0, m = 0.0;
    int st = 0;
    KPASS = 1;
    NENVCAS = 1;
    LLPSOL2D(1, 1.0, 0.0, 0.0, v, m, st, {0.0, 1.0, 0.0}, T, ux, px);
    KPASS = 0;
    for (int p = kHead; p <= kTip; ++p) f.yref[p] = PNVAL(1, p, PNDY);
  }
  const double h = HINC(1);
  f.h4 = h * h * h * h;
  for (int p = 1; p <= MXNODE; ++p) f.r[p] = 1.0E11;
  int st = 0;
  for (int p = kHead; p <= kTip; ++p) {
    const double x = XNODE(1, p - NODOFF);
    const double gamma = SOILGAVG(x, st);
    if (soil == Soil::SoftClay) {
      const SoftClayCurve cv = softClayCurve(SOILC(x, st), gamma, SOILE50(x), kDia, x, 0.5, 1);
      f.c1[p] = cv.pu;
      f.c2[p] = cv.y50;
    } else {
      const ApiSandCurve cv = apiSandCurve(kDia, gamma, SOILPHI(x, st), SOILK(x), x, x, 1);
      f.c1[p] = cv.apu;
      f.c2[p] = cv.s;
    }
  }
}

// reps p-y iterations of the floor.
void runFloor(Floor& f, int reps) {
  // Head rows of the fixed head: y(head) = 1, y(head - 1) = y(head + 1).
  f.a[kHead] = 1.0;
  f.c[kHead - 1] = 1.0;
  for (int it = 0; it < reps; ++it) {
    for (int m = kHead + 1; m <= kTip; ++m) {
      const double A = f.r[m - 1], B = -2.0 * f.r[m - 1] - 2.0 * f.r[m];
      const double C = f.r[m - 1] + 4.0 * f.r[m] + f.r[m + 1] + f.es[m] * f.h4;
      const double D = -2.0 * f.r[m] - 2.0 * f.r[m + 1], E = f.r[m + 1];
      const double G = A * f.b[m - 2] + B;
      const double x = -1.0 / (C + G * f.b[m - 1] + A * f.c[m - 2]);
      f.c[m] = E * x;
      f.b[m] = (D + G * f.c[m - 1]) * x;
      f.a[m] = (A * f.a[m - 2] + G * f.a[m - 1]) * x;
    }
    for (int p = kTip; p >= 1; --p) f.y[p] = f.a[p] + f.b[p] * f.y[p + 1] + f.c[p] * f.y[p + 2];
    for (int p = kHead; p <= kTip; ++p) {
      const double y = std::fabs(f.yref[p]);
      double pk;
      if (f.soil == Soil::SoftClay)
        pk = std::min(0.5 * f.c1[p] * std::pow(y / f.c2[p], 1.0 / 3.0), f.c1[p]);
      else
        pk = f.c1[p] * std::tanh(y / f.c2[p]);
      f.es[p] = y > 0.0 ? pk / y : 0.0;
    }
    benchmark::DoNotOptimize(f.y.data());
  }
}

std::vector<double> ratios[3];

// fine: the finer closure the caller asks for (0: TOLPIL's); slot: the
// ratios of the line printed at the end.
void BM_FloorRatio(benchmark::State& state, Soil soil, double fine, int slot) {
  pileIn(soil);
  Floor f;
  setUpFloor(f, soil);
  const Mat3 T{{{1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}, {0.0, 0.0, 1.0}}};
  const Vec3 uh{0.0, 1.0, 0.0};
  NodeArray ux{}, px{};
  double v = 0.0, m = 0.0, tSolver = 0.0, tFloor = 0.0;
  long solves = 0, inLoop = 0;
  int st = 0;
  for (auto _ : state) {
    const long a0 = allocations;
    const double t0 = threadSeconds();
    LLPSOL2D(1, 1.0, 0.0, 0.0, v, m, st, uh, T, ux, px, fine);
    const double t1 = threadSeconds();
    inLoop += allocations - a0;
    const int n = llpSolves(1);
    runFloor(f, n);
    const double t2 = threadSeconds();
    benchmark::DoNotOptimize(v);
    tSolver += t1 - t0;
    tFloor += t2 - t1;
    solves += n;
  }
  const double ratio = tSolver / tFloor;
  ratios[slot].push_back(ratio);
  state.counters["floor_ratio"] = ratio;
  state.counters["ns_per_pyiter"] = 1.0E9 * tSolver / static_cast<double>(solves);
  state.counters["floor_ns_per_pyiter"] = 1.0E9 * tFloor / static_cast<double>(solves);
  state.counters["solves"] = llpSolves(1);
  state.counters["allocs_per_call"] =
      static_cast<double>(inLoop) / static_cast<double>(state.iterations());
}

BENCHMARK_CAPTURE(BM_FloorRatio, soft_clay, Soil::SoftClay, 0.0, 0)->Repetitions(9);
BENCHMARK_CAPTURE(BM_FloorRatio, api_sand, Soil::ApiSand, 0.0, 1)->Repetitions(9);
BENCHMARK_CAPTURE(BM_FloorRatio, soft_clay_fine, Soil::SoftClay, 1.0E-12, 2)->Repetitions(9);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  std::printf(
      "floor_ratio, median of the repetitions (goal <= 1.45): soft clay %.3f, API sand %.3f, "
      "soft clay closed to 1.0E-12 %.3f\n",
      bench::median(ratios[0]), bench::median(ratios[1]), bench::median(ratios[2]));
  benchmark::Shutdown();
  return 0;
}
