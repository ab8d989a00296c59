// The axial solution along one pile (100 segments, clay over sand) as the
// analysis runs it for every pile at every evaluation of the pile forces when
// the variation of axial load is asked for: the pile's t-z and q-w curves,
// then the search for the tip movement. Prints the time per call and the
// heap allocations made inside the timed loop (goal: none).
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "axial/axpile.h"
#include "axial/lscurv.h"
#include "bench_support.h"
#include "model/curves.h"
#include "model/input.h"
#include "model/reset.h"
#include "model/soil.h"
#include "model/working.h"

namespace {

using namespace korva;
using bench::allocations;

// Soft clay 0 to 240 in over sand to 1200 in; a 16 in pipe pile 600 in long.
void setUpModel() {
  resetRunState();
  IUNITS = 1;
  NLAYER = NSLAY = 2;
  NSOILPT = NGAMPT = 4;
  const double x[] = {0.0, 240.0, 240.0, 1200.0};
  const double gam[] = {0.02, 0.02, 0.035, 0.035}, c[] = {5.0, 7.0, 0.0, 0.0};
  const double phi[] = {0.0, 0.0, 0.5934, 0.5934}, e50[] = {0.02, 0.02, 0.0, 0.0};
  for (int k = 1; k <= 4; ++k) {
    SOILPT.SPX(k) = SOILPT.SPXG(k) = x[k - 1];
    SOILPT.SPGAM(k) = gam[k - 1];
    SOILPT.SPC(k) = c[k - 1];
    SOILPT.SPPHI(k) = phi[k - 1];
    SOILPT.SPE50(k) = e50[k - 1];
  }
  KSOIL(1) = 1;
  KSOIL(2) = 4;
  XLTOP(1) = 0.0;
  XLBOT(1) = XLTOP(2) = 240.0;
  XLBOT(2) = 1200.0;
  NPPROP = 1;
  NSECT(1) = 1;
  NINC(1) = 100;
  IPTYPE(1) = 1;
  PLENG(1) = 600.0;
  PSECT.TO(1, 1) = 600.0;
  PSECT.DIAT(1, 1) = PSECT.DIAB(1, 1) = 16.0;
  PSECT.AREAT(1, 1) = PSECT.AREAB(1, 1) = 24.347;
  PSECT.E(1, 1) = 29.0e6;
  NPILES = 1;
  sizePileTables(NPILES);
  IPROP(1) = 1;
  NAXPT = 19;
  int ist = 0, n = 0;
  BranchPts a{}, b{};
  LSCURV(1, 1, 1, ist, n, a, b);
  LSCURV(1, 2, 1, ist, n, a, b);
}

void BM_AXPILE(benchmark::State& state) {
  setUpModel();
  // Between the table points of the compression branch.
  const double u = 0.5 * (LSTOPM(1, 14) + LSTOPM(1, 15));
  NodeArray ux{}, px{};
  const long before = allocations.load();
  for (auto _ : state) {
    AxialWork w;
    int ist = 0;
    TZSIDE(1, 1, u, ist, w);
    QWTIP(1, 1, u, ist, w);
    AXPILE(1, 1, u, ist, 19, ux, px, w);
    benchmark::DoNotOptimize(px.data());
  }
  state.counters["allocs"] = static_cast<double>(allocations.load() - before);
}

BENCHMARK(BM_AXPILE);

}  // namespace

BENCHMARK_MAIN();
