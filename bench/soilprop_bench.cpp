// The depth look-ups that the p-y models and the pile solvers call at every
// node of every iteration (goal: no heap allocation inside the timed loops),
// and the group reduction factors of a three-dimensional group of 2000 piles,
// which the cap solution estimates again in every iteration of mode 1.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "bench_support.h"
#include "model/input.h"
#include "model/reset.h"
#include "model/soil.h"
#include "model/working.h"
#include "soil/pmult.h"
#include "soil/sectprop.h"
#include "soil/soilprop.h"

namespace {

using namespace korva;
using bench::allocations;

// Ten layers of 120 in with linear properties; one pile of ten sections.
void setUpProfile() {
  resetRunState();
  IUNITS = 1;
  EPS6 = 1.0E-6;
  NSLAY = 10;
  for (int L = 1; L <= NSLAY; ++L) {
    KSOIL(L) = 1;
    XLTOP(L) = 120.0 * (L - 1);
    XLBOT(L) = 120.0 * L;
    for (int i : {2 * L - 1, 2 * L}) {
      SOILPT.SPX(i) = SOILPT.SPXG(i) = i % 2 ? XLTOP(L) : XLBOT(L);
      SOILPT.SPGAM(i) = 0.04 + 0.001 * L;
      SOILPT.SPC(i) = 5.0 + L;
      SOILPT.SPK(i) = 100.0 * L;
      SOILPT.SPE50(i) = 0.01;
    }
  }
  NSOILPT = NGAMPT = 2 * NSLAY;
  NPILES = 1;
  sizePileTables(NPILES);
  IPROP(1) = 1;
  NSECT(1) = 10;
  PLENG(1) = 1200.0;
  for (int s = 1; s <= 10; ++s) {
    PSECT.FROM(1, s) = 120.0 * (s - 1);
    PSECT.TO(1, s) = 120.0 * s;
    PSECT.DIAT(1, s) = PSECT.DIAB(1, s) = 24.0;
    PSECT.E(1, s) = 29.0E6;
  }
}

void BM_SoilLookups(benchmark::State& state) {
  setUpProfile();
  const long before = allocations.load();
  double x = 0.0;
  for (auto _ : state) {
    int istat = 0;
    x = x > 1190.0 ? 0.0 : x + 11.7;
    double s = SOILC(x, istat) + SOILGAVG(x, istat) + SOILCAVG(x, istat) + SOILE50(x) + SOILK(x);
    s += SECDIA(1, 1, x) + SECE(1, 1, x);
    benchmark::DoNotOptimize(s);
  }
  state.counters["allocs"] = static_cast<double>(allocations.load() - before);
}
BENCHMARK(BM_SoilLookups);

// A 45 x 45 grid less 25 piles at 3 D spacing: most pairs lie beyond 8 D.
void BM_REDFACY(benchmark::State& state) {
  setUpProfile();
  IANTYP = 3;
  NPILES = 2000;
  sizePileTables(NPILES);
  for (int i = 1; i <= NPILES; ++i) {
    IPROP(i) = 1;
    NOPILE(i) = 1.0;
    CorY(i) = 72.0 * ((i - 1) % 45);
    CorZ(i) = 72.0 * ((i - 1) / 45);
  }
  for (auto _ : state) {
    REDFACY(1.0);
    benchmark::DoNotOptimize(PFAC(1));
  }
}
BENCHMARK(BM_REDFACY)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
