// One lateral solution of a pile of the three-dimensional analysis (24 in,
// 100 increments, soft clay, fixed head moved 1 in at 30 degrees from the y
// axis, so both bending planes work) beside a fair floor timed in the same
// repetition: the five-term banded elimination and back substitution of
// both planes over the same node positions, then one closed-form evaluation
// per node of the soft-clay curve with its parameters precomputed (p =
// min(0.5 pu (y / y50)^(1/3), pu)) and its secant p / y, as many times as
// the solution made solves, at the resultant deflections of the solution's
// closed state; nothing else.
//
// Each repetition times both kernels in processor time, call for call, and
// reports floor_ratio = (solution per solve) / (floor per solve); the line
// printed at the end gives the median over the repetitions (goal: at most
// 1.5). ns_per_pyiter is the solution's time per p-y iteration (solve), and
// allocs_per_call the heap allocations inside the timed loop (goal: none).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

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
constexpr double kEI = 1.0E10;
// Head deflection 1 in at 30 degrees from the y axis of the pile.
const double kYT = std::cos(0.5235987755982988), kZT = std::sin(0.5235987755982988);

// Pile of 24 in diameter, 100 ft long (bench::uniformPile, E I 1.0E10 lb-in^2
// in both planes), fixed head in both planes, in soft clay (c 3 to 10 psi,
// effective unit weight 0.02 pci, E50 0.02).
void softClayPile() {
  resetRunState();
  IANTYP = 3;
  IUNITS = 1;
  EPS6 = 1.0E-6;
  EPS14 = 1.0E-14;
  KSTATIC = 1;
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

const Vec6 kHeadMove{0.0, kYT, kZT, 0.0, 0.0, 0.0};

// The floor's data: the rows of the pile's bending stiffness, shared by the
// planes, the soil moduli, the eliminated rows and deflections of each
// plane, the curve parameters of every node and the resultant deflections at
// which they are read.
struct Floor {
  NodeArray r{}, es{}, yref{};
  NodeArray a[2]{}, b[2]{}, c[2]{}, y[2]{};
  NodeArray pu{}, y50{};
  double h4 = 0.0;
};

void setUpFloor(Floor& f) {
  // The resultant deflections of the solution's closed state.
  {
    const Mat6 R = identity();
    NodeArray ux{}, px{};
    double vy, vz, my, mz;
    int st = 0;
    KPASS = 1;
    NENVCAS = 1;
    LLPSOL(1, kYT, 0.0, kZT, 0.0, 0.0, 0.0, vy, vz, my, mz, st, kHeadMove, R, ux, px);
    KPASS = 0;
    for (int p = kHead; p <= kTip; ++p) f.yref[p] = PNVAL(1, p, PNDYZ);
  }
  const double h = HINC(1);
  f.h4 = h * h * h * h;
  for (int p = 1; p <= MXNODE; ++p) f.r[p] = kEI;
  int st = 0;
  for (int p = kHead; p <= kTip; ++p) {
    const double x = XNODE(1, p - NODOFF);
    const SoftClayCurve cv =
        softClayCurve(SOILC(x, st), SOILGAVG(x, st), SOILE50(x), kDia, x, 0.5, 1);
    f.pu[p] = cv.pu;
    f.y50[p] = cv.y50;
  }
}

// reps p-y iterations of the floor.
void runFloor(Floor& f, int reps) {
  // Head rows of the fixed head: y(head) given, y(head - 1) = y(head + 1).
  for (int pl = 0; pl < 2; ++pl) {
    f.a[pl][kHead] = pl == 0 ? kYT : kZT;
    f.c[pl][kHead - 1] = 1.0;
  }
  for (int it = 0; it < reps; ++it) {
    for (int pl = 0; pl < 2; ++pl) {
      double *a = f.a[pl].data(), *b = f.b[pl].data(), *c = f.c[pl].data();
      for (int m = kHead + 1; m <= kTip; ++m) {
        const double A = f.r[m - 1], B = -2.0 * f.r[m - 1] - 2.0 * f.r[m];
        const double C = f.r[m - 1] + 4.0 * f.r[m] + f.r[m + 1] + f.es[m] * f.h4;
        const double D = -2.0 * f.r[m] - 2.0 * f.r[m + 1], E = f.r[m + 1];
        const double G = A * b[m - 2] + B;
        const double x = -1.0 / (C + G * b[m - 1] + A * c[m - 2]);
        c[m] = E * x;
        b[m] = (D + G * c[m - 1]) * x;
        a[m] = (A * a[m - 2] + G * a[m - 1]) * x;
      }
      double* y = f.y[pl].data();
      for (int p = kTip; p >= 1; --p) y[p] = a[p] + b[p] * y[p + 1] + c[p] * y[p + 2];
    }
    for (int p = kHead; p <= kTip; ++p) {
      const double y = std::fabs(f.yref[p]);
      const double pk = std::min(0.5 * f.pu[p] * std::pow(y / f.y50[p], 1.0 / 3.0), f.pu[p]);
      f.es[p] = y > 0.0 ? pk / y : 0.0;
    }
    benchmark::DoNotOptimize(f.y[0].data());
    benchmark::DoNotOptimize(f.y[1].data());
  }
}

std::vector<double> ratios;

void BM_FloorRatio(benchmark::State& state) {
  softClayPile();
  Floor f;
  setUpFloor(f);
  const Mat6 R = identity();
  NodeArray ux{}, px{};
  double vy = 0.0, vz = 0.0, my = 0.0, mz = 0.0, tSolver = 0.0, tFloor = 0.0;
  long solves = 0, inLoop = 0;
  int st = 0;
  for (auto _ : state) {
    const long a0 = allocations;
    const double t0 = threadSeconds();
    LLPSOL(1, kYT, 0.0, kZT, 0.0, 0.0, 0.0, vy, vz, my, mz, st, kHeadMove, R, ux, px);
    const double t1 = threadSeconds();
    inLoop += allocations - a0;
    const int n = llpSolves(1);
    runFloor(f, n);
    const double t2 = threadSeconds();
    benchmark::DoNotOptimize(vy);
    tSolver += t1 - t0;
    tFloor += t2 - t1;
    solves += n;
  }
  const double ratio = tSolver / tFloor;
  ratios.push_back(ratio);
  state.counters["floor_ratio"] = ratio;
  state.counters["ns_per_pyiter"] = 1.0E9 * tSolver / static_cast<double>(solves);
  state.counters["floor_ns_per_pyiter"] = 1.0E9 * tFloor / static_cast<double>(solves);
  state.counters["solves"] = llpSolves(1);
  state.counters["allocs_per_call"] =
      static_cast<double>(inLoop) / static_cast<double>(state.iterations());
}

BENCHMARK(BM_FloorRatio)->Name("BM_LLPSOL/soft_clay")->Repetitions(9);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  std::printf("floor_ratio, median of the repetitions (goal <= 1.5): soft clay %.3f\n",
              bench::median(ratios));
  benchmark::Shutdown();
  return 0;
}
