// Clocks and the work item of the benchmarks: the processor time of the
// calling thread, the median of repeated timings, and the item of the
// trivially parallel loops that a parallel run is measured against (the
// ceiling), a dependent chain of arithmetic that no compiler folds away, with
// no memory traffic, no files and no messages.
#pragma once

#include <time.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace korva::bench {

// Processor seconds of the calling thread.
inline double threadSeconds() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1.0E-9 * static_cast<double>(t.tv_nsec);
}

// The median of repeated timings (0 when there are none): one repetition
// disturbed by other work on the machine does not move it.
inline double median(std::vector<double> v) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 == 1 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

// n rounds of the chain from seed.
inline double busyItem(long n, double seed) {
  double x = seed;
  for (long i = 0; i < n; ++i) x = x * 0.999999 + 1.0E-7 * std::sqrt(x + 1.0);
  return x;
}

// Rounds of busyItem that take about t processor seconds on one thread.
inline long roundsFor(double t) {
  const long n = 2000000;
  const double t0 = threadSeconds();
  volatile double sink = busyItem(n, 1.5);
  (void)sink;
  const double per = (threadSeconds() - t0) / static_cast<double>(n);
  return static_cast<long>(t / per) + 1;
}

}  // namespace korva::bench
