// Result tables of one plane case with 500 piles of 100 increments, every
// table at print level 1 and node step 1, the extreme tables included: the
// wall time per pile with one and with two threads (one section writes the
// results data file while the other writes the scratch and report files;
// goal on an idle machine: two threads below the time of one; on a loaded
// machine the waiting thread of the pair competes for a processor).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "io/channels.h"
#include "io/files.h"
#include "model/analysis.h"
#include "model/envelope.h"
#include "model/input.h"
#include "model/labels.h"
#include "model/reset.h"
#include "model/run.h"
#include "model/working.h"
#include "results/envewr2d.h"
#include "threads/count.h"

namespace {

using namespace korva;

constexpr int kPiles = 500;
constexpr int kInc = 100;

void storedCase(const std::filesystem::path& dir) {
  resetRunState();
  IANTYP = 2;
  IUNITS = 1;
  int units = 1, antyp = 2;
  UNITLBL(units);
  PNHEAD(antyp);
  NPILES = kPiles;
  sizePileTables(NPILES);
  NINC(1) = kInc;
  HINC(1) = 12.0;
  ICASE = 1;
  for (int q = 1; q <= NQUANT; ++q) LCPRINT(1, q) = 1;
  KPRTNOD = 1;
  KPRTSTP = 1;
  for (int p = 1; p <= kPiles; ++p) {
    IPROP(p) = 1;
    ILSCRV(p) = -1;
    for (int c = 1; c <= NPTOP; ++c) PTOP(p, c) = std::sin(0.1 * p + c) * 1.0E4;
    for (int k = 1; k <= kInc + 1; ++k)
      for (int q = 1; q <= NQUANT; ++q)
        PNVAL(p, k + NODOFF, q) = std::cos(0.01 * p * k + q) * std::pow(10.0, q % 7 - 3);
  }
  const int ch[] = {IUOUT, IUSUM, IUPTAB, IUSTAT, IURUN};
  const char* nm[] = {"out", "sum", "ptab", "stat", "run"};
  for (int k = 0; k < 5; ++k) openChannel(ch[k], (dir / nm[k]).string());
  FNENVS.set((dir / "envs").string());
}

void BM_ENVEWR2D(benchmark::State& state) {
  const auto dir = std::filesystem::temp_directory_path() /
                   ("korva_envewr2d_bench_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  storedCase(dir);
  setProcessorCount(4);
  NTHREQ = static_cast<int>(state.range(0));
  for (auto _ : state) {
    for (int iu : {IUOUT, IUSUM, IUPTAB}) emptyChannel(iu);
    ENVEWR2D(0, 0);
  }
  setProcessorCount(0);
  closeAllChannels();
  std::filesystem::remove_all(dir);
  state.counters["us/pile"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * kPiles,
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
}
BENCHMARK(BM_ENVEWR2D)
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(2)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
