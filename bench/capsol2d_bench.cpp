// One plane cap solution (six battered rows in soft clay, one load step)
// beside one pile force sum at the same group. Every Newton iteration costs
// seven force sums and the print pass one more, so the solution should cost
// no more than that many force sums: prints the ratio of the solution time
// to (7 x iterations + 1) force sums (goal: at most 1.1), in processor time:
// the progress file, the stop poll and the warnings scratch file that every
// iteration opens wait on the file system, which the wall clock of a busy
// machine shows many times over.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>

#include "cap/capsol2d.h"
#include "driver/anldrv.h"
#include "io/channels.h"
#include "io/files.h"
#include "model/analysis.h"
#include "model/curves.h"
#include "model/envelope.h"
#include "model/input.h"
#include "model/reset.h"
#include "model/run.h"
#include "model/soil.h"
#include "model/working.h"
#include "pile/fvec2d.h"
#include "softclay_support.h"

namespace {

using namespace korva;

constexpr int kRows = 6;
const double kLoad[6] = {1.2E6, 6.0E4, 2.0E6, 0.0, 0.0, 0.0};

// Rows of 24 in piles, 1000 in long in 50 increments, fixed heads, linear
// axial springs of 1.0E6 lb/in, soft clay (c 3 to 10 psi, unit weight 0.02
// pci, E50 0.02). One step to the full load.
void softClayGroup() {
  resetRunState();
  IANTYP = 2;
  IUNITS = 1;
  EPS6 = 1.0E-6;
  EPS14 = 1.0E-14;
  NPILES = kRows;
  sizePileTables(NPILES);
  bench::uniformPile(1000.0, 50);
  NAXGPT(1) = 3;
  AXGD(1, 1) = -2.0;
  AXGD(1, 3) = 2.0;
  AXGL(1, 1) = -2.0E6;
  AXGL(1, 3) = 2.0E6;
  for (int p = 1; p <= kRows; ++p) {
    IPROP(p) = 1;
    CONNECTY(p) = 2;
    NOPILE(p) = FACTAX(p) = PFAC(p) = YFAC(p) = 1.0;
    ILSCRV(p) = -1;
    YHEAD(p) = 48.0 * p - 168.0;
    BATTER(p) = 0.05 * (p - 3.5);
  }
  bench::softClayLayer(5000.0);
  NTHREQ = 1;
  ICASE = NLCASE = 1;
  TOLCAP = 1.0E-5;
  FACINC = 1.0;
  FACMIN = 0.1;
  MAXITF = 50;
  NESTPT = IDOF = 1;
  NENVCAS = 1;
  const std::string tmp = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") +
                          "/capsol2d_bench_" + std::to_string(::getpid());
  FNWARN.set(tmp + ".warn");
  FNENVS.set(tmp + ".envs");
  FNPROG.set(tmp + ".prog");
  FNSTOP.set(tmp + ".stop");
}

int solveOnce() {
  double fcap[6], ucap[6], fpt[6] = {}, dpt[6] = {}, xyz[3] = {};
  int kode[6] = {1, 1, 1, 1, 1, 1};
  int pyflag = 0, st = 0;
  NENVCAS = 1;
  CAPSOL2D(0, pyflag, st, fcap, ucap, kLoad, fpt, dpt, xyz, kode);
  return st;
}

int iterations = 0;
double solutionTime = 0.0, forceSumTime = 0.0;

void BM_CAPSOL2D(benchmark::State& state) {
  softClayGroup();
  // Count the iterations once from the run log.
  const std::string log = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") +
                          "/capsol2d_bench_" + std::to_string(::getpid()) + ".run";
  openChannel(IURUN, log);
  solveOnce();
  closeChannel(IURUN);
  std::ifstream in(log);
  std::string line;
  iterations = 0;
  while (std::getline(in, line))
    if (line.rfind("     ITERATION ", 0) == 0) ++iterations;
  const std::clock_t t0 = std::clock();
  for (auto _ : state) benchmark::DoNotOptimize(solveOnce());
  solutionTime = static_cast<double>(std::clock() - t0) / static_cast<double>(state.iterations());
  state.counters["newton_iterations"] = iterations;
}

void BM_FVEC2D(benchmark::State& state) {
  softClayGroup();
  const Vec3 u{0.05, 0.1, 1.0E-4};
  Vec3 f;
  int st = 0;
  const std::clock_t t0 = std::clock();
  for (auto _ : state) {
    FVEC2D(f, u, st);
    benchmark::DoNotOptimize(f);
  }
  forceSumTime = static_cast<double>(std::clock() - t0) / static_cast<double>(state.iterations());
}

BENCHMARK(BM_CAPSOL2D)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FVEC2D)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  if (iterations > 0 && forceSumTime > 0.0)
    std::printf("CAPSOL2D / ((7 x %d + 1) force sums), processor time: %.3f (goal <= 1.1)\n",
                iterations, solutionTime / ((7.0 * iterations + 1.0) * forceSumTime));
  benchmark::Shutdown();
  return 0;
}
