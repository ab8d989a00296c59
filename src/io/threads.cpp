#include "io/threads.h"

#include <fcntl.h>
#include <omp.h>
#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <mutex>

#include "model/reset.h"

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

// The C++ run time keeps the record of the exceptions in flight on a thread
// in thread-local data of its own, which the C library gives a thread at
// its first exception when the run time came in with the engine (a front end
// in C that loads the engine with dlopen), and ends the process when it
// finds no storage then. Touched at the start of a run on the calling thread
// and when a worker starts, the record is at hand when an allocation fails.
// (The value is stored: the call has no effect the compiler would keep.)
// Storage a starting thread must find before it takes its record.
constexpr std::size_t STARTROOM = std::size_t{1} << 20;

std::atomic<int> gInFlight{0};
void touchExceptionRecord() {
  gInFlight.store(std::uncaught_exceptions(), std::memory_order_relaxed);
}

void restoreThreadCount() {
  gRunProcessors = 0;
  touchExceptionRecord();
}
const ResetHook hook(&restoreThreadCount);

// The slots: handed out in turn, and given back when their thread ends (the
// thread library calls slotFreed with the slot), to be handed out again.
struct Slots {
  std::mutex lock;
  int next = 1;                        // the next slot never handed out
  std::array<int, MXTHRSLOT> freed{};  // slots given back, freed[0 .. nfreed - 1]
  int nfreed = 0;
};
Slots gSlots;

void slotFreed(void* value) {
  const auto s = static_cast<int>(reinterpret_cast<std::intptr_t>(value));
  std::lock_guard<std::mutex> g(gSlots.lock);
  if (s > 0 && s < MXTHRSLOT && gSlots.nfreed < MXTHRSLOT) gSlots.freed[gSlots.nfreed++] = s;
}

// The key of the slot numbers; created when the library is loaded (an entry
// of the thread library's own table, no storage taken). A thread's value
// under it is its slot, 0 (no value) until it takes one.
struct SlotKey {
  pthread_key_t key{};
  bool made = false;
  SlotKey() { made = pthread_key_create(&key, &slotFreed) == 0; }
};
const SlotKey gSlotKey;

// A slot for the calling thread, 0 when none is left or the thread library
// has no room for it.
int newSlot() {
  int s = 0;
  {
    std::lock_guard<std::mutex> g(gSlots.lock);
    if (gSlots.nfreed > 0)
      s = gSlots.freed[--gSlots.nfreed];
    else if (gSlots.next < MXTHRSLOT)
      s = gSlots.next++;
  }
  if (s == 0) return 0;
  if (pthread_setspecific(gSlotKey.key, reinterpret_cast<void*>(static_cast<std::intptr_t>(s))) !=
      0) {
    slotFreed(reinterpret_cast<void*>(static_cast<std::intptr_t>(s)));
    return 0;
  }
  return s;
}
}  // namespace

int threadSlot() {
  if (!gSlotKey.made) return 0;
  const auto s = reinterpret_cast<std::intptr_t>(pthread_getspecific(gSlotKey.key));
  return s != 0 ? static_cast<int>(s) : newSlot();
}

bool prepareWorker() {
  if (threadSlot() == 0) return false;
  void* room = std::malloc(STARTROOM);
  if (!room) return false;
  std::free(room);
  touchExceptionRecord();
  return true;
}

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

namespace {
// The threads ready to run on the machine: the number before the slash in
// the fourth field of /proc/loadavg ("0.52 0.58 0.59 3/512 12345"); -1 when
// it cannot be read.
int readyThreads() {
  const int fd = ::open("/proc/loadavg", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  char text[128];
  const ssize_t n = ::read(fd, text, sizeof text - 1);
  ::close(fd);
  if (n <= 0) return -1;
  text[n] = '\0';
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
}  // namespace

bool machineBusy(int team) {
  if (gProcessors > 0) return false;
  const int ready = readyThreads();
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
