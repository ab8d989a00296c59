// The pile force and tangent sums of the three-dimensional cap (FVEC, then
// STIFF: fourteen pile solutions per pile) over groups of 16, 100 and 400
// identical piles, at 1 and at 8 threads in the same run, beside trivially
// parallel loops of the same shape (two loops over the same pile count, each
// item as long as one pile's one solution in the first and thirteen in the
// second, its result kept in its own slot and summed in order afterwards),
// run both as an OpenMP loop handing the items to whichever thread is free
// and through the engine's pile loop; the better of the two is the
// reference. Every repetition times, one right after the other, the sums and
// the loops at 1 thread, then the sums and the loops at 8 threads (which of
// the two goes first alternating), so that the two measurements at one
// thread count see the machine in the same state; the ratios are medians
// over the repetitions, so that a repetition disturbed by other work on the
// machine does not decide them. User counters:
//   pile_us     wall time of one pile solution (PILERESP), microseconds, from
//               a plain serial loop over the piles making each pile's
//               fourteen solutions (PILERESP and PILESTIF at its head);
//   overhead    time of FVEC + STIFF at 1 thread over that plain loop, less
//               1: what the sums add to the pile solutions they run (the
//               loop, transfers to the origin, merges, sums; goal: at most
//               0.10). Both are timed in processor time of the one thread
//               that runs them, which other work on a busy machine does not
//               stretch as it stretches the wall clock;
//   speedup_8   time of FVEC + STIFF at 1 thread over that at 8 threads
//               (median);
//   ceiling_8   the same ratio of the trivially parallel loops: what the
//               machine allows at the moment (median);
//   ratio_8     speedup_8 over ceiling_8 of each repetition (median; goal: at
//               least 0.9 for 400 piles);
//   ratio_mem8  the steady-state speed-up of the sums at 8 threads over that
//               of eight independent copies of the serial pile solution run
//               at once, each repetition (median; goal: at least 0.9 for 400
//               piles). The sums' speed-up: rounds back-to-back FVEC + STIFF
//               at 8 threads against rounds times the processor time of one
//               at 1 thread. The copies' speed-up: eight threads, each making
//               the fourteen solutions of a block of its own npiles / 8 piles
//               rounds times over, with no exchange between them, their
//               throughput against that of one such copy run alone.
//               Both move the same memory and wait on the same caches: the
//               copies are the real ceiling of this work, where the trivially
//               parallel loops of ceiling_8 move no memory at all;
//   copies_8    the copies' speed-up (median);
//   cpu_8       processor time of the whole process during FVEC + STIFF at
//               8 threads over that of the one thread at 1 thread (median):
//               above 1 by the work the threads add to each other
//               (contention), by the time they spin waiting at the ends of
//               the loops and by caches that other work on the machine took
//               over while a thread waited for its processor;
//   allocs      heap allocations inside one FVEC + STIFF at 8 threads.
// Measure on a quiet machine: other work on the cores shows in every ratio.
#include <benchmark/benchmark.h>
#include <omp.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <ctime>
#include <vector>

#include "bench_support.h"
#include "group3d_support.h"
#include "io/pileloop.h"
#include "model/analysis.h"
#include "model/curves.h"
#include "model/input.h"
#include "model/reset.h"
#include "model/soil.h"
#include "model/working.h"
#include "pile/fvec.h"
#include "pile/node2d.h"
#include "pile/pileresp.h"
#include "pile/ptrans.h"
#include "soil/pysetup.h"
#include "threads/count.h"
#include "timing_support.h"

namespace {

using namespace korva;
using bench::allocations;
using bench::busyItem;
using bench::median;
using bench::roundsFor;
using bench::threadSeconds;

constexpr int kThreads = 8;
constexpr int kSolutions = 14;  // one in FVEC, thirteen in STIFF
const Vec6 kMove{0.05, 0.4, -0.25, 0.0, 0.0, 0.0};

double seconds() { return omp_get_wtime(); }

// The fourteen solutions of every pile at its head displacement, in a plain
// serial loop; processor seconds of this thread.
double plainSolutions(int npiles, const std::vector<Vec6>& heads) {
  Vec6 f;
  Mat6 k;
  int st = 0;
  const double t0 = threadSeconds();
  for (int p = 1; p <= npiles; ++p) {
    PILERESP(p, f, heads[p], st);
    PILESTIF(p, k, heads[p], st);
  }
  const double t = threadSeconds() - t0;
  benchmark::DoNotOptimize(f);
  benchmark::DoNotOptimize(k);
  return t;
}

// FVEC and STIFF once at the given thread count: wall seconds, and
// processor seconds of this thread (all of the work at one thread).
struct Times {
  double wall, own;
};
Times sums(int threads) {
  NTHREQ = threads;
  Vec6 F;
  Mat6 K;
  int st = 0;
  const double t0 = seconds(), c0 = threadSeconds();
  FVEC(F, kMove, st);
  STIFF(K, kMove, st);
  const Times t{seconds() - t0, threadSeconds() - c0};
  benchmark::DoNotOptimize(F);
  benchmark::DoNotOptimize(K);
  return t;
}

// One copy of the serial pile solution: the fourteen solutions of the block
// of q piles t q + 1 .. (t + 1) q, rounds times over, until done (when
// given) is set; the count of piles solved.
long copy(int t, int q, int rounds, const std::vector<Vec6>& heads,
          const std::atomic<bool>* done = nullptr) {
  Vec6 f;
  Mat6 k;
  int st = 0;
  long n = 0;
  for (int r = 0; r < rounds; ++r)
    for (int p = t * q + 1; p <= (t + 1) * q; ++p) {
      if (done && done->load(std::memory_order_relaxed)) return n;
      PILERESP(p, f, heads[p], st);
      PILESTIF(p, k, heads[p], st);
      ++n;
    }
  benchmark::DoNotOptimize(f);
  benchmark::DoNotOptimize(k);
  return n;
}

// Eight copies at once, copy t on thread t with its own block and no
// exchange between them: the piles all of them solved per second while all
// eight ran (up to the moment the first finished its rounds, so that no copy
// runs on a machine that the others have left), over one copy's piles per
// processor second alone (alone: the processor seconds of one copy's
// rounds on its own).
double copiesAtOnce(int q, int rounds, const std::vector<Vec6>& heads, double alone) {
  std::atomic<bool> done{false};
  long solved[kThreads] = {};
  double window = 0.0;
#pragma omp parallel num_threads(kThreads)
  {
    const int t = omp_get_thread_num();
#pragma omp barrier
    const double t0 = seconds();
    solved[t] = copy(t, q, rounds, heads, &done);
    if (!done.exchange(true)) window = seconds() - t0;
  }
  long n = 0;
  for (long s : solved) n += s;
  return static_cast<double>(n) / window / (static_cast<double>(q) * rounds / alone);
}

// rounds back-to-back sums at 8 threads; wall seconds.
double sumsInARow(int rounds) {
  double t = 0.0;
  for (int r = 0; r < rounds; ++r) t += sums(kThreads).wall;
  return t;
}

// The trivially parallel loops of the same shape, rounds long for one
// solution; wall seconds. Two kinds, so that the reference is the best the
// machine allows whatever waits well on it: an OpenMP loop handing its items
// to whichever thread is free, and the engine's own pile loop (PILELOOP, its
// team of threads and its merges in pile order) over the same items.
double ompLoops(int npiles, int threads, long rounds, std::vector<double>& slot) {
  const double t0 = seconds();
  omp_set_num_threads(threads);
  double s = 0.0;
  for (int solutions : {1, kSolutions - 1}) {
#pragma omp parallel for schedule(dynamic, 1)
    for (int p = 1; p <= npiles; ++p) slot[p] = busyItem(solutions * rounds, 1.0 + 1.0E-3 * p);
    for (int p = 1; p <= npiles; ++p) s += slot[p];
  }
  benchmark::DoNotOptimize(s);
  return seconds() - t0;
}

double pileLoops(int npiles, int threads, long rounds, std::vector<double>& slot) {
  NTHREQ = threads;
  const double t0 = seconds();
  double s = 0.0, clock = 0.0;
  int st = 0;
  for (int solutions : {1, kSolutions - 1})
    PILELOOP(
        npiles, st, clock,
        [&](int p, int&) { slot[p] = busyItem(solutions * rounds, 1.0 + 1.0E-3 * p); },
        [&](int p, int) { s += slot[p]; });
  benchmark::DoNotOptimize(s);
  return seconds() - t0;
}

// The ceiling of one repetition: the better of the two kinds, each timed at
// 1 thread and at 8 threads, the sums timed between the two. The order of
// the two kinds alternates with the repetitions (see BM_FVEC_STIFF).
struct Ceiling {
  double omp1 = 0.0, pile1 = 0.0;
  void one(int npiles, long rounds, std::vector<double>& slot, bool ompFirst) {
    if (ompFirst) {
      omp1 = ompLoops(npiles, 1, rounds, slot);
      pile1 = pileLoops(npiles, 1, rounds, slot);
    } else {
      pile1 = pileLoops(npiles, 1, rounds, slot);
      omp1 = ompLoops(npiles, 1, rounds, slot);
    }
  }
  double eight(int npiles, long rounds, std::vector<double>& slot, bool ompFirst) const {
    double omp8, pile8;
    if (ompFirst) {
      omp8 = ompLoops(npiles, kThreads, rounds, slot);
      pile8 = pileLoops(npiles, kThreads, rounds, slot);
    } else {
      pile8 = pileLoops(npiles, kThreads, rounds, slot);
      omp8 = ompLoops(npiles, kThreads, rounds, slot);
    }
    return std::max(omp1 / omp8, pile1 / pile8);
  }
};

void BM_FVEC_STIFF(benchmark::State& state) {
  const int npiles = static_cast<int>(state.range(0));
  bench::softClayGroup3D(npiles, 50);
  setProcessorCount(kThreads);

  // The head displacement of every pile, for the plain loop.
  setNodeIncrements();
  std::vector<Vec6> heads(npiles + 1);
  for (int p = 1; p <= npiles; ++p) {
    Mat6 TT, T, R, RT;
    PTRANS(p, TT, T, R, RT);
    MATVEC6(heads[p], T, kMove);
  }
  plainSolutions(npiles, heads);  // warm the caches
  const double pile = plainSolutions(npiles, heads) / (kSolutions * npiles);
  const long rounds = roundsFor(pile);
  std::vector<double> slot(npiles + 1);

  // The steady-state comparison: about 0.2 s at 8 threads on each side,
  // whatever the group.
  const int q = npiles / kThreads;
  const int inARow = std::max(8, 3200 / npiles);
  double plain = 0.0, own1 = 0.0;
  std::vector<double> speedup, ceiling, ratio, cpu, mem, copies8;
  long allocs = 0;
  sums(kThreads);  // warm the thread teams
  ompLoops(npiles, kThreads, rounds, slot);
  // Which of the sums and the reference loops goes first alternates with
  // the repetitions: on a machine shared with other work the scheduler is
  // less willing to give the second of two bursts of eight threads their
  // processors than the first.
  bool sumsFirst = true;
  for (auto _ : state) {
    plain += plainSolutions(npiles, heads);
    Ceiling ceil;
    Times one{};
    if (sumsFirst) {
      one = sums(1);
      ceil.one(npiles, rounds, slot, sumsFirst);
    } else {
      ceil.one(npiles, rounds, slot, sumsFirst);
      one = sums(1);
    }
    own1 += one.own;
    double t8 = 0.0, q8 = 0.0, c = 0.0;
    const auto eightThreads = [&] {
      const long a0 = allocations;
      const std::clock_t q0 = std::clock();
      t8 = sums(kThreads).wall;
      q8 = static_cast<double>(std::clock() - q0) / CLOCKS_PER_SEC;
      allocs += allocations - a0;
    };
    if (sumsFirst) {
      eightThreads();
      c = ceil.eight(npiles, rounds, slot, sumsFirst);
    } else {
      c = ceil.eight(npiles, rounds, slot, sumsFirst);
      eightThreads();
    }
    sumsFirst = !sumsFirst;
    speedup.push_back(one.wall / t8);
    ceiling.push_back(c);
    ratio.push_back(one.wall / t8 / c);
    cpu.push_back(q8 / one.own);
    state.SetIterationTime(t8);

    const double c0 = threadSeconds();
    copy(0, q, inARow, heads);
    const double alone = threadSeconds() - c0;
    double s8, c8;
    if (sumsFirst) {  // flipped above: the other order than the first comparison's
      s8 = sumsInARow(inARow);
      c8 = copiesAtOnce(q, inARow, heads, alone);
    } else {
      c8 = copiesAtOnce(q, inARow, heads, alone);
      s8 = sumsInARow(inARow);
    }
    mem.push_back(inARow * one.own / s8 / c8);
    copies8.push_back(c8);
  }
  setProcessorCount(0);
  const double n = static_cast<double>(state.iterations());
  state.counters["pile_us"] = plain / n / (kSolutions * npiles) * 1.0E6;
  state.counters["overhead"] = own1 / plain - 1.0;
  state.counters["speedup_8"] = median(speedup);
  state.counters["ceiling_8"] = median(ceiling);
  state.counters["ratio_8"] = median(ratio);
  state.counters["ratio_mem8"] = median(mem);
  state.counters["copies_8"] = median(copies8);
  state.counters["cpu_8"] = median(cpu);
  state.counters["allocs"] = static_cast<double>(allocs) / n;
}

// Repetitions enough for the medians; each one of 400 piles takes about
// 0.7 s at one thread.
BENCHMARK(BM_FVEC_STIFF)->Arg(16)->Iterations(41)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FVEC_STIFF)->Arg(100)->Iterations(21)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FVEC_STIFF)->Arg(400)->Iterations(11)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
