// The trivially parallel loop that bench/group_scaling.sh sets beside a whole
// three-dimensional run: the shape of the cap iterations (per iteration one
// loop of ITEMS items of one unit of work, as FVEC solves each pile once, and
// one of ITEMS items of thirteen units, as STIFF does), with no serial work,
// no files and no messages, each item's result in its own slot and summed in
// order after the loop. It runs both as an OpenMP loop handing the items to
// whichever thread is free and through the engine's own pile loop
// (PILELOOP), and the faster of the two counts: the reference is the best
// the machine allows, whatever waits well on it at the moment.
//
//   group_loop ITEMS UNIT_NS ITERATIONS THREADS...
//
// UNIT_NS is the wall time of one unit (one pile solution) at one thread, in
// nanoseconds, ITEMS at most the engine's pile count. Prints one line per
// thread count: the count and the wall seconds of the whole loop sequence.
// What the machine allows at the moment: other work on the cores shows here
// as in the run.
#include <omp.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "io/pileloop.h"
#include "model/reset.h"
#include "model/table.h"
#include "model/working.h"
#include "threads/count.h"
#include "timing_support.h"

namespace {

using namespace korva;
using korva::bench::busyItem;

// The sequence as an OpenMP loop handing its items to whichever thread is
// free; wall seconds.
double ompSequence(int items, long rounds, int iterations, int threads) {
  std::vector<double> slot(items + 1);
  omp_set_num_threads(threads);
  double sum = 0.0;
  const double t0 = omp_get_wtime();
  for (int it = 0; it < iterations; ++it) {
    for (int units : {1, 13}) {
#pragma omp parallel for schedule(dynamic, 1)
      for (int p = 1; p <= items; ++p) slot[p] = busyItem(units * rounds, 1.0 + 1.0E-3 * p);
      for (int p = 1; p <= items; ++p) sum += slot[p];
    }
  }
  const double t = omp_get_wtime() - t0;
  if (sum == 0.125) std::printf("#\n");  // keeps the sums alive
  return t;
}

// The sequence through the engine's pile loop (its team of threads, its
// merges in pile order); wall seconds.
double pileSequence(int items, long rounds, int iterations, int threads) {
  std::vector<double> slot(items + 1);
  NTHREQ = threads;
  double sum = 0.0, clock = 0.0;
  int st = 0;
  const double t0 = omp_get_wtime();
  for (int it = 0; it < iterations; ++it)
    for (int units : {1, 13})
      PILELOOP(
          items, st, clock,
          [&](int p, int&) { slot[p] = busyItem(units * rounds, 1.0 + 1.0E-3 * p); },
          [&](int p, int) { sum += slot[p]; });
  const double t = omp_get_wtime() - t0;
  if (sum == 0.125) std::printf("#\n");
  return t;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr, "usage: group_loop ITEMS UNIT_NS ITERATIONS THREADS...\n");
    return 2;
  }
  const int items = std::atoi(argv[1]);
  const double unitNs = std::atof(argv[2]);
  const int iterations = std::atoi(argv[3]);
  if (items < 1 || items > MXPILE) {
    std::fprintf(stderr, "group_loop: ITEMS must be 1 to %d\n", MXPILE);
    return 2;
  }
  resetRunState();
  NPILES = items;
  sizePileTables(items);
  setProcessorCount(8);
  const long rounds = korva::bench::roundsFor(unitNs * 1.0E-9);
  ompSequence(items, rounds, 1, 8);  // warm the thread teams
  pileSequence(items, rounds, 1, 8);
  for (int a = 4; a < argc; ++a) {
    const int threads = std::atoi(argv[a]);
    // One thread runs the same serial loop either way.
    double t = ompSequence(items, rounds, iterations, threads);
    if (threads > 1) t = std::min(t, pileSequence(items, rounds, iterations, threads));
    std::printf("%d %.6f\n", threads, t);
  }
  return 0;
}
