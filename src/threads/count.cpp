#include "threads/count.h"

#include <fcntl.h>
#include <omp.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>

namespace korva {

namespace {
std::atomic<int> gProcessors{0};

// The thread count the run time offered the process when the engine was
// loaded: NMAXTH of every run, whatever the front end's own parallel regions
// ask of the run time later.
const int gInitialThreads = omp_get_max_threads();

// The processors the run may use, counted at its first pile loop and kept
// for the run: the run time asks the system at every call, and a run has
// several pile loops in every cap iteration. 0 until counted.
int gRunProcessors = 0;

// Gives the threads ready to run in place of the system's count (tests).
std::atomic<int (*)()> gReadyHook{nullptr};

// The threads ready to run on the machine, as /proc/loadavg counts them; -1
// when it cannot be read.
int readyThreads() {
  const int fd = ::open("/proc/loadavg", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  char text[128];
  const ssize_t n = ::read(fd, text, sizeof text - 1);
  ::close(fd);
  if (n <= 0) return -1;
  text[n] = '\0';
  return readyInLoadavg(text);
}
}  // namespace

void setProcessorCount(int n) { gProcessors = n > 0 ? n : 0; }

void forgetProcessorCount() { gRunProcessors = 0; }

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

int readyInLoadavg(const char* text) {
  const char* at = text;
  for (int field = 1; field < 4; ++field) {
    at = std::strchr(at, ' ');
    if (at == nullptr) return -1;
    ++at;
  }
  char* end = nullptr;
  const long ready = std::strtol(at, &end, 10);
  if (end == at || *end != '/' || ready < 0 || ready > 1000000) return -1;
  return static_cast<int>(ready);
}

void setReadyThreadsHook(int (*count)()) { gReadyHook.store(count); }

bool machineBusy(int team) {
  int (*count)() = gReadyHook.load();
  if (count == nullptr) {
    // A processor count set by a test stands for a machine of its own.
    if (gProcessors > 0) return false;
    count = &readyThreads;
  }
  const int ready = count();
  if (ready < 0) return false;
  return ready - team >= processorCount();
}

// The count goes to the engine's own team, not to the OpenMP run time: the
// run time's setting, which is the front end's, is left as it is.
int SETNTHR(const int& NREQ, [[maybe_unused]] const int& NMAXT, int& NUSED1, int& NUSED2,
            const int& NWORK, const int& ITWO) {
  const int n = chooseThreads(processorCount(), NREQ, NWORK, ITWO);
  if (n > NUSED1) NUSED1 = n;
  if (n > NUSED2) NUSED2 = n;
  return n;
}

int processThreads() { return gInitialThreads; }

}  // namespace korva
