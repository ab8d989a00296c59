#include "io/threads.h"

#include <omp.h>

#include <algorithm>
#include <atomic>

#include "model/reset.h"

namespace korva {

namespace {
std::atomic<int> gProcessors{0};

// The thread count the run time offers a fresh process. SETNTHR changes it
// for every later parallel region, so each run restores it first and reads
// the same NMAXTH as the first run of the process.
const int gInitialThreads = omp_get_max_threads();

// The processors the run may use, counted at its first pile loop and kept
// for the run: the run time asks the system at every call, and a run has
// several pile loops in every cap iteration. 0 until counted.
int gRunProcessors = 0;

void restoreThreadCount() {
  omp_set_num_threads(gInitialThreads);
  gRunProcessors = 0;
}
const ResetHook hook(&restoreThreadCount);
}  // namespace

void setProcessorCount(int n) { gProcessors = n > 0 ? n : 0; }

int chooseThreads(int nproc, int nreq, int nwork, int itwo) {
  int n = nproc;
  if (nreq == 0) {
    if (n > 3)
      n -= 2;
    else if (n >= 2)
      n -= 1;
  } else {
    n = std::min(nreq, n);
  }
  n = std::min(n, nwork);
  if (itwo == 1) n = std::min(n, 2);
  // A negative request or no work items would leave no thread at all.
  return std::max(n, 1);
}

int processorCount() {
  if (gProcessors > 0) return gProcessors.load();
  if (gRunProcessors == 0) gRunProcessors = std::max(omp_get_num_procs(), 1);
  return gRunProcessors;
}

void SETNTHR(const int& NREQ, [[maybe_unused]] const int& NMAXT, int& NUSED1, int& NUSED2,
             const int& NWORK, const int& ITWO) {
  const int n = chooseThreads(processorCount(), NREQ, NWORK, ITWO);
  if (n > NUSED1) NUSED1 = n;
  if (n > NUSED2) NUSED2 = n;
  omp_set_num_threads(n);
}

}  // namespace korva
