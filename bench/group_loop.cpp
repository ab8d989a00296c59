// The trivially parallel loop that bench/group_scaling.sh sets beside a whole
// three-dimensional run: the shape of the cap iterations (per iteration one
// loop of ITEMS items of one unit of work, as FVEC solves each pile once, and
// one of ITEMS items of thirteen units, as STIFF does), with no serial work,
// no files and no messages, the items handed out one at a time to whichever
// thread is free (the best the machine allows, also when other work takes a
// processor away for a while), each item's result in its own slot and summed
// in order after the loop.
//
//   group_loop ITEMS UNIT_NS ITERATIONS THREADS...
//
// UNIT_NS is the wall time of one unit (one pile solution) at one thread, in
// nanoseconds. Prints one line per thread count: the count and the wall
// seconds of the whole loop sequence. What the machine allows at the moment:
// other work on the cores shows here as in the run.
#include <omp.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "timing_support.h"

namespace {

using korva::bench::busyItem;

double loopSequence(int items, long rounds, int iterations, int threads) {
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

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr, "usage: group_loop ITEMS UNIT_NS ITERATIONS THREADS...\n");
    return 2;
  }
  const int items = std::atoi(argv[1]);
  const double unitNs = std::atof(argv[2]);
  const int iterations = std::atoi(argv[3]);
  const long rounds = korva::bench::roundsFor(unitNs * 1.0E-9);
  loopSequence(items, rounds, 1, 8);  // warm the thread team
  for (int a = 4; a < argc; ++a) {
    const int threads = std::atoi(argv[a]);
    std::printf("%d %.6f\n", threads, loopSequence(items, rounds, iterations, threads));
  }
  return 0;
}
