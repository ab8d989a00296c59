// Result tables of one three-dimensional case of a group of 2000 piles of 60
// increments, held against one cap iteration of the same group in the same
// run and at the same thread count.
//
// The group: vertical piles of 24 in diameter, 1000 in long, fixed heads on
// a square grid of 60 in, linear axial and torsion springs, in soft clay
// (bench/softclay_support.h). One cap iteration is what the cap solution
// spends per Newton step: the force sums at a cap movement and the tangent
// stiffness (FVEC then STIFF, fourteen pile solutions per pile).
//
// The writer (ENVEWR, a load case): the per-pile blocks of the results data
// file (26 values at each of the 61 nodes of every pile), the eight scratch
// records of every pile, the seven extreme-value tables and, at print level
// 1, the pile-top and along-pile tables of the output results file (node
// step 5 or 1); print level 0 writes no pile table on that file. The stored
// results are made up, every quantity of every node different.
//
// Timed: the writer's wall time. User counters (medians over the iterations):
//   us/pile       the writer's wall time per pile, microseconds;
//   iter_us/pile  one cap iteration's wall time per pile, microseconds;
//   ratio         the writer's time over that of the cap iteration run just
//                 before it, iteration by iteration (goal: below 0.1);
//   cpu_ratio     at 1 thread, the same ratio of the processor time of the
//                 one thread that runs both: what other work on a busy
//                 machine and waits for the disk do not stretch.
// Other work on the machine stretches both wall times; their ratio,
// measured back to back, less so.
#include <benchmark/benchmark.h>
#include <omp.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "group3d_support.h"
#include "io/channels.h"
#include "io/files.h"
#include "model/algebra.h"
#include "model/analysis.h"
#include "model/envelope.h"
#include "model/input.h"
#include "model/labels.h"
#include "model/reset.h"
#include "model/run.h"
#include "model/working.h"
#include "pile/fvec.h"
#include "pile/node2d.h"
#include "results/envewr.h"
#include "threads/count.h"
#include "timing_support.h"

namespace {

using namespace korva;
using bench::median;

constexpr int kGroup = 2000;
constexpr int kIncrements = 60;
const Vec6 kMove{0.05, 0.4, -0.25, 0.0, 0.0, 0.0};

// The group and one case of it, as the analysis driver opens it.
void spaceGroup() {
  bench::softClayGroup3D(kGroup, kIncrements);
  setNodeIncrements();
}

// Stored results of the case and its print requests, with the report files
// open in dir.
void storedResults(const std::filesystem::path& dir, int level, int step) {
  int units = 1, antyp = 3;
  UNITLBL(units);
  PNHEAD(antyp);
  KAXVAR = 1;
  ICASE = 1;
  for (int q = 1; q <= NQUANT; ++q) LCPRINT(1, q) = 1;
  KPRTNOD = level;
  KPRTSTP = step;
  for (int p = 1; p <= kGroup; ++p) {
    for (int c = 1; c <= NPTOP; ++c) PTOP(p, c) = std::cos(0.3 * p - c) * 2.5E3;
    for (int j = 0; j <= kIncrements; ++j)
      for (int q = 1; q <= NQUANT; ++q)
        PNVAL(p, j + 1 + NODOFF, q) = std::sin(0.02 * p * j - q) * std::pow(10.0, q % 6 - 2);
  }
  const int channel[] = {IUOUT, IUSUM, IUPTAB, IUSTAT, IURUN};
  const char* name[] = {"out", "sum", "ptab", "stat", "run"};
  for (int k = 0; k < 5; ++k) openChannel(channel[k], (dir / name[k]).string());
  FNENVS.set((dir / "envs").string());
}

// Wall and processor seconds of this thread.
struct Times {
  double wall, own;
};

// One cap iteration.
Times capIteration() {
  Vec6 F;
  Mat6 K;
  int st = 0;
  const double t0 = omp_get_wtime(), c0 = bench::threadSeconds();
  FVEC(F, kMove, st);
  STIFF(K, kMove, st);
  const Times t{omp_get_wtime() - t0, bench::threadSeconds() - c0};
  benchmark::DoNotOptimize(F);
  benchmark::DoNotOptimize(K);
  return t;
}

void BM_ENVEWR(benchmark::State& state) {
  const auto dir =
      std::filesystem::temp_directory_path() / ("korva_envewr_bench_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  spaceGroup();
  storedResults(dir, static_cast<int>(state.range(1)), static_cast<int>(state.range(2)));
  setProcessorCount(8);
  NTHREQ = static_cast<int>(state.range(0));
  capIteration();  // each pile's nodes and p-y set-up, kept for the case
  // The writer's first calls find its files and buffers cold and take up to
  // five times as long as the later ones: not what a case of a run costs.
  for (int i = 0; i < 2; ++i) {
    for (int iu : {IUOUT, IUSUM, IUPTAB}) emptyChannel(iu);
    ENVEWR(0, 0);
  }
  std::vector<double> writer, iteration, ratio, writerOwn, iterationOwn;
  for (auto _ : state) {
    const Times cap = capIteration();
    iteration.push_back(cap.wall);
    iterationOwn.push_back(cap.own);
    for (int iu : {IUOUT, IUSUM, IUPTAB}) emptyChannel(iu);
    const double t0 = omp_get_wtime(), c0 = bench::threadSeconds();
    ENVEWR(0, 0);
    const double t = omp_get_wtime() - t0;
    writerOwn.push_back(bench::threadSeconds() - c0);
    writer.push_back(t);
    ratio.push_back(cap.wall > 0.0 ? t / cap.wall : 0.0);
    state.SetIterationTime(t);
  }
  setProcessorCount(0);
  closeAllChannels();
  std::filesystem::remove_all(dir);
  const double w = median(writer), c = median(iteration);
  state.counters["us/pile"] = w / kGroup * 1.0E6;
  state.counters["iter_us/pile"] = c / kGroup * 1.0E6;
  state.counters["ratio"] = median(ratio);
  const double co = median(iterationOwn);
  if (NTHREQ == 1 && co > 0.0) state.counters["cpu_ratio"] = median(writerOwn) / co;
}
// At 1 thread the processor times decide (cpu_ratio): a few iterations do.
// At 8 threads the wall times swing with whatever else the machine runs from
// one iteration to the next: the median of 41 pairs stays within about 10 %
// from run to run where that of 5 moved by 40 %.
BENCHMARK(BM_ENVEWR)
    ->ArgNames({"threads", "level", "step"})
    ->Args({1, 0, 5})
    ->Args({1, 1, 5})
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ENVEWR)
    ->ArgNames({"threads", "level", "step"})
    ->Args({8, 0, 5})
    ->Args({8, 1, 5})
    ->Args({8, 1, 1})
    ->Iterations(41)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
