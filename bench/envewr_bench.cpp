// Result tables of one three-dimensional case with 2000 piles of 60
// increments: the per-pile blocks of the results data file, the eight
// scratch records of every pile, the seven extreme-value tables and, at print
// level 1, the pile-top and along-pile tables of the output results file
// (node step 5 or 1); print level 0 writes no pile table on that file.
// Counter "us/pile": the writer's wall time per pile. Goal: below a tenth of
// one cap iteration of the same group, compared with the per-pile time of one
// three-dimensional cap iteration that bench/group_scaling.sh measures for a
// group of this size at the same thread count (about 350 us/pile at 1 thread).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "io/channels.h"
#include "io/files.h"
#include "io/threads.h"
#include "model/analysis.h"
#include "model/envelope.h"
#include "model/input.h"
#include "model/labels.h"
#include "model/reset.h"
#include "model/run.h"
#include "model/working.h"
#include "results/envewr.h"

namespace {

using namespace korva;

constexpr int kGroup = 2000;
constexpr int kIncrements = 60;

// Stored results of a three-dimensional case, every quantity of every node
// different, with the report files open in dir.
void spaceCase(const std::filesystem::path& dir, int level, int step) {
  resetRunState();
  IANTYP = 3;
  IUNITS = 1;
  int units = 1, antyp = 3;
  UNITLBL(units);
  PNHEAD(antyp);
  NPILES = kGroup;
  sizePileTables(NPILES);
  NINC(1) = kIncrements;
  HINC(1) = 10.0;
  KAXVAR = 1;
  ICASE = 1;
  for (int q = 1; q <= NQUANT; ++q) LCPRINT(1, q) = 1;
  KPRTNOD = level;
  KPRTSTP = step;
  for (int p = 1; p <= kGroup; ++p) {
    IPROP(p) = 1;
    ILSCRV(p) = -1;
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

void BM_ENVEWR(benchmark::State& state) {
  const auto dir =
      std::filesystem::temp_directory_path() / ("korva_envewr_bench_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  spaceCase(dir, static_cast<int>(state.range(1)), static_cast<int>(state.range(2)));
  setProcessorCount(4);
  NTHREQ = static_cast<int>(state.range(0));
  for (auto _ : state) {
    for (int iu : {IUOUT, IUSUM, IUPTAB}) emptyChannel(iu);
    ENVEWR(0, 0);
  }
  setProcessorCount(0);
  closeAllChannels();
  std::filesystem::remove_all(dir);
  state.counters["us/pile"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * kGroup,
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
}
BENCHMARK(BM_ENVEWR)
    ->ArgNames({"threads", "level", "step"})
    ->Args({1, 0, 5})
    ->Args({1, 1, 5})
    ->Args({2, 1, 5})
    ->Args({2, 1, 1})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
